#include "numtext/parse.h"

#include <cmath>

#include "numtext/errors.h"
#include "numtext/faults.h"
#include "numtext/pow10.h"

namespace numtext {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

  Extended mantissa = 0;
  bool mantissaSeen = false;
  while (i < n && IsDigit(text[i])) {
    mantissa = mantissa * 10;
    mantissa = mantissa + (text[i] - '0');
    mantissaSeen = true;
    ++i;
  }
  long long decimals = 0;
  if (text.substr(i, sep.size()) == sep) {
    i += sep.size();
    mantissaSeen = true;
    while (i < n && IsDigit(text[i])) {
      mantissa = mantissa * 10;
      mantissa = mantissa + (text[i] - '0');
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

  Extended value = ScaleByPow10(mantissa, exponent - decimals);
  if (std::isinf(value)) throw InvalidNumber(text);
  return negative ? -value : value;
}

double ParseToDouble(std::string_view text, DecimalSeparator separator) {
  return StoreDouble(Parse(text, separator));
}

}  // namespace numtext
