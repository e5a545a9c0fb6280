#include "report/shortest_double.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace report {

namespace {

// The significant digits and decimal exponent of a finite non-zero |value| written with
// `digits` significant digits, correctly rounded: value ≈ 0.d1d2… · 10^(exponent + 1).
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal Rounded(double magnitude, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, magnitude);
  const std::string_view text = buffer;
  const std::size_t e = text.find('e');
  Decimal d;
  for (char c : text.substr(0, e))
    if (c != '.') d.digits += c;
  d.exponent = std::atoi(buffer + e + 1);
  return d;
}

// The decimal one unit of its last digit further from zero (9.9 -> 10, with the exponent up).
Decimal NextUp(Decimal d) {
  std::size_t i = d.digits.size();
  while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
  if (i == 0) {
    d.digits.insert(d.digits.begin(), '1');
    d.digits.pop_back();
    ++d.exponent;
  } else {
    ++d.digits[i - 1];
  }
  return d;
}

std::string Scientific(const Decimal& d) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) {
    text += '.';
    text.append(d.digits, 1);
  }
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return text + exponent;
}

double Value(const Decimal& d) { return std::strtod(Scientific(d).c_str(), nullptr); }

std::string Fixed(const Decimal& d, double magnitude) {
  const int n = static_cast<int>(d.digits.size());
  if (n <= d.exponent + 1) {
    // A whole number is written as printf's %.0f writes it: every digit exact, so a double above
    // 2^53 shows its own digits, not the shortest ones padded with zeros.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
    return buffer;
  }
  if (d.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  return d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
         d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
}

}  // namespace

void AppendShortestDoublePortable(double value, std::string& out) {
  if (std::signbit(value)) out += '-';
  const double magnitude = std::fabs(value);
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  if (std::isinf(value)) {
    out += "inf";
    return;
  }
  if (magnitude == 0) {
    out += '0';
    return;
  }
  // The fewest digits that read back. Of those, the nearest to the value is the correctly rounded
  // one; only where the doubles below are closer together than those above (a power of two)
  // can the one above read back when the nearest does not.
  Decimal d;
  for (int digits = 1; digits <= 17; ++digits) {
    d = Rounded(magnitude, digits);
    if (Value(d) == magnitude) break;
    const Decimal up = NextUp(d);
    if (Value(d) < magnitude && Value(up) == magnitude) {
      d = up;
      break;
    }
  }
  // Trailing zeros are not significant (a rounding up to 10 leaves them).
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  const std::string fixed = Fixed(d, magnitude), scientific = Scientific(d);
  out += fixed.size() <= scientific.size() ? fixed : scientific;
}

void AppendShortestDouble(double value, std::string& out) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
#else
  AppendShortestDoublePortable(value, out);
#endif
}

}  // namespace report
