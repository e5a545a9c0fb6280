// Variant codes: the short code printed on each task of a worksheet, which names its system so
// that a student's table can be marked against it without the fields being typed again.
//
// A code is the seed and the task number, then each setting that differs from its default as a
// letter and a number, in a fixed order:
//   seed 2026, task 4, defaults                 -> "2026-4"
//   seed 2026, task 4, decimals 1, range 1      -> "2026-4-d1-r1"
//   seed 7, task 12, range 300                  -> "7-12-r300"
//   seed 2026, task 4, 4 equations              -> "2026-4-n4"
//   seed 2026, task 4, 4 equations, d 1, r 1    -> "2026-4-n4-d1-r1"
// The number of equations comes first and is left out for the default three, so that every code
// of a three-equation worksheet reads as it always did. A default written out ("n3", "d2",
// "r10") is allowed and names the same variant.
// The system of a code is task n of `generate --seed S` with those settings: the generator
// draws the same systems in the same order whatever the count, the separator only changes how
// the fields are written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "entry/entry.h"
#include "numtext/separator.h"
#include "teach/generate.h"

namespace teach {

// The largest task of a code of n equations, which is also the largest --count of
// `generate --size n`. Finding a task's system means drawing every system of the seed before it,
// so the bound keeps that under 0,5 s of processor time for any file marked: at the costliest
// settings (decimals 4 and range 1000) a system of n equations takes about 0,05 ms for n = 2,
// 0,08 for 3, 0,15 for 4, 0,28 for 5, 0,5 for 6, 1 for 7, 1,6 for 8 and 2,5 ms for 9
// (bench_check, BM_VariantSystemAtLastTask), so each bound below costs at most about 0,3 s.
//   n         2     3     4     5    6    7    8    9
//   tasks  5000  4000  2000  1000  600  300  200  120
int MaxTask(int equations);
inline constexpr int kMaxTask = 5000;  // the largest of them

struct Variant {
  std::uint64_t seed = 1;
  int task = 1;  // 1 to MaxTask(equations)
  int decimals = kDefaultDecimals;
  int range = kDefaultRange;
  int equations = kDefaultEquations;  // solver::kMinEquations to solver::kMaxEquations

  friend bool operator==(const Variant&, const Variant&) = default;
};

// The code of a variant, as above.
std::string VariantCode(const Variant& variant);

// The variant of a code, or nothing with `error` saying what is wrong with it. Blanks around the
// code are allowed; each part must be a plain decimal number within its bounds, each setting at
// most once and in the order above (n, d, r).
//   "2026-4" -> {2026, 4}     " 2026-4-d1 " -> {2026, 4, decimals 1}     "2026-4-n9" -> 9 equations
//   "2026-4-n10" -> error "the equations of a variant code must be from 2 to 9"
//   "2026"   -> error "a variant code is SEED-TASK, such as 2026-4 or 2026-4-d1-r1"
//   "2026-0" -> error "task 0 is not from 1 to 4000"
//   "2026-121-n9" -> error "task 121 is not from 1 to 120 (the tasks of a code of 9 equations)"
std::optional<Variant> ParseVariantCode(std::string_view code, std::string& error);

// The generated system of a variant (its fields written with `separator`), of the variant's
// number of equations, or nothing with `error` set when the settings keep no system. Draws the
// systems of the seed up to the task.
std::optional<GeneratedSystem> VariantSystem(const Variant& variant, numtext::DecimalSeparator separator,
                                             std::string& error);

// The options that generate the variant's seed and settings (count 1).
GenerateOptions VariantOptions(const Variant& variant, numtext::DecimalSeparator separator);

}  // namespace teach
