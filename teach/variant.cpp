/*
 * Turns variant codes into variants and back, and a variant into its generated system.
 * ParseVariantCode trims the code and splits it at dashes. It reads seed and task as plain
 * numbers, then the optional n, d and r settings in that fixed order, and only then checks the
 * task against MaxTask of the equations it found. VariantCode writes the same fields back in the
 * same order, leaving out defaults, so the two round-trip. VariantSystem redraws the seed's
 * systems from the first up to the variant's task, so its cost grows with the task number.
 */
#include "teach/variant.h"

#include <charconv>
#include <vector>

#include "base/text.h"

namespace teach {

namespace {

constexpr std::string_view kShape = "код варианта пишется как СЕРИЯ-ЗАДАНИЕ, например 2026-4 или 2026-4-d1-r1";

// A plain decimal number: digits only, no sign, no leading zero unless it is "0".
std::optional<std::uint64_t> Number(std::string_view text) {
  // Twenty digits is the most a uint64 can need; longer texts are refused before parsing, and a
  // 20-digit value above the maximum still fails in from_chars as out of range.
  if (text.empty() || text.size() > 20 || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both checks are needed: from_chars stops at the first non-digit, so "12a" would otherwise read
  // as 12, and a leading sign parses nothing and is refused.
  if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> SplitAtDashes(std::string_view code) {
  std::vector<std::string_view> parts;
  // Every dash ends a part, so two dashes in a row or a dash at either end give an empty part; the
  // text after the last dash is always added: "2026-4-d1" -> {"2026", "4", "d1"}.
  for (std::size_t dash; (dash = code.find('-')) != std::string_view::npos; code.remove_prefix(dash + 1))
    parts.push_back(code.substr(0, dash));
  parts.push_back(code);
  return parts;
}

}  // namespace

int MaxTask(int equations) {
  static constexpr int kTasks[] = {5000, 4000, 2000, 1000, 600, 300, 200, 120};
  // Equations outside the solver's range give 0, so no task can pass the bound; otherwise the
  // table is indexed from solver::kMinEquations.
  if (equations < solver::kMinEquations || equations > solver::kMaxEquations) return 0;
  return kTasks[equations - solver::kMinEquations];
}

std::string VariantCode(const Variant& variant) {
  std::string code = std::to_string(variant.seed) + "-" + std::to_string(variant.task);
  // Settings are appended in the order n, d, r that ParseVariantCode requires, and only when not
  // default, so parsing the code gives back an equal Variant.
  if (variant.equations != kDefaultEquations) code += "-n" + std::to_string(variant.equations);
  if (variant.decimals != kDefaultDecimals) code += "-d" + std::to_string(variant.decimals);
  if (variant.range != kDefaultRange) code += "-r" + std::to_string(variant.range);
  return code;
}

std::optional<Variant> ParseVariantCode(std::string_view code, std::string& error) {
  const std::vector<std::string_view> parts = SplitAtDashes(base::TrimmedBlanks(code));
  // A code needs at least seed and task; a lone number or an empty text fails here.
  if (parts.size() < 2) {
    error = kShape;
    return std::nullopt;
  }
  Variant variant;
  const auto seed = Number(parts[0]);
  const auto task = Number(parts[1]);
  if (!seed || !task) {
    error = kShape;
    return std::nullopt;
  }
  variant.seed = *seed;
  // The settings: each letter at most once, in the order of `kSettings`.
  struct Setting {
    char letter;
    const char* name;
    int low, high;
    int Variant::*member;
  };
  static constexpr Setting kSettings[] = {
      {'n', "число уравнений", solver::kMinEquations, solver::kMaxEquations, &Variant::equations},
      {'d', "число знаков после запятой", 0, kMaxDecimals, &Variant::decimals},
      {'r', "размах", 1, kMaxRange, &Variant::range}};
  // `next` only moves forward: each part searches kSettings from just after the last matched
  // letter, so "d1-n4" fails at n and "d1-d2" fails at the second d; an empty part matches no
  // letter.
  std::size_t next = 0;
  for (std::size_t k = 2; k < parts.size(); ++k) {
    const std::string_view part = parts[k];
    while (next < std::size(kSettings) && (part.empty() || part.front() != kSettings[next].letter)) ++next;
    if (next == std::size(kSettings)) {
      error = "«" + std::string(part) +
              "» в коде варианта — не настройка n (уравнения), d (знаки) или r (размах) в этом порядке";
      return std::nullopt;
    }
    const Setting& setting = kSettings[next++];
    // A letter without digits, such as "n", leaves an empty number and is reported as out of
    // range.
    const auto value = Number(part.substr(1));
    if (!value || *value < static_cast<std::uint64_t>(setting.low) ||
        *value > static_cast<std::uint64_t>(setting.high)) {
      error = "в коде варианта " + std::string(setting.name) + " — от " + std::to_string(setting.low) + " до " +
              std::to_string(setting.high);
      return std::nullopt;
    }
    variant.*setting.member = static_cast<int>(*value);
  }
  // The bound depends on the number of equations, which comes after the task.
  const int maxTask = MaxTask(variant.equations);
  // "2026-121-n9" sets 9 equations first, then MaxTask(9) gives 120, so task 121 is refused;
  // without the n part it would be checked against the default's bound.
  if (*task < 1 || *task > static_cast<std::uint64_t>(maxTask)) {
    error = "задание " + std::string(parts[1]) + " не от 1 до " + std::to_string(maxTask);
    if (variant.equations != kDefaultEquations)
      error += " (задания кода для уравнений: " + std::to_string(variant.equations) + ")";
    return std::nullopt;
  }
  variant.task = static_cast<int>(*task);
  return variant;
}

GenerateOptions VariantOptions(const Variant& variant, numtext::DecimalSeparator separator) {
  GenerateOptions options;
  options.seed = variant.seed;
  options.decimals = variant.decimals;
  options.range = variant.range;
  options.equations = variant.equations;
  options.separator = separator;
  return options;
}

std::optional<GeneratedSystem> VariantSystem(const Variant& variant, numtext::DecimalSeparator separator,
                                             std::string& error) {
  SystemSource source(VariantOptions(variant, separator));
  GeneratedSystem system;
  // Each Next draws the seed's following system into `system`, so the loop ends holding the
  // variant.task-th one; a failing draw stops it and passes on the generator's error.
  for (int task = 1; task <= variant.task; ++task)
    if (!source.Next(system, error)) return std::nullopt;
  return system;
}

}  // namespace teach
