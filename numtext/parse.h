// Parse: the one text-to-value conversion for entry fields and table cells.
//
// Accepted form, in order: spaces; an optional "+" or "-"; digits; optionally the separator and
// more digits (at least one digit or the separator in all); optionally "E" or "e", a sign and
// exponent digits (reading stops once the exponent is 500 or more; no digit means 0); spaces; the
// end. Only the space counts as a blank. Anything else raises EConvertError with the message
// "'<whole text>' is not a valid floating point value".
//
// Value: all mantissa digits are read into one Extended integer N (N·10 + digit, each rounded),
// then N is scaled by 10^(exponent − decimals) with ScaleByPow10, then negated for "-". A result
// beyond the extended range is invalid; one below it underflows to a subnormal or zero.
//
// With separator ',':
//   "1,14"       -> 1.14 rounded to extended
//   "  12,5  "   -> 12.5
//   ","          -> 0         "5," -> 5        ",5" -> 0.5
//   "-0"         -> negative zero
//   "1E"         -> 1         "1e-3" -> 0.001
//   "1E4999"     -> invalid (beyond the extended range)
//   "1E5000"     -> invalid (the last exponent digit is left unread)
//   "1.14"       -> invalid
//
// Parse masks every floating-point exception while it runs and leaves the environment as it
// found it, so it never raises a floating-point fault and leaves no flag behind.
#pragma once

#include <string_view>

#include "numtext/extended.h"
#include "numtext/separator.h"

namespace numtext {

Extended Parse(std::string_view text, DecimalSeparator separator);

// Parse, then keep the value as a double: rounded once more, ties to even; a value beyond the
// double range raises EOverflow ("1E400" parses, but cannot be kept).
double ParseToDouble(std::string_view text, DecimalSeparator separator);

}  // namespace numtext
