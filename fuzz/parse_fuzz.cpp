// Parse against an independent reading of its grammar and an exact reference value.
//
// Input: byte 0 picks the separator, byte 1 the floating-point state parse runs in, the rest is
// the text. For every text:
//   - accept or refuse follows the grammar, read here a different way: the exponent rule
//     ("reading stops once the exponent is 500 or more") becomes "after its leading zeros the
//     exponent has at most three digits, or four of which the first three make less than 500";
//   - a refusal is EConvertError with the whole text in its message;
//   - a grammatical text is refused only when its value is beyond the extended range, and never
//     when it is clearly inside it;
//   - where the value is exact by construction (N below 2^64 and |k| ≤ 27 for N·10^k, so one
//     rounded operation with an exact power), it equals N·10^k rounded to 64 bits, ties to even,
//     computed with GMP integers;
//   - ParseToDouble keeps that value as a double or raises EOverflow beyond the double range;
//   - the fault flags and control settings are as they were before, also when flags were raised
//     before the call or faults unmasked (where a fault would trap at once).
#include <gmp.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "numtext/errors.h"
#include "numtext/faults.h"
#include "numtext/parse.h"

namespace {

using numtext::Extended;

// What the grammar makes of a text, read without looking at the parser.
struct Reading {
  bool grammatical = false;
  bool negative = false;
  std::string digits;  // the mantissa's digits, integer and decimal part together
  long long decimals = 0;
  int exponent = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t DigitRun(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - from;
}

// The exponent digits after "E" and its sign: true when the parser reads all of them.
bool ExponentDigitsAllRead(std::string_view run, int& value) {
  while (!run.empty() && run.front() == '0') run.remove_prefix(1);
  if (run.size() > 4) return false;
  if (run.size() == 4 && std::stoi(std::string(run.substr(0, 3))) >= 500) return false;
  value = run.empty() ? 0 : std::stoi(std::string(run));
  return true;
}

Reading Read(std::string_view text, std::string_view separator) {
  Reading r;
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return r;
  if (text[i] == '+' || text[i] == '-') r.negative = text[i++] == '-';
  const std::size_t whole = DigitRun(text, i);
  r.digits.assign(text.substr(i, whole));
  i += whole;
  bool separatorSeen = false;
  if (text.substr(i).starts_with(separator)) {
    separatorSeen = true;
    i += separator.size();
    const std::size_t fraction = DigitRun(text, i);
    r.digits.append(text.substr(i, fraction));
    r.decimals = static_cast<long long>(fraction);
    i += fraction;
  }
  if (r.digits.empty() && !separatorSeen) return r;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    const std::size_t run = DigitRun(text, i);
    if (!ExponentDigitsAllRead(text.substr(i, run), r.exponent)) return r;
    if (negativeExponent) r.exponent = -r.exponent;
    i += run;
  }
  const std::size_t rest = text.find_first_not_of(' ', i);
  r.grammatical = rest == std::string_view::npos;
  return r;
}

// N·10^k rounded to a 64-bit significand, ties to even, for N > 0 with exact integers: scale to
// a quotient of 66 or 67 bits, then drop the extra bits looking at them and the remainder.
Extended RoundedReference(const mpz_t n, int k) {
  mpz_t num, den, q, r, low;
  mpz_inits(num, den, q, r, low, nullptr);
  mpz_set(num, n);
  mpz_set_ui(den, 1);
  if (k >= 0) {
    mpz_ui_pow_ui(r, 10, static_cast<unsigned long>(k));
    mpz_mul(num, num, r);
  } else {
    mpz_ui_pow_ui(den, 10, static_cast<unsigned long>(-k));
  }
  const long shift = 66 - (static_cast<long>(mpz_sizeinbase(num, 2)) - static_cast<long>(mpz_sizeinbase(den, 2)));
  if (shift >= 0)
    mpz_mul_2exp(num, num, static_cast<mp_bitcnt_t>(shift));
  else
    mpz_mul_2exp(den, den, static_cast<mp_bitcnt_t>(-shift));
  mpz_fdiv_qr(q, r, num, den);
  const long extra = static_cast<long>(mpz_sizeinbase(q, 2)) - 64;
  FUZZ_CHECK(extra >= 2 && extra <= 3);
  mpz_fdiv_r_2exp(low, q, static_cast<mp_bitcnt_t>(extra));
  mpz_fdiv_q_2exp(q, q, static_cast<mp_bitcnt_t>(extra));
  const unsigned long half = 1UL << (extra - 1);
  const int vsHalf = mpz_cmp_ui(low, half);
  if (vsHalf > 0 || (vsHalf == 0 && (mpz_sgn(r) != 0 || mpz_odd_p(q)))) mpz_add_ui(q, q, 1);
  long exponent = extra - shift;
  if (mpz_sizeinbase(q, 2) > 64) {  // rounded up to 2^64
    mpz_fdiv_q_2exp(q, q, 1);
    ++exponent;
  }
  const std::uint64_t significand = mpz_get_ui(q);  // unsigned long is 64 bits here
  mpz_clears(num, den, q, r, low, nullptr);
  return std::ldexp(static_cast<Extended>(significand), static_cast<int>(exponent));
}

constexpr std::string_view kSeparators[] = {",", ".", "?", "\u066B"};

// The floating-point state that matters here: the x87 and SSE control settings, and the three
// fault flags of both units. (Inexact and underflow are no faults and say nothing.)
struct FpState {
  unsigned short x87Control, x87Faults;
  unsigned mxcsrControl, mxcsrFaults;
  bool operator==(const FpState&) const = default;
};

FpState CurrentFpState() {
  FpState s;
  unsigned short status;
  unsigned mxcsr;
  __asm__ volatile("fnstcw %0" : "=m"(s.x87Control));
  __asm__ volatile("fnstsw %0" : "=am"(status));
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
  s.x87Faults = status & numtext::kFaultFlags;
  s.mxcsrControl = mxcsr & ~0x3Fu;
  s.mxcsrFaults = mxcsr & numtext::kFaultFlags;
  return s;
}

enum class Outcome { kValue, kRefused };

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  numtext::ResetFloatingPoint();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view sepText = kSeparators[data[0] % std::size(kSeparators)];
  const numtext::DecimalSeparator separator = *numtext::DecimalSeparator::FromText(sepText);
  const int mode = data[1] % 3;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  // Parse in the chosen state; no checks until the state is back to normal, since with faults
  // unmasked the checks' own arithmetic could trap.
  numtext::ResetFloatingPoint();
  if (mode == 1) std::feraiseexcept(FE_DIVBYZERO | FE_OVERFLOW);
  if (mode == 2) feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  const FpState before = CurrentFpState();
  Outcome outcome = Outcome::kValue;
  Extended value = 0;
  std::string message;
  try {
    value = numtext::Parse(text, separator);
  } catch (const numtext::EConvertError& error) {
    outcome = Outcome::kRefused;
    message = error.Message();
  }
  const FpState after = CurrentFpState();
  numtext::ResetFloatingPoint();
  FUZZ_CHECK(after == before);

  const Reading reading = Read(text, sepText);
  if (!reading.grammatical) {
    FUZZ_CHECK(outcome == Outcome::kRefused);
  }
  if (outcome == Outcome::kRefused) {
    FUZZ_CHECK(message == "'" + std::string(text) + "' is not a valid floating point value");
  }
  if (!reading.grammatical) return 0;

  // Magnitude: the value lies in [10^(d−1+k), 10^(d+k)) for d significant digits.
  const std::size_t firstSignificant = reading.digits.find_first_not_of('0');
  const long long d =
      firstSignificant == std::string::npos ? 0 : static_cast<long long>(reading.digits.size() - firstSignificant);
  const long long k = reading.exponent - reading.decimals;
  // The largest extended value is about 1.19 · 10^4932; N itself is gathered before scaling.
  if (d == 0 || (d <= 4931 && d + k <= 4931)) FUZZ_CHECK(outcome == Outcome::kValue);
  if (d >= 4934 || (d > 0 && d + k >= 4934)) FUZZ_CHECK(outcome == Outcome::kRefused);
  if (outcome == Outcome::kRefused) return 0;

  FUZZ_CHECK(std::signbit(value) == reading.negative);
  if (d == 0) {
    FUZZ_CHECK(value == 0);
  } else if (d <= 20 && k >= -27 && k <= 27) {
    mpz_t n;
    mpz_init_set_str(n, reading.digits.c_str() + firstSignificant, 10);
    if (mpz_sizeinbase(n, 2) <= 64) {
      const Extended expected = RoundedReference(n, static_cast<int>(k));
      FUZZ_CHECK(std::fabs(value) == expected);
    }
    mpz_clear(n);
  }

  // Kept as a double: rounded once more, or EOverflow beyond the double range.
  try {
    const double kept = numtext::ParseToDouble(text, separator);
    FUZZ_CHECK(kept == static_cast<double>(value) && std::signbit(kept) == std::signbit(value));
    FUZZ_CHECK(std::isfinite(kept));
  } catch (const numtext::EOverflow&) {
    FUZZ_CHECK(std::fabs(value) > std::numeric_limits<double>::max());
  }
  numtext::ResetFloatingPoint();
  return 0;
}
