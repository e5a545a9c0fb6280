// An exact reference of the whole solve, for judging the program's arithmetic.
//
// It reaches every result by another route than the program: values are exact rationals (GMP),
// and every rounding the program's rules name is an explicit function on them — to a 64-bit
// significand with the extended exponent range, or to a double — instead of hardware arithmetic.
// Parse, the 18-digit decimal form and the three number texts are computed on those rationals,
// step by step. Nothing here calls the program's numtext or solver code, so it judges whichever
// arithmetic back end those are built with.
//
// The rules of the solve can be broken one at a time (Rules), so that a test can show that a
// system really tells a rule apart: with the rule broken the reference's table changes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gmpxx.h>

namespace reference {

using Q = mpq_class;

// A binary floating-point format: significand bits, the exponent of the smallest subnormal's
// unit, and the power of two that no finite value reaches.
struct Format {
  int precision;
  long minUnitExponent;
  long overflowExponent;
};
// 80-bit extended: 64-bit significand, smallest subnormal 2^-16445, largest value below 2^16384.
inline constexpr Format kExtendedFormat{64, -16445, 16384};
// IEEE double: 53-bit significand, smallest subnormal 2^-1074, largest value below 2^1024.
inline constexpr Format kDoubleFormat{53, -1074, 1024};

// x rounded to the format, to nearest with ties to even; empty when the rounding lies beyond the
// format's range (an infinity). Underflow gives a subnormal or zero.
std::optional<Q> Round(const Q& x, const Format& format);
std::optional<Q> RoundExtended(const Q& x);
std::optional<Q> RoundDouble(const Q& x);

// ⌊log2 a⌋ for a > 0: the binary exponent e with 2^e <= a < 2^(e+1).
long FloorLog2(const Q& a);

// x rounded to a whole number, to nearest with ties to even.
mpz_class RoundToWhole(const Q& x);

// v · 10^n (v / 10^-n for a negative n) in up to three steps by the extended power-of-ten
// factors, each step rounded to extended; empty when it goes beyond the extended range.
std::optional<Q> Scale(const Q& v, long n);

// Parse: the extended value of a text, or empty when the text is refused.
std::optional<Q> Parse(std::string_view text, std::string_view separator);

struct DecimalForm {
  bool negative = false;
  int exponent = 0;    // E: the value is 0.d1d2… × 10^E
  std::string digits;  // empty for the zero form
};
// The 18 digits of a non-zero value and their exponent E.
std::string EighteenDigits(const Q& v, int& exponent);
DecimalForm MakeDecimalForm(const Q& v, int precision, int decimals);

std::string FixedText(const Q& v, std::string_view separator);
std::string GeneralText(const Q& v, std::string_view separator);
std::string ShortGeneralText(const Q& v, std::string_view separator);

// The rules of the arithmetic, each of which a test can break on purpose. All false: the
// program's rules.
struct Rules {
  // Where a product enters its formula as a double: a set of the stages below.
  enum Stage : unsigned { kElimination = 1, kBackSubstitution = 2, kResiduals = 4, kCorrections = 8, kEverywhere = 15 };
  unsigned productsRoundedToDouble = 0;
  bool residualSumNotStored = false;    // the residual's sum of products kept extended
  bool everyOperationInDouble = false;  // the whole solve carried out in double
  bool additionsRightToLeft = false;    // sums of three or more terms added from the right
  bool fixedTextInCell64 = false;       // cell (6,4) committed with fixed text
};

inline constexpr int kColumns = 8;
inline constexpr int kRows = 13;

struct Outcome {
  bool refused = false;    // the completeness check refused the fields
  std::string errorClass;  // empty when no error stopped the solve
  std::string errorMessage;
  std::array<std::string, kColumns * kRows> cells;           // (c, r) at r * kColumns + c; empty when unwritten
  std::array<std::optional<double>, kColumns * kRows> kept;  // v(c,r) of the cells the solve kept
  std::string x1Line, x2Line, x3Line;                        // empty unless the solve completed

  const std::string& Cell(int column, int row) const {
    return cells[static_cast<std::size_t>(row * kColumns + column)];
  }
};

// The entry stage and the whole solve of twelve field texts, from an empty table.
Outcome Solve(const std::array<std::string, 12>& fields, std::string_view separator, const Rules& rules = {});

// A system of n equations, 2 ≤ n ≤ 9: the table of 1 + n(n+1)/2 + 2n rows by n + 5 columns, the
// cells of the given rows first, then each elimination block, block B and the residual column,
// all by the program's rules; no rule can be broken here.
struct OutcomeOfSize {
  int n = 0;
  bool refused = false;
  std::string errorClass;  // empty when no error stopped the solve
  std::string errorMessage;
  std::vector<std::string> cells;           // (c, r) at r * (n + 5) + c
  std::vector<std::optional<double>> kept;  // v(c,r) of the cells the solve kept
  std::vector<std::string> answerLines;     // "x1= …" … "xn= …"; empty unless complete

  int Columns() const { return n + 5; }
  int Rows() const { return 1 + n * (n + 1) / 2 + 2 * n; }
  const std::string& Cell(int column, int row) const {
    return cells[static_cast<std::size_t>(row * Columns() + column)];
  }
};

// The entry stage and the whole solve of the n(n+1) field texts, from an empty table.
OutcomeOfSize SolveOfSize(const std::vector<std::string>& fields, std::string_view separator);

// The exact value of a finite extended value from its 80-bit encoding: the 64-bit significand with
// its explicit leading bit, and the sign (bit 15) with the biased exponent (bits 0-14).
Q ExactOfEncoding(std::uint64_t significand, std::uint16_t signExponent);

}  // namespace reference
