// The rule for a correct cell, on a student's own numbers.
//
// A number the student wrote is right when it is the formula's exact value, worked on the numbers
// it depends on as the student wrote them, rounded to the precision the student wrote, but never
// coarser than four decimals; or when it is the key's own text. At an exact decimal tie either
// neighbour is right. The precision is that of the text as written:
//   "-122,9462"  four decimals: right for any exact value from -122,94625 to -122,94615
//   "-1,88596"   five decimals: right from -1,885965 to -1,885955
//   "3"          no decimals written, so four are asked: right from 2,99995 to 3,00005
//   "0,25" for 0,24995 (a tie at four decimals) -> right; so is "0,2499"
// One unit off in the last written digit is a rounding slip, not a wrong number.
//
// Cell (6,4), which the program writes with five significant digits, is right with four decimals
// as well as with five significant digits.
#pragma once

#include <gmpxx.h>

#include <optional>
#include <string>
#include <string_view>

#include "numtext/separator.h"
#include "solver/cell_formula.h"

namespace teach {

// How the student rounded: the number of decimals the text keeps (negative for an exponent form
// such as "1,2E5", which keeps -4) and the significant digits it shows.
struct WrittenPrecision {
  int decimals = 0;
  int significant = 0;
};

// `text` must be a number (numtext::Parse accepts it).
//   "-122,9462" -> 4, 7      "0,0010" -> 4, 2      "3" -> 0, 1      "1,2E5" -> -4, 2
WrittenPrecision PrecisionOf(std::string_view text, numtext::DecimalSeparator separator);

// Half a unit of the last digit written: 0,00005 for "1,0000", 0,5 for "3", 5000 for "1,2E5".
mpq_class HalfUnitWritten(std::string_view text, numtext::DecimalSeparator separator);

// One unit of the last digit that the rule judges the text at: its own last digit, at least the
// fourth decimal. "1,5" -> 0,0001   "-1,88596" -> 0,00001
mpq_class JudgedUnit(std::string_view text, numtext::DecimalSeparator separator);

// The formula's exact value on exact operands, or std::nullopt for a division by zero.
// `operand(o)` gives each operand's value.
template <typename OperandValue>
std::optional<mpq_class> ExactValue(const solver::CellFormula& f, OperandValue operand);

// How far the written number `written` (with its text) is from the exact value: right when it is
// a rounding of `exact` at the written precision (at least four decimals), or at five significant
// digits where `fiveSignificant` allows; a slip when one unit off that; otherwise neither.
enum class Closeness { kRight, kOneUnitOff, kFar };
Closeness Compare(std::string_view text, const mpq_class& written, const mpq_class& exact,
                  numtext::DecimalSeparator separator, bool fiveSignificant = false);

// `value` rounded half away from zero to `decimals` decimals (0 to 40), in fixed notation:
//   (-122,946177, 4) -> "-122,9462"    (0,00004, 4) -> "0,0000"    (2,5, 0) -> "3"
std::string FixedExactText(const mpq_class& value, int decimals, numtext::DecimalSeparator separator);

// That text together with the value it writes, ±units/10^decimals, at the cost of one rounding
// (in lowest terms, for a value in lowest terms as GMP's arithmetic keeps them):
//   (-122,946177, 4) -> "-122,9462" and -1229462/10000
struct FixedRounding {
  std::string text;
  mpq_class value;
};
FixedRounding RoundFixed(mpq_class value, int decimals, numtext::DecimalSeparator separator);

// The rule in words, as the worksheets print it: one paragraph, no line break.
std::string_view RuleText();

// A sum of terms ±a and ±a·b kept over a common denominator and put in lowest terms once, at
// the end: the terms of a table share their denominators (powers of ten mostly), where a sum of
// rationals would take a gcd at every step.
class ExactSum {
 public:
  void Add(const mpq_class& a, bool subtract = false) { AddOver(a.get_num(), a.get_den(), subtract); }
  void AddProduct(const mpq_class& a, const mpq_class& b, bool subtract = false) {
    mpz_mul(num_.get_mpz_t(), a.get_num_mpz_t(), b.get_num_mpz_t());
    mpz_mul(den_.get_mpz_t(), a.get_den_mpz_t(), b.get_den_mpz_t());
    AddOver(num_, den_, subtract);
  }
  mpq_class Value() const {
    mpq_class value(sumNum_, sumDen_);
    value.canonicalize();
    return value;
  }

 private:
  void AddOver(const mpz_class& num, const mpz_class& den, bool subtract);

  mpz_class sumNum_ = 0, sumDen_ = 1;
  mpz_class num_, den_, factor_;
};

inline void ExactSum::AddOver(const mpz_class& num, const mpz_class& den, bool subtract) {
  if (mpz_divisible_p(sumDen_.get_mpz_t(), den.get_mpz_t())) {
    mpz_divexact(factor_.get_mpz_t(), sumDen_.get_mpz_t(), den.get_mpz_t());
  } else {
    // The sum moves to lcm(sumDen, den).
    mpz_lcm(factor_.get_mpz_t(), sumDen_.get_mpz_t(), den.get_mpz_t());
    mpz_divexact(sumDen_.get_mpz_t(), factor_.get_mpz_t(), sumDen_.get_mpz_t());
    mpz_mul(sumNum_.get_mpz_t(), sumNum_.get_mpz_t(), sumDen_.get_mpz_t());
    mpz_swap(sumDen_.get_mpz_t(), factor_.get_mpz_t());
    mpz_divexact(factor_.get_mpz_t(), sumDen_.get_mpz_t(), den.get_mpz_t());
  }
  if (subtract)
    mpz_submul(sumNum_.get_mpz_t(), num.get_mpz_t(), factor_.get_mpz_t());
  else
    mpz_addmul(sumNum_.get_mpz_t(), num.get_mpz_t(), factor_.get_mpz_t());
}

template <typename OperandValue>
std::optional<mpq_class> ExactValue(const solver::CellFormula& f, OperandValue operand) {
  using solver::Shape;
  // A reference where `operand` gives one, so that no operand is copied.
  auto p = [&](std::size_t i) -> decltype(auto) { return operand(f.operands[i]); };
  const std::size_t count = f.operands.size();
  switch (f.shape) {
    case Shape::kOne:
      return mpq_class(1);
    case Shape::kValue:
      return p(0);
    case Shape::kQuotient: {
      const mpq_class q = p(1);
      if (sgn(q) == 0) return std::nullopt;
      return mpq_class(p(0) / q);
    }
    case Shape::kSum: {
      ExactSum sum;
      for (std::size_t i = 0; i < count; ++i) sum.Add(p(i));
      return sum.Value();
    }
    case Shape::kDifferenceOfProducts:
    case Shape::kResidual: {
      // p0 − p1·p2 − p3·p4 …
      ExactSum difference;
      difference.Add(p(0));
      for (std::size_t i = 1; i + 1 < count; i += 2) difference.AddProduct(p(i), p(i + 1), true);
      return difference.Value();
    }
  }
  return std::nullopt;
}

}  // namespace teach
