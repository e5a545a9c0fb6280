// The three texts that a value is shown as: fixed text, general text and short general text.
//
// One conversion with three settings (layout, precision P, digits D):
//   FixedText         fixed layout,   P = 6,  D = 4: four decimals, at most six significant digits
//   GeneralText       general layout, P = 15
//   ShortGeneralText  general layout, P = 5
// No blanks, no "+", no thousands separator; the separator is the one passed in.
// Infinity and NaN give "INF", "-INF" and "NAN" in all three.
//
// Fixed text (separator ','):
//   0.5        -> "0,5000"        -2/3      -> "-0,6667"
//   0.00005    -> "0,0001"        -0.00004  -> "0,0000"   (a zero has no sign)
//   0.00015    -> "0,0001"        (18-digit form 149999999999999987)
//   14.77365   -> "14,7737"       (the tie that the 18-digit form makes)
//   123.456789 -> "123,4570"      123456.5  -> "123457,0000"
//   999999.5   -> "1E0006"        -1234567  -> "-1,23457E0006"   (exponent: at least 4 digits)
// General text:
//   1/3        -> "0,333333333333333"   0.0001 -> "0,0001"   0.00001 -> "1E-5"
//   1e14       -> "100000000000000"     1e15   -> "1E15"
// Short general text:
//   123456     -> "1,2346E5"      99999.5   -> "1E5"       -1.00004 -> "-1"
#pragma once

#include <string>

#include "numtext/extended.h"
#include "numtext/separator.h"

namespace numtext {

std::string FixedText(Extended v, DecimalSeparator separator);
std::string GeneralText(Extended v, DecimalSeparator separator);
std::string ShortGeneralText(Extended v, DecimalSeparator separator);

// The fixed text of v into `text`, and the double that ParseToDouble reads back from that text,
// worked out from the digits as parse reads them (N, then one scaling) without reading the
// text again: what a committed cell needs, in one step. The same value and the same errors as
// ParseToDouble(FixedText(v)), on every double.
//   1.23455   -> "1,2346",        12346 / 10^4 rounded to extended, then to double
//   -1234567  -> "-1,23457E0006", −(123457 · 10^1)
double FixedTextAndValue(double v, DecimalSeparator separator, std::string& text);

// FixedText(v) of a double into `text`, which keeps its buffer: what a cell that is only shown
// needs. The same text on every double, by the same route as FixedTextAndValue.
void FixedTextInto(double v, DecimalSeparator separator, std::string& text);

// GeneralText(v) of a double into `text`, which keeps its buffer: a given cell of the table.
void GeneralTextInto(double v, DecimalSeparator separator, std::string& text);

}  // namespace numtext
