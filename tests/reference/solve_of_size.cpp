// The solve of n equations on exact rationals, read straight from the scheme's rules: the
// equations held as rows of values, eliminated block by block, rather than a list of formulas.
#include <functional>

#include "tests/reference/entry_stage.h"

namespace reference {

namespace {

class SolverOfSize {
 public:
  SolverOfSize(OutcomeOfSize& out, std::string_view separator) : out_(out), separator_(separator), n_(out.n) {}

  void Run(const std::vector<std::string>& fields) {
    if (Refused(fields)) return Refuse();
    for (const std::string& f : fields) m_.push_back(StoreCoefficient(f, separator_));
    WriteGivenSystem();
    Eliminate();
    SubstituteBack();
    Correct();
  }

 private:
  void Refuse() { out_.refused = true; }

  static Q Op(const Q& exact) {
    std::optional<Q> r = RoundExtended(exact);
    if (!r) throw Stop{"EOverflow", "Floating point overflow"};
    return *r;
  }
  static Q Div(const Q& a, const Q& b) {
    if (sgn(b) == 0) {
      if (sgn(a) == 0) throw Stop{"EInvalidOp", "Invalid floating point operation"};
      throw Stop{"EZeroDivide", "Floating point division by zero"};
    }
    return Op(a / b);
  }
  // a − Σ p_t·q_t, each step rounded to extended, the terms taken in order.
  static Q LessProducts(Q a, const std::vector<std::pair<Q, Q>>& products) {
    for (const auto& [p, q] : products) a = Op(a - Op(p * q));
    return a;
  }
  static Q SumOf(const std::vector<Q>& terms) {
    Q s = terms.front();
    for (std::size_t i = 1; i < terms.size(); ++i) s = Op(s + terms[i]);
    return s;
  }

  int Columns() const { return n_ + 5; }
  std::size_t Index(int c, int r) const { return static_cast<std::size_t>(r * Columns() + c); }
  void Write(int c, int r, std::string text) { out_.cells[Index(c, r)] = std::move(text); }
  Q V(int c, int r) const { return Q(*out_.kept[Index(c, r)]); }
  void Commit(const Q& result, int c, int r, bool shortGeneral = false) {
    const Q stored = KeepAsDouble(result);
    Write(c, r, shortGeneral ? ShortGeneralText(stored, separator_) : FixedText(stored, separator_));
    out_.kept[Index(c, r)] = KeepAsDouble(ParseOrStop(out_.cells[Index(c, r)], separator_)).get_d();
  }
  void Show(const Q& value, int c, int r) { Write(c, r, FixedText(value, separator_)); }
  // The residual column keeps its unrounded doubles.
  void Step(const Q& result, int r) {
    const Q stored = KeepAsDouble(result);
    out_.kept[Index(n_ + 4, r)] = stored.get_d();
    Show(stored, n_ + 4, r);
  }

  // Element j (1 … n+1, the last being b) of equation i.
  Q a(int i, int j) const { return m_[static_cast<std::size_t>((i - 1) * (n_ + 1) + j - 1)]; }

  void WriteGivenSystem() {
    for (int j = 1; j <= n_; ++j) Write(j, 0, "x" + std::to_string(j));
    Write(n_ + 1, 0, "свободные");
    Write(n_ + 2, 0, "E");
    Write(n_ + 3, 0, "S");
    Write(n_ + 4, 0, "невязки");
    // Block k starts after the n − t + 1 rows of each block t before it.
    int row = 1;
    for (int k = 0; k <= n_; ++k) {
      blockStart_.push_back(row);
      Write(0, row, k == 0 ? "A" : k == n_ ? "B" : "A" + std::to_string(k));
      row += n_ - k + 1;
    }
    for (int j = 1; j <= n_ + 1; ++j)
      for (int i = 1; i <= n_; ++i) Write(j, i, GeneralText(a(i, j), separator_));
    for (int i = 1; i <= n_; ++i) {
      std::vector<Q> terms;
      for (int j = 1; j <= n_ + 1; ++j) terms.push_back(a(i, j));
      Commit(SumOf(terms), n_ + 2, i);
    }
  }

  // The rows of the equations that stage k works on: equation i of block k at row
  // blockStart_[k] + (i − k − 1); its divided row right after them.
  int EquationRow(int k, int i) const { return blockStart_[static_cast<std::size_t>(k)] + i - k - 1; }
  int DividedRow(int k) const { return blockStart_[static_cast<std::size_t>(k)] + n_ - k; }
  int UnknownRow(int j) const { return blockStart_[static_cast<std::size_t>(n_)] + n_ - j; }

  // S of a row: its cells from `first` to the free-term column.
  void RowSum(int first, int r, bool shortGeneral) {
    std::vector<Q> terms;
    for (int c = first; c <= n_ + 1; ++c) terms.push_back(V(c, r));
    Commit(SumOf(terms), n_ + 3, r, shortGeneral);
  }

  void Eliminate() {
    const int d0 = DividedRow(0);
    Commit(Q(1), 1, d0);
    for (int j = 2; j <= n_ + 1; ++j) Commit(Div(a(1, j), a(1, 1)), j, d0);
    Commit(Div(V(n_ + 2, 1), a(1, 1)), n_ + 2, d0);
    RowSum(1, d0, true);
    for (int k = 1; k < n_; ++k) {
      const int above = DividedRow(k - 1);
      for (int i = k + 1; i <= n_; ++i) {
        // Equation i as it stood before this step: the raw row (and its committed E) at k = 1.
        auto before = [&](int c) { return k == 1 ? (c == n_ + 2 ? V(c, i) : a(i, c)) : V(c, EquationRow(k - 1, i)); };
        const Q m = before(k);
        const int r = EquationRow(k, i);
        for (int c = k + 1; c <= n_ + 2; ++c) Commit(LessProducts(before(c), {{m, V(c, above)}}), c, r);
        RowSum(k + 1, r, false);
      }
      const int first = EquationRow(k, k + 1);
      const Q pivot = V(k + 1, first);
      for (int c = k + 1; c <= n_ + 2; ++c) Commit(Div(V(c, first), pivot), c, DividedRow(k));
      RowSum(k + 1, DividedRow(k), false);
    }
  }

  void SubstituteBack() {
    for (int j = n_; j >= 1; --j) {
      const int r = UnknownRow(j);
      const int d = DividedRow(j - 1);
      Show(V(j, d), j, r);
      std::vector<std::pair<Q, Q>> products;
      for (int t = j + 1; t <= n_; ++t) products.emplace_back(V(t, d), V(n_ + 1, UnknownRow(t)));
      Commit(LessProducts(V(n_ + 1, d), products), n_ + 1, r);
      Commit(j == n_ ? V(n_ + 2, d) : Op(V(j, d) + V(n_ + 1, r)), n_ + 2, r);
    }
  }

  void Correct() {
    const int R = n_ + 4;
    std::vector<Q> residual;
    for (int i = 1; i <= n_; ++i) {
      std::vector<Q> products;
      for (int j = 1; j <= n_; ++j) products.push_back(Op(a(i, j) * V(n_ + 1, UnknownRow(j))));
      const Q lhs = KeepAsDouble(SumOf(products));
      residual.push_back(KeepAsDouble(Op(a(i, n_ + 1) - lhs)));
    }
    for (int i = 1; i <= n_; ++i) Step(residual[static_cast<std::size_t>(i - 1)], i);
    // The free-term column's formulas once more, on the residuals and unrounded.
    Step(Div(V(R, 1), a(1, 1)), DividedRow(0));
    for (int k = 1; k < n_; ++k) {
      for (int i = k + 1; i <= n_; ++i) {
        const Q before = V(R, k == 1 ? i : EquationRow(k - 1, i));
        const Q m = k == 1 ? a(i, 1) : V(k, EquationRow(k - 1, i));
        Step(LessProducts(before, {{m, V(R, DividedRow(k - 1))}}), EquationRow(k, i));
      }
      const int first = EquationRow(k, k + 1);
      Step(Div(V(R, first), V(k + 1, first)), DividedRow(k));
    }
    for (int j = n_; j >= 1; --j) {
      const int d = DividedRow(j - 1);
      std::vector<std::pair<Q, Q>> products;
      for (int t = j + 1; t <= n_; ++t) products.emplace_back(V(t, d), V(R, UnknownRow(t)));
      Step(LessProducts(V(R, d), products), UnknownRow(j));
    }
    std::vector<std::string> lines(static_cast<std::size_t>(n_));
    for (int j = n_; j >= 1; --j) {
      const Q corrected = KeepAsDouble(Op(V(n_ + 1, UnknownRow(j)) + V(R, UnknownRow(j))));
      lines[static_cast<std::size_t>(j - 1)] = "x" + std::to_string(j) + "= " + FixedText(corrected, separator_);
    }
    out_.answerLines = std::move(lines);
  }

  OutcomeOfSize& out_;
  std::string_view separator_;
  int n_;
  std::vector<Q> m_;
  std::vector<int> blockStart_;
};

}  // namespace

OutcomeOfSize SolveOfSize(const std::vector<std::string>& fields, std::string_view separator) {
  OutcomeOfSize out;
  for (int n = 2; n <= 9; ++n)
    if (fields.size() == static_cast<std::size_t>(n * (n + 1))) out.n = n;
  const auto cells = static_cast<std::size_t>(out.Rows() * out.Columns());
  out.cells.resize(cells);
  out.kept.resize(cells);
  try {
    SolverOfSize(out, separator).Run(fields);
  } catch (const Stop& stop) {
    out.errorClass = stop.errorClass;
    out.errorMessage = stop.message;
  }
  return out;
}

}  // namespace reference
