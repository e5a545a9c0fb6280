// The exact solution of a system as typed, to measure the program's answer against.
//
// Each field's text is taken as the exact decimal number it denotes, read as the entry reads it
// (a leading "-" negates the rest, so "--2,5" is 2.5), and the system is solved in rationals with
// GMP. Nothing here touches the table or the answer: it only looks at the same field texts.
//   fields of the system with solution 2, 3, -1   -> exactly 2, 3, -1
//   "0,1" (separator ',')                         -> exactly 1/10, not the double nearest to it
//   a system with two equal rows                  -> no solution (singular)
#pragma once

#include <gmpxx.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numtext/separator.h"

namespace solver {

// The exact decimal value of a field's text. Accepts exactly the texts that the entry accepts
// (raises the same EConvertError for the others); "1E400", which the entry refuses only when it
// keeps the value as a double, has its exact value here.
mpq_class ExactFieldValue(std::string_view text, numtext::DecimalSeparator separator);

// Every field, in field order.
std::vector<mpq_class> ExactFieldValues(std::span<const std::string> fields, numtext::DecimalSeparator separator);

// The exact double as a rational (finite values only).
mpq_class ExactValueOf(double value);

// Fraction-free (Bareiss) elimination on a matrix of whole numbers, `rows` × `width` row by row in
// `m`: for each of the first `rows` columns a non-zero pivot, rows exchanged as needed, and the
// rows below it cleared; with `aboveToo` the rows above as well (Gauss-Jordan: the first `rows`
// columns end as d·I). Every entry stays whole, a minor of the matrix. Gives the last pivot
// (the determinant up to its sign), or 0 for a singular matrix.
mpz_class EliminateWithoutFractions(std::vector<mpz_class>& m, std::size_t rows, std::size_t width, bool aboveToo);

// x1 … xn of the system whose n(n+1) exact elements are given row by row (a11 … a1n, b1, a21 …),
// or nothing when its determinant is zero:
//   2 equations 1, 1, 3; 1, -1, 1  -> exactly x1 = 2, x2 = 1
std::optional<std::vector<mpq_class>> SolveExactly(std::span<const mpq_class> elements, int n);

// An exact value as a decimal rounded to `significant` significant digits, half away from zero,
// trailing zeros dropped, with the given separator. Plain notation from 10^-5 up to below
// 10^significant, the exponent form outside:
//   2 -> "2"      1/3 -> "0,3333333333"      -2/3 -> "-0,6666666667"
//   1/80000 -> "0,0000125"      10^-7 / 3 -> "3,333333333E-8"      0 -> "0"
std::string ExactDecimalText(const mpq_class& value, int significant, numtext::DecimalSeparator separator);

// Whether that text is the value itself rather than a rounding of it. Decided on the value, not by
// reading the text back, which holds for exponents far beyond what a field may hold:
//   1/4, 2 digits -> true      1/3 -> false      10^-6000 -> true      (10^-6000)/3 -> false
bool HasExactDecimalText(const mpq_class& value, int significant);

// An exact value as a decimal of at most 10 significant digits; when those do not give the value,
// all ten are shown, zeros included, and "…" (defined beside UnroundedText in solve_record.cpp):
//   1/3 -> "0,3333333333…"      2 -> "2"      -1/10000 -> "-0,0001"
std::string ExactTextWithEllipsis(const mpq_class& value, numtext::DecimalSeparator separator);

}  // namespace solver
