#include "numtext/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numtext/decimal_form.h"
#include "numtext/faults.h"
#include "numtext/parse.h"
#include "numtext/pow10.h"

namespace numtext {

namespace {

// A text under construction. The longest text is well below its capacity: a sign, 18 digits, a
// separator of up to 4 bytes, "E-" and a four-digit exponent.
class TextBuffer {
 public:
  void Put(char c) { data_[size_++] = c; }
  void Put(std::string_view s) {
    for (char c : s) data_[size_++] = c;
  }
  void PutZeros(int count) {
    for (int i = 0; i < count; ++i) data_[size_++] = '0';
  }
  std::string Text() const { return std::string(data_, size_); }
  // Into an existing string, which keeps its buffer.
  void AssignTo(std::string& text) const { text.assign(data_, size_); }

 private:
  char data_[48];
  std::size_t size_ = 0;
};

// "INF", "-INF" or "NAN" for a value that is not finite; empty otherwise.
const char* NonFiniteText(Extended v) {
  if (IsNaN(v)) return "NAN";
  if (IsInf(v)) return v < 0 ? "-INF" : "INF";
  return nullptr;
}

// "-"? first digit, [separator, rest], "E", "-"?, |E − 1| with at least `exponentDigits` digits.
void PutExponentForm(const DecimalForm& form, std::string_view sep, int exponentDigits, TextBuffer& out) {
  const std::string_view digits = form.Digits();
  if (form.negative) out.Put('-');
  out.Put(digits[0]);
  if (digits.size() > 1) {
    out.Put(sep);
    out.Put(digits.substr(1));
  }
  out.Put('E');
  int shown = form.exponent - 1;
  if (shown < 0) {
    out.Put('-');
    shown = -shown;
  }
  char magnitude[8];
  int length = 0;
  do {
    magnitude[length++] = static_cast<char>('0' + shown % 10);
    shown /= 10;
  } while (shown != 0);
  out.PutZeros(exponentDigits - length);
  while (length > 0) out.Put(magnitude[--length]);
}

// The first E digits, padded with "0" where the string is shorter.
void PutIntegerPart(const DecimalForm& form, TextBuffer& out) {
  const std::string_view digits = form.Digits();
  const auto e = static_cast<std::size_t>(form.exponent);
  out.Put(digits.substr(0, e));
  if (digits.size() < e) out.PutZeros(static_cast<int>(e - digits.size()));
}

std::string GeneralLayout(Extended v, DecimalSeparator separator, int precision) {
  if (const char* special = NonFiniteText(v)) return special;
  const DecimalForm form = MakeDecimalForm(v, precision, kNoDecimalsLimit);
  if (form.IsZero()) return "0";
  const std::string_view sep = separator.Text();
  const std::string_view digits = form.Digits();
  TextBuffer out;
  if (form.exponent > precision || form.exponent < -3) {
    PutExponentForm(form, sep, 1, out);
  } else if (form.exponent <= 0) {
    if (form.negative) out.Put('-');
    out.Put('0');
    out.Put(sep);
    out.PutZeros(-form.exponent);
    out.Put(digits);
  } else {
    if (form.negative) out.Put('-');
    PutIntegerPart(form, out);
    if (digits.size() > static_cast<std::size_t>(form.exponent)) {
      out.Put(sep);
      out.Put(digits.substr(static_cast<std::size_t>(form.exponent)));
    }
  }
  return out.Text();
}

constexpr int kFixedPrecision = 6;
constexpr int kFixedDecimals = 4;

// The fixed text of a finite value's form.
void PutFixedText(const DecimalForm& form, std::string_view sep, TextBuffer& out) {
  constexpr int kPrecision = kFixedPrecision;
  constexpr int kDecimals = kFixedDecimals;
  if (form.exponent > kPrecision) {
    PutExponentForm(form, sep, kDecimals, out);
    return;
  }
  if (form.negative) out.Put('-');
  const std::string_view digits = form.Digits();
  std::size_t decimalsWritten = 0;
  if (form.exponent <= 0) {
    out.Put('0');
    out.Put(sep);
    const int zeros = std::min(-form.exponent, kDecimals);
    out.PutZeros(zeros);
    out.Put(digits);
    decimalsWritten = static_cast<std::size_t>(zeros) + digits.size();
  } else {
    PutIntegerPart(form, out);
    out.Put(sep);
    if (digits.size() > static_cast<std::size_t>(form.exponent)) {
      const std::string_view rest = digits.substr(static_cast<std::size_t>(form.exponent));
      out.Put(rest);
      decimalsWritten = rest.size();
    }
  }
  out.PutZeros(kDecimals - static_cast<int>(decimalsWritten));
}

}  // namespace

std::string FixedText(Extended v, DecimalSeparator separator) {
  if (const char* special = NonFiniteText(v)) return special;
  TextBuffer out;
  PutFixedText(MakeDecimalForm(v, kFixedPrecision, kFixedDecimals), separator.Text(), out);
  return out.Text();
}

double FixedTextAndValue(double v, DecimalSeparator separator, std::string& text) {
  if (!std::isfinite(v)) {
    text = FixedText(v, separator);
    return ParseToDouble(text, separator);  // refused, as parse refuses "INF" and "NAN"
  }
  const DecimalForm form = MakeDecimalForm(v, kFixedPrecision, kFixedDecimals);
  TextBuffer out;
  PutFixedText(form, separator.Text(), out);
  out.AssignTo(text);
  if (form.IsZero()) return 0.0;  // "0,0000": 0 / 10^4, a positive zero

  // Parse reads every digit of the text into one integer N (exact: below 10^10 here) and scales
  // it by 10^(exponent − decimals). Below 10^6 the text has four decimals and no exponent, and
  // N is the form's digits followed by the zeros up to the fourth decimal; in the exponent form
  // N is the form's digits, with count − 1 decimals and the exponent E − 1.
  std::uint64_t n = 0;
  for (const char digit : form.Digits()) n = n * 10 + static_cast<unsigned>(digit - '0');
  long long scale = 0;
  if (form.exponent > kFixedPrecision) {
    scale = form.exponent - form.count;
  } else {
    for (int i = form.exponent + kFixedDecimals - form.count; i > 0; --i) n *= 10;
    scale = -kFixedDecimals;
  }
  const Extended read = ScaleByPow10(static_cast<Extended>(n), scale);
  return StoreDouble(form.negative ? -read : read);
}

std::string GeneralText(Extended v, DecimalSeparator separator) { return GeneralLayout(v, separator, 15); }

std::string ShortGeneralText(Extended v, DecimalSeparator separator) { return GeneralLayout(v, separator, 5); }

}  // namespace numtext
