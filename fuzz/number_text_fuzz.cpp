// The three number texts of any value: their shape, their digits, and their reading back.
//
// Input: byte 0 picks the separator and whether the value is a double (the solve's values) or
// any extended value; then the value's bytes (8 or 10, little-endian). For each text:
//   - nothing but digits, "-", "E" and the separator, laid out as its layout allows; at most
//     13, 23 and 13 characters (fixed, general, short general); "INF", "-INF", "NAN" only for
//     values that are not finite;
//   - fixed text below 10^6 has exactly four decimals and at most six integer digits, and its
//     exponent form is positive with at least four exponent digits; an exponent form has one
//     digit before the separator; no text has more
//     significant digits than its precision (6, 15, 5); a zero has no sign;
//   - it parses back, within half a unit of its last digit place of the value;
//   - fixed text is stable: read back (as the solve keeps it) and written again, it is the same.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "numtext/faults.h"
#include "numtext/number_text.h"
#include "numtext/parse.h"

namespace {

using numtext::Extended;

constexpr std::string_view kSeparators[] = {",", ".", "?", "\u066B"};

// A text taken apart: [-] digits [separator digits] [E [-] digits].
struct Shape {
  bool negative = false;
  std::string whole, fraction, exponent;
  bool separator = false, exponentForm = false, exponentNegative = false;
};

std::size_t Digits(std::string_view text, std::size_t i, std::string& into) {
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') into += text[i++];
  return i;
}

std::optional<Shape> TakeApart(std::string_view text, std::string_view sep) {
  Shape s;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') s.negative = (++i, true);
  i = Digits(text, i, s.whole);
  if (text.substr(i).starts_with(sep)) {
    s.separator = true;
    i = Digits(text, i + sep.size(), s.fraction);
  }
  if (i < text.size() && text[i] == 'E') {
    s.exponentForm = true;
    ++i;
    if (i < text.size() && text[i] == '-') s.exponentNegative = (++i, true);
    i = Digits(text, i, s.exponent);
    if (s.exponent.empty()) return std::nullopt;
  }
  if (i != text.size() || s.whole.empty()) return std::nullopt;
  return s;
}

std::size_t Characters(std::string_view text, std::string_view sep) {
  std::size_t n = text.size();
  for (std::size_t at = text.find(sep); at != std::string_view::npos; at = text.find(sep, at + sep.size()))
    n -= sep.size() - 1;
  return n;
}

std::size_t SignificantDigits(const Shape& s) {
  std::string all = s.whole + s.fraction;
  const std::size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  const std::size_t last = all.find_last_not_of('0');
  return last - first + 1;
}

bool AllZero(const Shape& s) { return SignificantDigits(s) == 0; }

struct Kind {
  const char* name;
  std::string (*make)(Extended, numtext::DecimalSeparator);
  std::size_t precision;
  std::size_t maxCharacters;
  bool fixed;
};

constexpr Kind kKinds[] = {
    {"fixed", numtext::FixedText, 6, 13, true},
    {"general", numtext::GeneralText, 15, 23, false},
    {"short general", numtext::ShortGeneralText, 5, 13, false},
};

void CheckShape(const Kind& kind, const std::string& text, const Shape& s, Extended v) {
  FUZZ_CHECK(SignificantDigits(s) <= kind.precision);
  FUZZ_CHECK(!(s.negative && AllZero(s)));
  FUZZ_CHECK(s.negative == (std::signbit(v) && !AllZero(s)));
  FUZZ_CHECK(s.whole.size() == 1 || s.whole[0] != '0');
  if (s.exponentForm) {
    // One digit before the separator. It is "0" where the 18-digit form has a leading zero, as
    // it does for some far magnitudes (the doubles from 2^-877 to 10^-264, for one): then the
    // exponent is one too high and the digits are still the value's.
    FUZZ_CHECK(s.whole.size() == 1 && (s.whole != "0" || !AllZero(s)));
    FUZZ_CHECK(!s.separator || (!s.fraction.empty() && s.fraction.back() != '0'));
    const int e = std::stoi(s.exponent);
    if (kind.fixed) {
      FUZZ_CHECK(s.exponent.size() >= 4 && !s.exponentNegative && e >= 6);
    } else {
      FUZZ_CHECK(s.exponent.size() == 1 || s.exponent[0] != '0');
      // Exponent form only outside the plain range: E = e + 1 digits before the point.
      const int bigE = s.exponentNegative ? 1 - e : e + 1;
      FUZZ_CHECK(bigE > static_cast<int>(kind.precision) || bigE < -3);
    }
    return;
  }
  if (kind.fixed) {
    FUZZ_CHECK(s.separator && s.fraction.size() == 4 && s.whole.size() <= 6);
  } else if (AllZero(s)) {
    FUZZ_CHECK(text == "0");
  } else {
    FUZZ_CHECK(!s.separator || (!s.fraction.empty() && s.fraction.back() != '0'));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  numtext::ResetFloatingPoint();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view sepText = kSeparators[data[0] % std::size(kSeparators)];
  const numtext::DecimalSeparator separator = *numtext::DecimalSeparator::FromText(sepText);
  const bool asDouble = (data[0] & 0x80) == 0;
  Extended v;
  if (asDouble) {
    if (size < 1 + sizeof(double)) return 0;
    double d;
    std::memcpy(&d, data + 1, sizeof d);
    v = d;
  } else {
    if (size < 11) return 0;
    // Only the encodings that the x87 unit makes: the explicit leading bit set exactly for
    // normal values, infinities and NaN.
    const unsigned biased = (static_cast<unsigned>(data[10] & 0x7F) << 8) | data[9];
    const bool leadingBit = (data[8] & 0x80) != 0;
    if (leadingBit != (biased != 0)) return 0;
    std::memcpy(&v, data + 1, 10);
  }
  const bool extendedSubnormal = v != 0 && std::fabs(v) < std::numeric_limits<Extended>::min();

  for (const Kind& kind : kKinds) {
    const std::string text = kind.make(v, separator);
    if (std::isnan(v)) {
      FUZZ_CHECK(text == "NAN");
      continue;
    }
    if (std::isinf(v)) {
      FUZZ_CHECK(text == (v > 0 ? "INF" : "-INF"));
      continue;
    }
    FUZZ_CHECK(Characters(text, sepText) <= kind.maxCharacters);
    const std::optional<Shape> shape = TakeApart(text, sepText);
    FUZZ_CHECK(shape.has_value());
    CheckShape(kind, text, *shape, v);
    if (extendedSubnormal) FUZZ_CHECK(AllZero(*shape));

    // Reads back within half a unit of the last digit: the rounding to P significant digits
    // (or to four decimals for fixed text, whichever keeps fewer) moves the value at most that.
    const Extended back = numtext::Parse(text, separator);
    if (!extendedSubnormal) {
      // Leading zeros of an exponent form's digits take the places of significant digits.
      const std::string digits = shape->whole + shape->fraction;
      const std::size_t leadingZeros = shape->exponentForm ? digits.find_first_not_of('0') : 0;
      const auto places = static_cast<Extended>(kind.precision - leadingZeros);
      const Extended relative = 5 * std::pow(10.0L, -places) * std::fabs(v);
      const Extended bound = (kind.fixed ? std::fmax(0.00005L, relative) : relative) * 1.01L;
      FUZZ_CHECK(std::fabs(back - v) <= bound);
    }
    if (kind.fixed) {
      // The solve keeps a double; any extended value stays extended.
      const Extended kept = asDouble ? static_cast<Extended>(numtext::StoreDouble(back)) : back;
      FUZZ_CHECK(numtext::FixedText(kept, separator) == text);
    }
  }
  numtext::ResetFloatingPoint();
  return 0;
}
