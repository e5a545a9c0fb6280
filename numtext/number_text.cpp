#include "numtext/number_text.h"

#include <algorithm>

#include "numtext/decimal_form.h"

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

}  // namespace

std::string FixedText(Extended v, DecimalSeparator separator) {
  constexpr int kPrecision = 6;
  constexpr int kDecimals = 4;
  if (const char* special = NonFiniteText(v)) return special;
  const DecimalForm form = MakeDecimalForm(v, kPrecision, kDecimals);
  const std::string_view sep = separator.Text();
  TextBuffer out;
  if (form.exponent > kPrecision) {
    PutExponentForm(form, sep, kDecimals, out);
    return out.Text();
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
  return out.Text();
}

std::string GeneralText(Extended v, DecimalSeparator separator) { return GeneralLayout(v, separator, 15); }

std::string ShortGeneralText(Extended v, DecimalSeparator separator) { return GeneralLayout(v, separator, 5); }

}  // namespace numtext
