#include "solver/calculation.h"

#include "numtext/faults.h"
#include "numtext/number_text.h"
#include "numtext/parse.h"

namespace solver {

namespace {

using numtext::Divide;
using numtext::Extended;
using numtext::StoreDouble;

// Widens a double exactly; every formula starts from these.
Extended X(double d) { return d; }

}  // namespace

void Calculation::Write(int column, int row, std::string_view text) {
  table_.SetCell(column, row, text);
  if (view_ != nullptr) view_->CellWritten(column, row);
}

double Calculation::CommitCell(double value, int column, int row, TextKind kind) {
  Write(column, row,
        kind == TextKind::Fixed ? numtext::FixedText(value, separator_) : numtext::ShortGeneralText(value, separator_));
  // The cell's own text, read back, is what every later formula computes with.
  V(column, row) = numtext::ParseToDouble(table_.Cell(column, row), separator_);
  return V(column, row);
}

void Calculation::ShowCell(double value, int column, int row) {
  Write(column, row, numtext::FixedText(value, separator_));
}

void Calculation::Solve(numtext::DecimalSeparator separator, SolveView* view) {
  separator_ = separator;
  view_ = view;
  WriteGivenSystem();
  Eliminate();
  SubstituteBack();
  Correct();
}

// Headings, block labels, the given system as general text and the control sums E of rows 1-3.
void Calculation::WriteGivenSystem() {
  if (view_ != nullptr) view_->ShowTable();

  static constexpr const char* kHeadings[kColumns] = {nullptr, "x1", "x2", "x3", "свободные", "E", "S", "невязки"};
  for (int c = 1; c < kColumns; ++c) Write(c, 0, kHeadings[c]);
  Write(0, 1, "A");
  Write(0, 5, "A1");
  Write(0, 8, "A2");
  Write(0, 10, "B");

  // Column by column, each top to bottom; column 4 holds the free terms.
  const entry::Coefficients& m = matrix_;
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 3; ++r) Write(c, r, numtext::GeneralText(m[4 * (r - 1) + c], separator_));

  for (int r = 1; r <= 3; ++r)
    CommitCell(StoreDouble(((X(m.a(r, 1)) + X(m.a(r, 2))) + X(m.a(r, 3))) + X(m.b(r))), 5, r);
}

// Rows 4 to 9: divide by the pivot, eliminate x1, divide, eliminate x2, divide; E carried along,
// S summed from the row's own cells.
void Calculation::Eliminate() {
  const entry::Coefficients& m = matrix_;
  const Extended a11 = m.a(1, 1), a21 = m.a(2, 1), a31 = m.a(3, 1);
  auto v = [this](int c, int r) { return X(V(c, r)); };

  // Row 4: the first equation over a11 (the raw element, never rounded to four decimals).
  CommitCell(1.0, 1, 4);
  CommitCell(StoreDouble(Divide(X(m.a(1, 2)), a11)), 2, 4);
  CommitCell(StoreDouble(Divide(X(m.a(1, 3)), a11)), 3, 4);
  CommitCell(StoreDouble(Divide(X(m.b(1)), a11)), 4, 4);
  CommitCell(StoreDouble(Divide(v(5, 1), a11)), 5, 4);
  CommitCell(StoreDouble(((v(1, 4) + v(2, 4)) + v(3, 4)) + v(4, 4)), 6, 4, TextKind::ShortGeneral);

  // Rows 5 and 6: x1 eliminated with the raw multipliers a21 and a31.
  CommitCell(StoreDouble(X(m.a(2, 2)) - a21 * v(2, 4)), 2, 5);
  CommitCell(StoreDouble(X(m.a(2, 3)) - a21 * v(3, 4)), 3, 5);
  CommitCell(StoreDouble(X(m.b(2)) - a21 * v(4, 4)), 4, 5);
  CommitCell(StoreDouble(v(5, 2) - a21 * v(5, 4)), 5, 5);
  CommitCell(StoreDouble((v(2, 5) + v(3, 5)) + v(4, 5)), 6, 5);

  CommitCell(StoreDouble(X(m.a(3, 2)) - a31 * v(2, 4)), 2, 6);
  CommitCell(StoreDouble(X(m.a(3, 3)) - a31 * v(3, 4)), 3, 6);
  CommitCell(StoreDouble(X(m.b(3)) - a31 * v(4, 4)), 4, 6);
  CommitCell(StoreDouble(v(5, 3) - a31 * v(5, 4)), 5, 6);
  CommitCell(StoreDouble((v(2, 6) + v(3, 6)) + v(4, 6)), 6, 6);

  // Row 7: row 5 over its committed pivot; 0/0 here when the pivot's text is "0,0000".
  const Extended pivot2 = v(2, 5);
  CommitCell(StoreDouble(Divide(pivot2, pivot2)), 2, 7);
  CommitCell(StoreDouble(Divide(v(3, 5), pivot2)), 3, 7);
  CommitCell(StoreDouble(Divide(v(4, 5), pivot2)), 4, 7);
  CommitCell(StoreDouble(Divide(v(5, 5), pivot2)), 5, 7);
  CommitCell(StoreDouble((v(2, 7) + v(3, 7)) + v(4, 7)), 6, 7);

  // Row 8: x2 eliminated from row 6. The products keep the order of the written formulas.
  CommitCell(StoreDouble(v(3, 6) - v(3, 7) * v(2, 6)), 3, 8);
  CommitCell(StoreDouble(v(4, 6) - v(2, 6) * v(4, 7)), 4, 8);
  CommitCell(StoreDouble(v(5, 6) - v(5, 7) * v(2, 6)), 5, 8);
  CommitCell(StoreDouble(v(3, 8) + v(4, 8)), 6, 8);

  // Row 9: row 8 over its committed pivot.
  const Extended pivot3 = v(3, 8);
  CommitCell(StoreDouble(Divide(pivot3, pivot3)), 3, 9);
  CommitCell(StoreDouble(Divide(v(4, 8), pivot3)), 4, 9);
  CommitCell(StoreDouble(Divide(v(5, 8), pivot3)), 5, 9);
  CommitCell(StoreDouble(v(3, 9) + v(4, 9)), 6, 9);
}

// Rows 10 to 12: x3, x2, x1, each with its 1-cell and check value.
void Calculation::SubstituteBack() {
  auto v = [this](int c, int r) { return X(V(c, r)); };

  ShowCell(V(3, 9), 3, 10);
  CommitCell(V(4, 9), 4, 10);  // x3: the same text again
  CommitCell(V(5, 9), 5, 10);

  ShowCell(V(2, 7), 2, 11);
  CommitCell(StoreDouble(v(4, 7) - v(4, 10) * v(3, 7)), 4, 11);  // x2
  CommitCell(StoreDouble(v(2, 7) + v(4, 11)), 5, 11);

  ShowCell(V(1, 4), 1, 12);
  CommitCell(StoreDouble((v(4, 4) - v(2, 4) * v(4, 11)) - v(3, 4) * v(4, 10)), 4, 12);  // x1
  CommitCell(StoreDouble(v(1, 4) + v(4, 12)), 5, 12);
}

// Column 7: residuals at the rounded unknowns, then the same elimination and back substitution
// applied to them with unrounded doubles; the corrections added give the answer.
void Calculation::Correct() {
  const entry::Coefficients& m = matrix_;
  auto v = [this](int c, int r) { return X(V(c, r)); };
  const Extended x1 = v(4, 12), x2 = v(4, 11), x3 = v(4, 10);

  // The left-hand side is stored as a double before it is subtracted.
  for (int i = 1; i <= 3; ++i) {
    const double lhs = StoreDouble((X(m.a(i, 1)) * x1 + X(m.a(i, 2)) * x2) + X(m.a(i, 3)) * x3);
    V(7, i) = StoreDouble(X(m.b(i)) - X(lhs));
  }
  for (int i = 1; i <= 3; ++i) ShowCell(V(7, i), 7, i);

  auto step = [this](int row, Extended value) {
    V(7, row) = StoreDouble(value);
    ShowCell(V(7, row), 7, row);
  };
  const Extended a11 = m.a(1, 1), a21 = m.a(2, 1), a31 = m.a(3, 1);
  step(4, Divide(v(7, 1), a11));
  step(5, v(7, 2) - a21 * v(7, 4));
  step(6, v(7, 3) - a31 * v(7, 4));
  step(7, Divide(v(7, 5), v(2, 5)));
  step(8, v(7, 6) - v(2, 6) * v(7, 7));
  step(9, Divide(v(7, 8), v(3, 8)));
  step(10, v(7, 9));
  step(11, v(7, 7) - v(7, 10) * v(3, 7));
  step(12, (v(7, 4) - v(2, 4) * v(7, 11)) - v(3, 4) * v(7, 10));

  std::array<double, 3> corrected;
  corrected[2] = StoreDouble(x3 + v(7, 10));
  corrected[1] = StoreDouble(x2 + v(7, 11));
  corrected[0] = StoreDouble(x1 + v(7, 12));

  Answer answer;
  answer.heading = "ОТВЕТ:";
  answer.x3Line = "x3= " + numtext::FixedText(corrected[2], separator_);
  answer.x2Line = "x2= " + numtext::FixedText(corrected[1], separator_);
  answer.x1Line = "x1= " + numtext::FixedText(corrected[0], separator_);
  answer_ = answer;
  if (view_ != nullptr) view_->ShowAnswer(answer_);
}

}  // namespace solver
