// The number core: how a text becomes a value and a value becomes a text, digit for digit.
//
// Every number of a solve is written into the calculation table as text and read back, so the
// exact digits decide every later result. The pieces:
//   extended.h      the one extended type (x87 80-bit format) and the helpers both back ends offer
//   x87_extended.h  its x87 back end: long double on x86
//   soft_extended.h its soft back end: the same format in integer arithmetic (wide_integer.h)
//   errors.h        the error classes of the solve (under base::Exception), with their messages
//   faults.h        checked division and storing to double; the floating-point environment
//   separator.h     the decimal separator, passed to every conversion
//   pow10.h         powers of ten in extended precision and scaling by them
//   parse.h         text -> Extended
//   decimal_form.h  Extended -> sign, exponent and digits, with the shared rounding rules
//   number_text.h   the fixed, general and short general texts
// Nothing here knows about Qt or a locale: the callers read the regional settings and pass the
// separator down.
#pragma once

#include "numtext/decimal_form.h"
#include "numtext/errors.h"
#include "numtext/extended.h"
#include "numtext/faults.h"
#include "numtext/number_text.h"
#include "numtext/parse.h"
#include "numtext/pow10.h"
#include "numtext/separator.h"
