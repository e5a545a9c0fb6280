// The entry stage and the solve on exact rationals: every formula of the scheme with the
// roundings that its rules name, and the rules that a test may break.
#include <vector>

#include "tests/reference/entry_stage.h"

namespace reference {

namespace {

// Every Op rounds to this format, so breaking everyOperationInDouble moves all sums, differences,
// products and quotients to 53 bits at once.
const Format& OperationFormat(const Rules& rules) {
  return rules.everyOperationInDouble ? kDoubleFormat : kExtendedFormat;
}

class Solver {
 public:
  Solver(Outcome& out, std::string_view separator, const Rules& rules)
      : out_(out), separator_(separator), rules_(rules) {}

  // The order matters: each stage reads, through V, cells that an earlier stage kept. A refused
  // system returns before any cell is written. A Stop thrown by a later stage leaves the cells
  // written so far in place.
  void Run(const std::array<std::string, 12>& fields) {
    if (Refused(fields)) return Refuse();
    for (std::size_t k = 0; k < 12; ++k) m_[k] = StoreCoefficient(fields[k], separator_);
    WriteGivenSystem();
    Eliminate();
    SubstituteBack();
    Correct();
  }

 private:
  void Refuse() { out_.refused = true; }

  // One operation of a formula, rounded to a 64-bit significand (or to a double when that rule
  // is broken). The values stay far inside the extended range, so only a double can overflow.
  Q Op(const Q& exact) const {
    std::optional<Q> r = Round(exact, OperationFormat(rules_));
    if (!r) throw Stop{"EOverflow", "Floating point overflow"};
    return *r;
  }
  Q Add(const Q& a, const Q& b) const { return Op(a + b); }
  Q Sub(const Q& a, const Q& b) const { return Op(a - b); }
  // The product is first rounded like any operation, then rounded again to a double only when the
  // current stage's bit is set. For example, with productsRoundedToDouble = kElimination |
  // kResiduals = 5, back substitution (stage 2) gives 5 & 2 = 0, so its products stay extended.
  Q Mul(const Q& a, const Q& b) const {
    const Q p = Op(a * b);
    return (rules_.productsRoundedToDouble & stage_) != 0 ? KeepAsDouble(p) : p;
  }
  // The zero divisor is checked on the exact rational before dividing. 0/0 gives EInvalidOp and
  // any other value over zero gives EZeroDivide.
  Q Div(const Q& a, const Q& b) const {
    if (sgn(b) == 0) {
      if (sgn(a) == 0) throw Stop{"EInvalidOp", "Invalid floating point operation"};
      throw Stop{"EZeroDivide", "Floating point division by zero"};
    }
    return Op(a / b);
  }
  // Terms added left to right, ((t0 + t1) + t2) + …, or from the right when that rule is broken.
  Q Sum(const std::vector<Q>& terms) const {
    if (rules_.additionsRightToLeft) {
      Q s = terms.back();
      for (std::size_t i = terms.size() - 1; i-- > 0;) s = Add(terms[i], s);
      return s;
    }
    Q s = terms.front();
    for (std::size_t i = 1; i < terms.size(); ++i) s = Add(s, terms[i]);
    return s;
  }

  // Cells are stored row by row, 8 to a row, so (7, 12), the last cell, is at 12·8 + 7 = 103.
  std::size_t Index(int c, int r) const { return static_cast<std::size_t>(r * kColumns + c); }
  void Write(int c, int r, std::string text) { out_.cells[Index(c, r)] = std::move(text); }
  // Reads the kept double exactly. The cell must have been committed or stepped; shown cells have
  // no kept value.
  Q V(int c, int r) const { return Q(*out_.kept[Index(c, r)]); }

  // Format, write, read back, parse, keep as a double.
  void Commit(const Q& result, int c, int r, bool shortGeneral = false) {
    const Q stored = KeepAsDouble(result);
    Write(c, r, shortGeneral ? ShortGeneralText(stored, separator_) : FixedText(stored, separator_));
    out_.kept[Index(c, r)] = KeepAsDouble(ParseOrStop(out_.cells[Index(c, r)], separator_)).get_d();
  }
  void Show(const Q& value, int c, int r) { Write(c, r, FixedText(value, separator_)); }

  // Equations are 1-based with four values each: a(2, 3) is m_[4·1 + 2] = m_[6], and b(i) is the
  // fourth.
  Q a(int i, int j) const { return m_[static_cast<std::size_t>(4 * (i - 1) + j - 1)]; }
  Q b(int i) const { return a(i, 4); }

  // The given values are written as general text and never kept. Only their E sums in column 5
  // become readable cells.
  void WriteGivenSystem() {
    const char* headings[] = {"x1", "x2", "x3", "свободные", "E", "S", "невязки"};
    for (int c = 1; c < kColumns; ++c) Write(c, 0, headings[c - 1]);
    Write(0, 1, "A");
    Write(0, 5, "A1");
    Write(0, 8, "A2");
    Write(0, 10, "B");
    for (int c = 1; c <= 4; ++c)
      for (int r = 1; r <= 3; ++r) Write(c, r, GeneralText(a(r, c), separator_));
    for (int r = 1; r <= 3; ++r) Commit(Sum({a(r, 1), a(r, 2), a(r, 3), b(r)}), 5, r);
  }

  void Eliminate() {
    stage_ = Rules::kElimination;
    const Q a11 = a(1, 1), a21 = a(2, 1), a31 = a(3, 1);
    Commit(Q(1), 1, 4);
    Commit(Div(a(1, 2), a11), 2, 4);
    Commit(Div(a(1, 3), a11), 3, 4);
    Commit(Div(b(1), a11), 4, 4);
    Commit(Div(V(5, 1), a11), 5, 4);
    const Q rowSum = Sum({V(1, 4), V(2, 4), V(3, 4), V(4, 4)});
    // S of the divided first row is the one cell written in short general text, unless
    // fixedTextInCell64 is broken.
    Commit(rowSum, 6, 4, !rules_.fixedTextInCell64);

    // Rows 5 and 6: the given row i less a_i1 times row 4.
    const Q multiplier[] = {a21, a31};
    for (int i = 2; i <= 3; ++i) {
      const Q& l = multiplier[i - 2];
      const int r = i + 3;
      Commit(Sub(a(i, 2), Mul(l, V(2, 4))), 2, r);
      Commit(Sub(a(i, 3), Mul(l, V(3, 4))), 3, r);
      Commit(Sub(b(i), Mul(l, V(4, 4))), 4, r);
      Commit(Sub(V(5, i), Mul(l, V(5, 4))), 5, r);
      Commit(Sum({V(2, r), V(3, r), V(4, r)}), 6, r);
    }

    const Q p2 = V(2, 5);
    // The pivot is divided by itself instead of committing 1. A zero pivot therefore stops with
    // EInvalidOp rather than EZeroDivide.
    Commit(Div(p2, p2), 2, 7);
    Commit(Div(V(3, 5), p2), 3, 7);
    Commit(Div(V(4, 5), p2), 4, 7);
    Commit(Div(V(5, 5), p2), 5, 7);
    Commit(Sum({V(2, 7), V(3, 7), V(4, 7)}), 6, 7);

    Commit(Sub(V(3, 6), Mul(V(3, 7), V(2, 6))), 3, 8);
    Commit(Sub(V(4, 6), Mul(V(2, 6), V(4, 7))), 4, 8);
    Commit(Sub(V(5, 6), Mul(V(5, 7), V(2, 6))), 5, 8);
    // Two-term sums use Add, so additionsRightToLeft changes nothing here.
    Commit(Add(V(3, 8), V(4, 8)), 6, 8);

    const Q p3 = V(3, 8);
    Commit(Div(p3, p3), 3, 9);
    Commit(Div(V(4, 8), p3), 4, 9);
    Commit(Div(V(5, 8), p3), 5, 9);
    Commit(Add(V(3, 9), V(4, 9)), 6, 9);
  }

  void SubstituteBack() {
    stage_ = Rules::kBackSubstitution;
    Show(V(3, 9), 3, 10);
    Commit(V(4, 9), 4, 10);
    Commit(V(5, 9), 5, 10);
    Show(V(2, 7), 2, 11);
    Commit(Sub(V(4, 7), Mul(V(4, 10), V(3, 7))), 4, 11);
    Commit(Add(V(2, 7), V(4, 11)), 5, 11);
    Show(V(1, 4), 1, 12);
    // x1 = b′ − a′12·x2 − a′13·x3, subtracted in that order, with x2 from row 11 and x3 from row
    // 10.
    Commit(Sub(Sub(V(4, 4), Mul(V(2, 4), V(4, 11))), Mul(V(3, 4), V(4, 10))), 4, 12);
    Commit(Add(V(1, 4), V(4, 12)), 5, 12);
  }

  // Column 7 is kept unrounded by the table: each value a double, shown and not read back.
  void Step(int r, const Q& result) {
    const Q stored = KeepAsDouble(result);
    out_.kept[Index(7, r)] = stored.get_d();
    Show(stored, 7, r);
  }

  void Correct() {
    const Q x1 = V(4, 12), x2 = V(4, 11), x3 = V(4, 10);
    Q residual[3];
    stage_ = Rules::kResiduals;
    for (int i = 1; i <= 3; ++i) {
      Q lhs = Sum({Mul(a(i, 1), x1), Mul(a(i, 2), x2), Mul(a(i, 3), x3)});
      // With residualSumNotStored, the left side enters the subtraction at extended precision
      // instead of as a double.
      if (!rules_.residualSumNotStored) lhs = KeepAsDouble(lhs);
      residual[i - 1] = KeepAsDouble(Sub(b(i), lhs));
    }
    for (int i = 1; i <= 3; ++i) {
      out_.kept[Index(7, i)] = residual[i - 1].get_d();
      Show(residual[i - 1], 7, i);
    }
    const Q a11 = a(1, 1), a21 = a(2, 1), a31 = a(3, 1);
    stage_ = Rules::kCorrections;
    // The free-term formulas of elimination and back substitution run again on the residuals. This
    // gives the corrections in rows 10–12, which are added to x3, x2 and x1 below.
    Step(4, Div(V(7, 1), a11));
    Step(5, Sub(V(7, 2), Mul(a21, V(7, 4))));
    Step(6, Sub(V(7, 3), Mul(a31, V(7, 4))));
    Step(7, Div(V(7, 5), V(2, 5)));
    Step(8, Sub(V(7, 6), Mul(V(2, 6), V(7, 7))));
    Step(9, Div(V(7, 8), V(3, 8)));
    Step(10, V(7, 9));
    Step(11, Sub(V(7, 7), Mul(V(7, 10), V(3, 7))));
    Step(12, Sub(Sub(V(7, 4), Mul(V(2, 4), V(7, 11))), Mul(V(3, 4), V(7, 10))));
    const Q c3 = KeepAsDouble(Add(x3, V(7, 10)));
    const Q c2 = KeepAsDouble(Add(x2, V(7, 11)));
    const Q c1 = KeepAsDouble(Add(x1, V(7, 12)));
    out_.x3Line = "x3= " + FixedText(c3, separator_);
    out_.x2Line = "x2= " + FixedText(c2, separator_);
    out_.x1Line = "x1= " + FixedText(c1, separator_);
  }

  Outcome& out_;
  std::string_view separator_;
  const Rules& rules_;
  std::array<Q, 12> m_;
  unsigned stage_ = 0;
};

}  // namespace

// A Stop from any stage becomes the error class and message. The x lines stay empty because they
// are set only at the very end of Correct.
Outcome Solve(const std::array<std::string, 12>& fields, std::string_view separator, const Rules& rules) {
  Outcome out;
  try {
    Solver(out, separator, rules).Run(fields);
  } catch (const Stop& stop) {
    out.errorClass = stop.errorClass;
    out.errorMessage = stop.message;
  }
  return out;
}

}  // namespace reference
