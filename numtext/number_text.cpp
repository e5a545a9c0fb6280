#include "numtext/number_text.h"

#include <algorithm>
#include <cfloat>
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

// The general layout of v (Extended, or a double: the same text) into `out`.
template <class Value>
void PutGeneralLayout(Value v, DecimalSeparator separator, int precision, TextBuffer& out) {
  if (const char* special = NonFiniteText(v)) {
    out.Put(special);
    return;
  }
  const DecimalForm form = MakeDecimalForm(v, precision, kNoDecimalsLimit);
  if (form.IsZero()) {
    out.Put('0');
    return;
  }
  const std::string_view sep = separator.Text();
  const std::string_view digits = form.Digits();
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
}

std::string GeneralLayout(Extended v, DecimalSeparator separator, int precision) {
  TextBuffer out;
  PutGeneralLayout(v, separator, precision, out);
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

namespace {

// The fixed text below 10^6 from N, the value in ten-thousandths (FixedLayoutDigits): N's digits
// with the separator before the last four and at least one digit before it; a zero has no sign.
// Written from the right, into the string at once.
void AssignTenThousandths(std::uint64_t n, bool negative, std::string_view sep, std::string& text) {
  char buffer[32];  // a sign, six digits, a separator of up to 4 bytes, four decimals
  char* const end = buffer + sizeof buffer;
  char* p = end;
  std::uint64_t whole = n / 10000;
  for (unsigned decimals = static_cast<unsigned>(n % 10000), i = 0; i < 4; ++i) {
    *--p = static_cast<char>('0' + decimals % 10);
    decimals /= 10;
  }
  p -= sep.size();
  sep.copy(p, sep.size());
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (negative) *--p = '-';
  text.assign(p, static_cast<std::size_t>(end - p));
}

// The fixed text of a finite double into `text`. Below 10^6 gives N, the value in
// ten-thousandths, with true; the exponent form gives its form, with false.
bool PutFixedTextOfDouble(double v, DecimalSeparator separator, std::string& text, std::uint64_t& n,
                          DecimalForm& form) {
  if (FixedLayoutDigits(v, n)) {
    AssignTenThousandths(n, n != 0 && v < 0, separator.Text(), text);
    return true;
  }
  TextBuffer out;
  PutFixedText(form = MakeDecimalForm(v, kFixedPrecision, kFixedDecimals), separator.Text(), out);
  out.AssignTo(text);
  return false;
}

}  // namespace

void FixedTextInto(double v, DecimalSeparator separator, std::string& text) {
  if (!std::isfinite(v)) {
    text = NonFiniteText(v);
    return;
  }
  std::uint64_t n = 0;
  DecimalForm form;
  PutFixedTextOfDouble(v, separator, text, n, form);
}

double FixedTextAndValue(double v, DecimalSeparator separator, std::string& text) {
  if (!std::isfinite(v)) {
    text = FixedText(v, separator);
    return ParseToDouble(text, separator);  // refused, as parse refuses "INF" and "NAN"
  }
  std::uint64_t n = 0;
  DecimalForm form;
  if (!PutFixedTextOfDouble(v, separator, text, n, form)) {
    // The exponent form: parse reads its digits as N (count − 1 decimals) and scales by
    // 10^(E − 1), so N · 10^(E − count), rounded at each step as parse rounds.
    std::uint64_t digits = 0;
    for (const char digit : form.Digits()) digits = digits * 10 + static_cast<unsigned>(digit - '0');
    const Extended read = ScaleByPow10(static_cast<Extended>(digits), form.exponent - form.count);
    return StoreDouble(form.negative ? -read : read);
  }
  if (n == 0) return 0.0;  // "0,0000": 0 / 10^4, a positive zero

#if FLT_EVAL_METHOD == 0
  // Parse reads N (exact: below 10^10) and divides it by 10^4, rounded to extended and then to a
  // double. For every N of a fixed text (six significant digits at most) that is the double
  // nearest to N / 10^4 (a test goes through all of them), which one division of doubles gives.
  const double read = static_cast<double>(n) / 1e4;
#else
  // Doubles computed in a wider format would round twice: the extended route, as parse goes.
  const double read = StoreDouble(ScaleByPow10(static_cast<Extended>(n), -kFixedDecimals));
#endif
  return v < 0 ? -read : read;
}

std::string GeneralText(Extended v, DecimalSeparator separator) { return GeneralLayout(v, separator, 15); }

void GeneralTextInto(double v, DecimalSeparator separator, std::string& text) {
  TextBuffer out;
  PutGeneralLayout(v, separator, 15, out);
  out.AssignTo(text);
}

std::string ShortGeneralText(Extended v, DecimalSeparator separator) { return GeneralLayout(v, separator, 5); }

}  // namespace numtext
