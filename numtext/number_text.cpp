#include "numtext/number_text.h"

#include <cmath>
#include <cstdlib>

#include "numtext/decimal_form.h"

namespace numtext {

namespace {

// Appends "INF", "-INF" or "NAN" and returns true when v is not finite.
bool AppendNonFinite(Extended v, std::string& out) {
  if (std::isnan(v)) {
    out = "NAN";
    return true;
  }
  if (std::isinf(v)) {
    out = v < 0 ? "-INF" : "INF";
    return true;
  }
  return false;
}

// "-"? first digit, [separator, rest], "E", "-"?, |E − 1| with at least `exponentDigits` digits.
void AppendExponentForm(const DecimalForm& form, std::string_view sep, int exponentDigits, std::string& out) {
  const std::string_view digits = form.Digits();
  if (form.negative) out += '-';
  out += digits[0];
  if (digits.size() > 1) {
    out += sep;
    out += digits.substr(1);
  }
  out += 'E';
  const int shown = form.exponent - 1;
  if (shown < 0) out += '-';
  const std::string magnitude = std::to_string(std::abs(shown));
  for (int i = static_cast<int>(magnitude.size()); i < exponentDigits; ++i) out += '0';
  out += magnitude;
}

// The first E digits, padded with "0" where the string is shorter.
void AppendIntegerPart(const DecimalForm& form, std::string& out) {
  const std::string_view digits = form.Digits();
  const auto e = static_cast<std::size_t>(form.exponent);
  out += digits.substr(0, e);
  for (std::size_t i = digits.size(); i < e; ++i) out += '0';
}

std::string GeneralLayout(Extended v, DecimalSeparator separator, int precision) {
  std::string out;
  if (AppendNonFinite(v, out)) return out;
  const DecimalForm form = MakeDecimalForm(v, precision, kNoDecimalsLimit);
  if (form.IsZero()) return "0";
  const std::string_view sep = separator.Text();
  const std::string_view digits = form.Digits();
  if (form.exponent > precision || form.exponent < -3) {
    AppendExponentForm(form, sep, 1, out);
  } else if (form.exponent <= 0) {
    if (form.negative) out += '-';
    out += '0';
    out += sep;
    out.append(static_cast<std::size_t>(-form.exponent), '0');
    out += digits;
  } else {
    if (form.negative) out += '-';
    AppendIntegerPart(form, out);
    if (digits.size() > static_cast<std::size_t>(form.exponent)) {
      out += sep;
      out += digits.substr(static_cast<std::size_t>(form.exponent));
    }
  }
  return out;
}

}  // namespace

std::string FixedText(Extended v, DecimalSeparator separator) {
  constexpr int kPrecision = 6;
  constexpr int kDecimals = 4;
  std::string out;
  if (AppendNonFinite(v, out)) return out;
  const DecimalForm form = MakeDecimalForm(v, kPrecision, kDecimals);
  const std::string_view sep = separator.Text();
  if (form.exponent > kPrecision) {
    AppendExponentForm(form, sep, kDecimals, out);
    return out;
  }
  if (form.negative) out += '-';
  const std::string_view digits = form.Digits();
  std::size_t decimalsWritten = 0;
  if (form.exponent <= 0) {
    out += '0';
    out += sep;
    const auto zeros = static_cast<std::size_t>(std::min(-form.exponent, kDecimals));
    out.append(zeros, '0');
    out += digits;
    decimalsWritten = zeros + digits.size();
  } else {
    AppendIntegerPart(form, out);
    out += sep;
    if (digits.size() > static_cast<std::size_t>(form.exponent)) {
      const std::string_view rest = digits.substr(static_cast<std::size_t>(form.exponent));
      out += rest;
      decimalsWritten = rest.size();
    }
  }
  if (decimalsWritten < kDecimals) out.append(kDecimals - decimalsWritten, '0');
  return out;
}

std::string GeneralText(Extended v, DecimalSeparator separator) { return GeneralLayout(v, separator, 15); }

std::string ShortGeneralText(Extended v, DecimalSeparator separator) { return GeneralLayout(v, separator, 5); }

}  // namespace numtext
