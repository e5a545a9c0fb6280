// Parse, the decimal form and the three number texts, on exact rationals.
#include <algorithm>
#include <stdexcept>

#include "tests/reference/reference.h"

namespace reference {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

long FloorDivide(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The exponent form: first digit, the separator and the rest when there is a rest, "E", a minus
// for a negative exponent, at least `exponentDigits` digits.
std::string ExponentForm(const DecimalForm& form, std::string_view separator, std::size_t exponentDigits) {
  std::string text = form.negative ? "-" : "";
  text += form.digits[0];
  if (form.digits.size() > 1) text += std::string(separator) + form.digits.substr(1);
  const long power = form.exponent - 1;
  std::string digits = std::to_string(power < 0 ? -power : power);
  if (digits.size() < exponentDigits) digits.insert(0, exponentDigits - digits.size(), '0');
  return text + "E" + (power < 0 ? "-" : "") + digits;
}

std::string GeneralLayout(const Q& v, int precision, std::string_view separator) {
  const DecimalForm form = MakeDecimalForm(v, precision, 1 << 20);
  if (form.digits.empty()) return "0";
  const int e = form.exponent;
  if (e > precision || e < -3) return ExponentForm(form, separator, 1);
  std::string text = form.negative ? "-" : "";
  if (e <= 0) return text + "0" + std::string(separator) + std::string(static_cast<std::size_t>(-e), '0') + form.digits;
  std::string integer = form.digits.substr(0, std::min<std::size_t>(form.digits.size(), static_cast<std::size_t>(e)));
  integer.resize(static_cast<std::size_t>(e), '0');
  text += integer;
  if (form.digits.size() > static_cast<std::size_t>(e))
    text += std::string(separator) + form.digits.substr(static_cast<std::size_t>(e));
  return text;
}

}  // namespace

// The accepted text, in order: spaces; a sign; digits; the separator and digits (at least one
// digit or the separator in all); "E" or "e", a sign and digits, read until the exponent is 500
// or more; spaces; the end.
std::optional<Q> Parse(std::string_view text, std::string_view separator) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  std::string mantissa;
  long decimals = 0;
  bool seen = false;
  while (i < n && IsDigit(text[i])) {
    mantissa += text[i++];
    seen = true;
  }
  if (text.substr(i, separator.size()) == separator) {
    i += separator.size();
    seen = true;
    while (i < n && IsDigit(text[i])) {
      mantissa += text[i++];
      ++decimals;
    }
  }
  if (!seen) return std::nullopt;

  long exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponentNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    while (i < n && IsDigit(text[i]) && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
    if (exponentNegative) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return std::nullopt;

  // N, digit by digit: N·10 rounded to extended, then N + digit rounded to extended. A mantissa
  // beyond the extended range is refused: no scaling makes its value that of a smaller text.
  Q value(0);
  for (char digit : mantissa) {
    std::optional<Q> times = RoundExtended(Q(value * 10));
    if (!times) return std::nullopt;
    std::optional<Q> plus = RoundExtended(Q(*times + (digit - '0')));
    if (!plus) return std::nullopt;
    value = *plus;
  }
  const std::optional<Q> scaled = Scale(value, exponent - decimals);
  if (!scaled) return std::nullopt;
  return negative ? Q(-*scaled) : *scaled;
}

std::string EighteenDigits(const Q& v, int& exponent) {
  const Q a = abs(v);
  const long e = FloorLog2(a);
  long E = FloorDivide(e * 19728, 65536) + 1;
  const std::optional<Q> s = Scale(a, 18 - E);
  if (!s) throw std::logic_error("decimal form beyond the extended range");
  const mpz_class limit("1000000000000000000");  // 10^18
  mpz_class whole = RoundToWhole(*s);
  if (whole >= limit) {
    whole = RoundToWhole(*RoundExtended(Q(whole, 10)));
    ++E;
  } else {
    whole = RoundToWhole(Q(whole));
  }
  if (whole >= limit) throw std::logic_error("decimal form with more than 18 digits");
  std::string digits = whole.get_str();
  digits.insert(0, 18 - digits.size(), '0');
  exponent = static_cast<int>(E);
  return digits;
}

DecimalForm MakeDecimalForm(const Q& v, int precision, int decimals) {
  DecimalForm form;
  if (sgn(v) == 0) return form;
  int E = 0;
  std::string digits = EighteenDigits(v, E);
  long cut = static_cast<long>(E) + decimals;
  if (cut < 0) return form;
  cut = std::min<long>(cut, precision);
  const auto k = static_cast<std::size_t>(cut);
  if (digits[k] >= '5') {
    // Half away from zero: drop from k on, add one before it, carrying left over nines.
    digits.resize(k);
    while (!digits.empty() && digits.back() == '9') digits.pop_back();
    if (digits.empty()) {
      digits = "1";
      ++E;
    } else {
      ++digits.back();
    }
  } else {
    digits.resize(k);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return form;
  }
  form.negative = sgn(v) < 0;
  form.exponent = E;
  form.digits = digits;
  return form;
}

std::string FixedText(const Q& v, std::string_view separator) {
  const DecimalForm form = MakeDecimalForm(v, 6, 4);
  if (form.exponent > 6) return ExponentForm(form, separator, 4);
  const int e = form.exponent;
  std::string text = form.negative ? "-" : "";
  const std::size_t integerDigits = e > 0 ? static_cast<std::size_t>(e) : 0;
  if (integerDigits == 0) {
    text += "0";
  } else {
    std::string integer = form.digits.substr(0, std::min(form.digits.size(), integerDigits));
    integer.resize(integerDigits, '0');
    text += integer;
  }
  std::string fraction(static_cast<std::size_t>(std::min(e < 0 ? -e : 0, 4)), '0');
  if (form.digits.size() > integerDigits) fraction += form.digits.substr(integerDigits);
  fraction.resize(4, '0');
  return text + std::string(separator) + fraction;
}

std::string GeneralText(const Q& v, std::string_view separator) { return GeneralLayout(v, 15, separator); }
std::string ShortGeneralText(const Q& v, std::string_view separator) { return GeneralLayout(v, 5, separator); }

}  // namespace reference
