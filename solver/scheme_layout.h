// Where the scheme with control sums puts things in the calculation table of a system of n
// equations, 2 ≤ n ≤ 9 (n = 3 is the window's 8 × 13 table).
//
// Columns, counted from 0: 0 the block labels; 1..n the coefficients of x1..xn; n+1 the free terms
// ("свободные"); n+2 the control column E; n+3 the row sums S; n+4 the residuals and corrections
// ("невязки").
// Rows, counted from 0: row 0 the headings; then the blocks k = 0 … n−1, block k holding the n−k
// equations that elimination step k leaves, followed by the first of them divided by its pivot;
// then block "B", one row per unknown, xn first. So 1 + n(n+1)/2 + 2n rows:
//   n = 2:  8 rows,  7 columns    A rows 1-3, A1 rows 4-5, B rows 6-7
//   n = 3: 13 rows,  8 columns    A rows 1-4, A1 rows 5-7, A2 rows 8-9, B rows 10-12
//   n = 4: 19 rows,  9 columns    A rows 1-5, A1 rows 6-9, A2 rows 10-12, A3 rows 13-14, B rows 15-18
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace solver {

inline constexpr int kMinEquations = 2;
inline constexpr int kMaxEquations = 9;  // one digit in "x9", "a99", "b9"

struct SchemeLayout {
  int n = 3;

  constexpr int Columns() const { return n + 5; }
  constexpr int Rows() const { return 1 + n * (n + 1) / 2 + 2 * n; }
  constexpr int Cells() const { return Columns() * Rows(); }
  // The system's texts: a11 … a1n, b1, a21 … bn, row by row.
  constexpr int Fields() const { return n * (n + 1); }

  constexpr int FreeColumn() const { return n + 1; }
  constexpr int ControlColumn() const { return n + 2; }  // E
  constexpr int SumColumn() const { return n + 3; }      // S
  constexpr int ResidualColumn() const { return n + 4; }

  // First row of block k (0 … n−1), and of block B for k = n.
  constexpr int BlockStart(int k) const { return 1 + k * (n + 1) - k * (k - 1) / 2; }
  // Equation i (k+1 … n) of block k; in block 0 equation i is row i.
  constexpr int EquationRow(int k, int i) const { return BlockStart(k) + i - k - 1; }
  // The row of block k that holds its first equation divided by its pivot.
  constexpr int DividedRow(int k) const { return BlockStart(k) + n - k; }
  // The row of block B that yields xj.
  constexpr int UnknownRow(int j) const { return BlockStart(n) + n - j; }

  // Element k (1 … Fields()) of the system, as the fields count: aij for j ≤ n, bi for j = n+1.
  constexpr int Element(int i, int j) const { return (i - 1) * (n + 1) + j; }

  // The heading of row 0 in `column` (1 … n+4): "x1" … "xn", "свободные", "E", "S", "невязки".
  std::string Heading(int column) const;
  // The label of block k in column 0: "A", "A1" … "A(n−1)", and "B" for k = n.
  std::string BlockLabel(int k) const;
};

// The number of equations whose system has `fields` texts (n(n+1): 6, 12, 20, 30, 42, 56, 72 or
// 90), or nothing for any other count.
std::optional<int> EquationsForFieldCount(std::size_t fields);

// "6, 12, 20, 30, 42, 56, 72 or 90": the field counts that make a system, for messages.
std::string FieldCountsText();

}  // namespace solver
