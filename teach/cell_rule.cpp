#include "teach/cell_rule.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace teach {

namespace {

// Four decimals: what the table keeps and what a student is asked for, at the least.
constexpr int kLeastDecimals = 4;
// Bounds on the decimals taken from a text, so that 10^decimals stays a small number: a text
// that keeps more than 400 decimals (or an exponent beyond them) is judged at 400.
constexpr int kDecimalLimit = 400;

mpq_class TenToThe(int power) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(power < 0 ? -power : power));
  return power < 0 ? mpq_class(mpz_class(1), p) : mpq_class(p);
}

// 10^decimals for the 0 … 40 decimals of a fixed text, worked out once.
const mpz_class& TenToTheWhole(int decimals) {
  static const std::array<mpz_class, 41> powers = [] {
    std::array<mpz_class, 41> p;
    for (std::size_t i = 0; i < p.size(); ++i) mpz_ui_pow_ui(p[i].get_mpz_t(), 10, static_cast<unsigned long>(i));
    return p;
  }();
  return powers[static_cast<std::size_t>(decimals)];
}

mpq_class HalfUnitAt(int decimals) { return TenToThe(-std::clamp(decimals, -kDecimalLimit, kDecimalLimit)) / 2; }

// ⌊|value|·10^decimals + 1/2⌋ on whole numbers: ⌊(2·|num|·10^decimals + den) / (2·den)⌋.
mpz_class RoundedUnits(const mpq_class& value, const mpz_class& scale) {
  mpz_class twiceNum, twiceDen;
  mpz_abs(twiceNum.get_mpz_t(), value.get_num_mpz_t());
  mpz_mul(twiceNum.get_mpz_t(), twiceNum.get_mpz_t(), scale.get_mpz_t());
  mpz_mul_2exp(twiceNum.get_mpz_t(), twiceNum.get_mpz_t(), 1);
  mpz_add(twiceNum.get_mpz_t(), twiceNum.get_mpz_t(), value.get_den_mpz_t());
  mpz_mul_2exp(twiceDen.get_mpz_t(), value.get_den_mpz_t(), 1);
  mpz_fdiv_q(twiceNum.get_mpz_t(), twiceNum.get_mpz_t(), twiceDen.get_mpz_t());
  return twiceNum;
}

std::string UnitsText(const mpz_class& units, bool negative, int decimals, numtext::DecimalSeparator separator) {
  // Through the standard library where the units fit a machine word, without GMP's allocation.
  std::string digits;
  if (units.fits_ulong_p()) {
    char buffer[24];
    digits.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, units.get_ui()).ptr);
  } else {
    digits = units.get_str();
  }
  if (digits.size() <= static_cast<std::size_t>(decimals))
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), separator.Text());
  return (negative && sgn(units) != 0 ? "-" : "") + digits;
}

}  // namespace

WrittenPrecision PrecisionOf(std::string_view text, numtext::DecimalSeparator separator) {
  const std::size_t exponentAt = std::min(text.find_first_of("Ee"), text.size());
  const std::string_view mantissa = text.substr(0, exponentAt);
  const std::size_t point = mantissa.find(separator.Text());
  WrittenPrecision precision;
  bool leading = true;
  for (std::size_t i = 0; i < mantissa.size(); ++i) {
    const char c = mantissa[i];
    if (c < '0' || c > '9') continue;
    if (point != std::string_view::npos && i > point) ++precision.decimals;
    if (c != '0') leading = false;
    if (!leading) ++precision.significant;
  }
  precision.significant = std::max(precision.significant, 1);
  // The exponent, saturated: it only moves the decimals, which are bounded anyway.
  long exponent = 0;
  bool negative = false;
  for (std::size_t i = exponentAt + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '-') negative = true;
    if (c >= '0' && c <= '9') exponent = std::min(exponent * 10 + (c - '0'), 100000L);
  }
  const long decimals = static_cast<long>(precision.decimals) - (negative ? -exponent : exponent);
  precision.decimals = static_cast<int>(std::clamp(decimals, -100000L - kDecimalLimit, 100000L + kDecimalLimit));
  return precision;
}

mpq_class HalfUnitWritten(std::string_view text, numtext::DecimalSeparator separator) {
  return HalfUnitAt(PrecisionOf(text, separator).decimals);
}

mpq_class JudgedUnit(std::string_view text, numtext::DecimalSeparator separator) {
  return 2 * HalfUnitAt(std::max(PrecisionOf(text, separator).decimals, kLeastDecimals));
}

Closeness Compare(std::string_view text, const mpq_class& written, const mpq_class& exact,
                  numtext::DecimalSeparator separator, bool fiveSignificant) {
  const WrittenPrecision precision = PrecisionOf(text, separator);
  const mpq_class distance = abs(written - exact);
  const mpq_class half = HalfUnitAt(std::max(precision.decimals, kLeastDecimals));
  // A rounding to the written precision: within half a unit, a tie included.
  if (distance <= half) return Closeness::kRight;
  if (fiveSignificant && precision.significant >= 5 && distance <= HalfUnitAt(precision.decimals))
    return Closeness::kRight;
  // One unit off that rounding in the last digit: within a unit and a half.
  if (distance <= 3 * half) return Closeness::kOneUnitOff;
  return Closeness::kFar;
}

std::string FixedExactText(const mpq_class& value, int decimals, numtext::DecimalSeparator separator) {
  decimals = std::clamp(decimals, 0, 40);
  const mpz_class units = RoundedUnits(value, TenToTheWhole(decimals));
  return UnitsText(units, sgn(value) < 0, decimals, separator);
}

FixedRounding RoundFixed(mpq_class value, int decimals, numtext::DecimalSeparator separator) {
  decimals = std::clamp(decimals, 0, 40);
  const mpz_class& scale = TenToTheWhole(decimals);
  const bool negative = sgn(value) < 0;
  // Most values of a hand table are sums and differences of written ones, already at these
  // decimals: then the rounding is the value itself.
  if (mpz_divisible_p(scale.get_mpz_t(), value.get_den_mpz_t())) {
    mpz_class units;
    mpz_divexact(units.get_mpz_t(), scale.get_mpz_t(), value.get_den_mpz_t());
    mpz_mul(units.get_mpz_t(), units.get_mpz_t(), value.get_num_mpz_t());
    mpz_abs(units.get_mpz_t(), units.get_mpz_t());
    return {UnitsText(units, negative, decimals, separator), std::move(value)};
  }
  const mpz_class units = RoundedUnits(value, scale);
  FixedRounding r{UnitsText(units, negative, decimals, separator), mpq_class(units, scale)};
  r.value.canonicalize();
  if (negative) mpz_neg(r.value.get_num_mpz_t(), r.value.get_num_mpz_t());
  return r;
}

std::string_view RuleText() {
  return "Число верно, если оно равно точному значению формулы от тех чисел, от которых оно зависит, "
         "взятых так, как вы их записали, округлённому до той точности, с которой вы его пишете "
         "(не меньше четырёх знаков после запятой), или если оно совпадает с числом ключа. Если точное "
         "значение лежит ровно посередине, верен любой из двух соседей. Столбец E блока B верен и как 1 + x, "
         "и как контрольный обратный ход по вашим числам столбца E (E разделённой строки минус её "
         "коэффициенты, умноженные на E следующих строк блока B); тогда E должно совпасть с x + 1 с "
         "точностью до округления.";
}

}  // namespace teach
