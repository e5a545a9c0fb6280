#include "solver/solve_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "numtext/decimal_form.h"
#include "solver/exact_solution.h"

namespace solver {

namespace {

constexpr int kDigits = 10;

// Pads a decimal text with zeros to kDigits significant digits: "-10.28" -> "-10.28000000",
// "9.2E-5" -> "9.200000000E-5". Only for a text with fewer.
void PadToTenDigits(std::string& text) {
  const std::size_t exponent = std::min(text.find('E'), text.size());
  int significant = 0;
  bool leading = true;
  for (std::size_t i = 0; i < exponent; ++i) {
    if (text[i] < '0' || text[i] > '9') continue;
    if (text[i] != '0') leading = false;
    if (!leading) ++significant;
  }
  if (significant >= kDigits) return;
  std::string zeros = text.find('.') == std::string::npos ? "." : "";
  zeros.append(static_cast<std::size_t>(kDigits - significant), '0');
  text.insert(exponent, zeros);
}

// A decimal as digits d1d2… and E, read as 0.d1d2… × 10^E, as the number texts count them.
struct Digits {
  bool negative = false;
  int exponent = 0;
  std::string digits;  // no trailing zeros; empty for zero
};

// 15 significant digits: every decimal of 15 digits survives the trip to a double and back
// (DBL_DIG), so these show no binary leftovers of a decimal result.
constexpr int kDoubleDigits = 15;

// The double's exact value rounded correctly to `count` significant digits, trailing zeros dropped.
Digits RoundedDigits(double value, int count) {
  // The C library's printf rounds correctly (glibc, and the musl of the WebAssembly build, whose
  // standard library has no std::to_chars for doubles); only digits and the exponent are read,
  // so the locale's decimal point does not matter.
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, value);
  const std::string_view text(buffer, static_cast<std::size_t>(length));
  Digits d;
  d.negative = text.front() == '-';
  const std::size_t e = text.find('e');
  for (char c : text.substr(0, e))
    if (c >= '0' && c <= '9') d.digits += c;
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  d.exponent = exponent + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exponent = 0;
  return d;
}

// Whether rounding `d` the way the number texts round their 18 digits (cut at E + decimals, at
// most `precision` digits, half away from zero) gives the digits and E of `written`.
bool RoundsTo(const Digits& d, TextRounding rounding, const numtext::DecimalForm& written) {
  if (d.digits.empty()) return written.IsZero();
  int exponent = d.exponent;
  const int cut = exponent + rounding.decimals;
  if (cut < 0) return written.IsZero();
  const std::size_t k = static_cast<std::size_t>(std::min(cut, rounding.precision));
  std::string kept = d.digits.substr(0, std::min(k, d.digits.size()));
  if (k < d.digits.size() && d.digits[k] >= '5') {
    // Round up: nines carry leftwards; a carry past the first digit leaves "1" one place higher.
    while (!kept.empty() && kept.back() == '9') kept.pop_back();
    if (kept.empty()) {
      kept.assign(1, '1');
      ++exponent;
    } else {
      ++kept.back();
    }
  }
  while (!kept.empty() && kept.back() == '0') kept.pop_back();
  if (kept.empty()) return written.IsZero();
  return !written.IsZero() && written.exponent == exponent && written.Digits() == kept;
}

// Digits as a text with the separator: plain from 10^-6 up to below 10^17, else "d,dddE-8".
std::string DigitsText(const Digits& d, numtext::DecimalSeparator separator) {
  if (d.digits.empty()) return "0";
  const std::string sep(separator.Text());
  std::string text;
  if (d.negative) text.push_back('-');
  const int e = d.exponent;
  if (e < -5 || e > 17) {
    text += d.digits.front();
    if (d.digits.size() > 1) text.append(sep).append(d.digits, 1);
    text.append("E").append(std::to_string(e - 1));
  } else if (e <= 0) {
    text.append("0").append(sep).append(static_cast<std::size_t>(-e), '0').append(d.digits);
  } else {
    const std::size_t whole = static_cast<std::size_t>(e);
    text += d.digits.substr(0, whole);
    if (d.digits.size() < whole) text.append(whole - d.digits.size(), '0');
    if (d.digits.size() > whole) text.append(sep).append(d.digits, whole);
  }
  return text;
}

}  // namespace

std::string UnroundedText(double value, numtext::DecimalSeparator separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  return DigitsText(RoundedDigits(value, kDoubleDigits), separator);
}

std::string UnroundedText(double value, TextRounding rounding, numtext::DecimalSeparator separator) {
  if (!std::isfinite(value)) return UnroundedText(value, separator);
  const numtext::DecimalForm written =
      numtext::MakeDecimalForm(numtext::Extended(value), rounding.precision, rounding.decimals);
  // Fifteen digits first, then more digits of the double itself, each correctly rounded; 17 always
  // give the double back.
  for (int count = kDoubleDigits; count <= 17; ++count) {
    const Digits digits = RoundedDigits(value, count);
    if (RoundsTo(digits, rounding, written)) return DigitsText(digits, separator);
  }
  // The program rounds its own 18 digits, which may be a unit off the double: these always agree.
  Digits eighteen;
  eighteen.negative = std::signbit(value);
  char form[18];
  numtext::EighteenDigitForm(numtext::Extended(value), form, eighteen.exponent);
  eighteen.digits.assign(form, 18);
  while (!eighteen.digits.empty() && eighteen.digits.back() == '0') eighteen.digits.pop_back();
  return DigitsText(eighteen, separator);
}

std::string ExactTextWithEllipsis(const mpq_class& value, numtext::DecimalSeparator separator) {
  std::string text = ExactDecimalText(value, kDigits, numtext::kPoint);
  if (!HasExactDecimalText(value, kDigits)) {
    PadToTenDigits(text);
    text += "…";
  }
  if (const std::size_t point = text.find('.'); point != std::string::npos) text.replace(point, 1, separator.Text());
  return text;
}

}  // namespace solver
