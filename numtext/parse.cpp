#include "numtext/parse.h"

#include "numtext/errors.h"
#include "numtext/faults.h"
#include "numtext/pow10.h"

namespace numtext {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The mantissa's digits read as one integer N.
class Digits {
 public:
  void Append(int digit) {
    if (exact_ <= kExactLimit) {
      exact_ = exact_ * 10 + static_cast<unsigned>(digit);
      return;
    }
    if (!rounded_) {
      rounded_ = true;
      value_ = static_cast<Extended>(exact_);
    }
    value_ = value_ * 10;
    value_ = value_ + digit;
  }
  Extended Value() const { return rounded_ ? value_ : static_cast<Extended>(exact_); }

 private:
  // Largest N for which N·10 + 9 still fits 64 bits: (2^64 − 1 − 9) / 10.
  static constexpr unsigned long long kExactLimit = (~0ULL - 9) / 10;
  unsigned long long exact_ = 0;
  Extended value_ = 0;
  bool rounded_ = false;
};

// Reads the exponent's digits: stops as soon as the value read so far is 500 or more, so the
// whole exponent stays below 5000 and a longer run of digits is left for the caller to refuse.
int ReadExponentDigits(std::string_view text, std::size_t& i) {
  int exponent = 0;
  while (i < text.size() && IsDigit(text[i]) && exponent < 500) {
    exponent = exponent * 10 + (text[i] - '0');
    ++i;
  }
  return exponent;
}

}  // namespace

Extended Parse(std::string_view text, DecimalSeparator separator) {
  QuietFloatingPoint quiet;
  const std::string_view sep = separator.Text();
  const std::size_t n = text.size();
  std::size_t i = 0;

  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  // N is gathered in an integer while it fits 64 bits, where every step N·10 + digit is exact
  // in extended precision too; from there on each step is rounded to extended.
  Digits mantissa;
  bool mantissaSeen = false;
  while (i < n && IsDigit(text[i])) {
    mantissa.Append(text[i] - '0');
    mantissaSeen = true;
    ++i;
  }
  long long decimals = 0;
  if (i < n && text[i] == sep[0] && text.substr(i, sep.size()) == sep) {
    i += sep.size();
    mantissaSeen = true;
    while (i < n && IsDigit(text[i])) {
      mantissa.Append(text[i] - '0');
      ++decimals;
      ++i;
    }
  }
  if (!mantissaSeen) throw InvalidNumber(text);

  int exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponentNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      exponentNegative = text[i] == '-';
      ++i;
    }
    exponent = ReadExponentDigits(text, i);
    if (exponentNegative) exponent = -exponent;
  }

  while (i < n && text[i] == ' ') ++i;
  if (i != n) throw InvalidNumber(text);

  // A mantissa that is already beyond the extended range is refused as well, even when a long
  // run of decimals would scale it down to zero: its value is not zero.
  const Extended value = ScaleByPow10(mantissa.Value(), exponent - decimals);
  if (IsInf(value) || IsInf(mantissa.Value())) throw InvalidNumber(text);
  return negative ? -value : value;
}

double ParseToDouble(std::string_view text, DecimalSeparator separator) { return StoreDouble(Parse(text, separator)); }

}  // namespace numtext
