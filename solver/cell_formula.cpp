#include "solver/cell_formula.h"

#include <array>
#include <utility>
#include <vector>

#include "numtext/faults.h"

namespace solver {

namespace {

using numtext::Divide;
using numtext::Extended;
using numtext::StoreDouble;

constexpr CellKind G = CellKind::kGiven;
constexpr CellKind C = CellKind::kCommitted;
constexpr CellKind C5 = CellKind::kCommittedShort;
constexpr CellKind W = CellKind::kShown;

using enum Shape;

Operand Element(int k) { return {static_cast<signed char>(k), 0, 0}; }
Operand V(int column, int row) { return {0, static_cast<signed char>(column), static_cast<signed char>(row)}; }

// The cells of the three-equation table whose product is written the other way round,
// "v(3,6) − v(3,7)·v(2,6)" where the rule gives "v(3,6) − v(2,6)·v(3,7)": the same value, since a
// product is rounded once whatever its order, but the names stay as the table has always read.
constexpr std::array<std::pair<int, int>, 4> kThreeEquationProductsTurned = {{{3, 8}, {5, 8}, {4, 11}, {7, 11}}};

// The formula's arithmetic, with `x(i)` giving operand i widened: every operation in Extended, left
// to right, the result stored as a double once.
template <class Widened>
double EvaluateLoop(const CellFormula& f, const Widened& x) {
  const std::size_t count = f.operands.size();
  switch (f.shape) {
    case kOne:
      return 1.0;
    case kValue:
      return static_cast<double>(x(0));  // a double widened and narrowed again: the same double
    case kQuotient:
      return StoreDouble(Divide(x(0), x(1)));
    case kSum: {
      Extended sum = x(0);
      for (std::size_t i = 1; i < count; ++i) sum = sum + x(i);
      return StoreDouble(sum);
    }
    case kDifferenceOfProducts: {
      Extended difference = x(0);
      for (std::size_t i = 1; i + 1 < count; i += 2) difference = difference - x(i) * x(i + 1);
      return StoreDouble(difference);
    }
    case kResidual: {
      Extended sum = x(1) * x(2);
      for (std::size_t i = 3; i + 1 < count; i += 2) sum = sum + x(i) * x(i + 1);
      const double leftHandSide = StoreDouble(sum);
      return StoreDouble(x(0) - Extended(leftHandSide));
    }
  }
  return 0;
}

// Evaluate's arithmetic for a shape with kCount operands known when compiled, on the joined
// values: the same operations in the same order, with no loop and no choice of array per operand.
template <Shape kShape, std::size_t kCount>
double EvaluateFixed(const CellFormula& f, const double* values) {
  const Operand* o = f.operands.begin();
  const auto x = [o, values](std::size_t i) -> Extended { return values[o[i].joined]; };
  // Pairs after the first operand: products q·r of a difference or a residual.
  constexpr std::size_t kPairs = kCount >= 1 ? (kCount - 1) / 2 : 0;
  constexpr bool kPaired = kCount >= 3 && kCount % 2 == 1;
  if constexpr (kShape == kOne) {
    return 1.0;
  } else if constexpr (kShape == kValue && kCount == 1) {
    return values[o[0].joined];
  } else if constexpr (kShape == kQuotient && kCount == 2) {
    return StoreDouble(Divide(x(0), x(1)));
  } else if constexpr (kShape == kSum && kCount >= 1) {
    return [&]<std::size_t... kI>(std::index_sequence<kI...>) {
      Extended sum = x(0);
      ((sum = sum + x(kI + 1)), ...);
      return StoreDouble(sum);
    }
    (std::make_index_sequence<kCount - 1>());
  } else if constexpr (kShape == kDifferenceOfProducts && kPaired) {
    return [&]<std::size_t... kI>(std::index_sequence<kI...>) {
      Extended difference = x(0);
      ((difference = difference - x(2 * kI + 1) * x(2 * kI + 2)), ...);
      return StoreDouble(difference);
    }
    (std::make_index_sequence<kPairs>());
  } else if constexpr (kShape == kResidual && kPaired) {
    return [&]<std::size_t... kI>(std::index_sequence<kI...>) {
      Extended sum = x(1) * x(2);
      ((sum = sum + x(2 * kI + 3) * x(2 * kI + 4)), ...);
      const double leftHandSide = StoreDouble(sum);
      return StoreDouble(x(0) - Extended(leftHandSide));
    }
    (std::make_index_sequence<kPairs - 1>());
  } else {
    return EvaluateLoop(f, x);  // no list makes such an entry
  }
}

template <Shape kShape, std::size_t... kCounts>
constexpr std::array<JoinedEvaluator, sizeof...(kCounts)> FixedEvaluators(std::index_sequence<kCounts...>) {
  return {&EvaluateFixed<kShape, kCounts>...};
}

JoinedEvaluator JoinedEvaluatorFor(Shape shape, std::size_t count) {
  using Counts = std::make_index_sequence<kMaxOperands + 1>;
  static constexpr std::array<std::array<JoinedEvaluator, kMaxOperands + 1>, 6> kEvaluators = {
      FixedEvaluators<kOne>(Counts()),
      FixedEvaluators<kValue>(Counts()),
      FixedEvaluators<kQuotient>(Counts()),
      FixedEvaluators<kSum>(Counts()),
      FixedEvaluators<kDifferenceOfProducts>(Counts()),
      FixedEvaluators<kResidual>(Counts()),
  };
  return kEvaluators.at(static_cast<std::size_t>(shape)).at(count);
}

class Builder {
 public:
  explicit Builder(int n) : l_{n} {}

  std::vector<CellFormula> Build() {
    const int n = l_.n;
    // 1. The given system, column by column, each top to bottom.
    for (int j = 1; j <= n + 1; ++j)
      for (int i = 1; i <= n; ++i) Add(j, i, G, kValue, {A(i, j)});
    // 2. Control sums of the given rows.
    for (int i = 1; i <= n; ++i) {
      Operands terms;
      for (int j = 1; j <= n + 1; ++j) terms.push_back(A(i, j));
      Add(E(), i, C, kSum, terms);
    }
    // 3. Block 0's divided row: the raw elements over the raw a11, the committed E over a11.
    const int d0 = l_.DividedRow(0);
    Add(1, d0, C, kOne, {});
    for (int j = 2; j <= n + 1; ++j) Add(j, d0, C, kQuotient, {A(1, j), A(1, 1)});
    Add(E(), d0, C, kQuotient, {V(E(), 1), A(1, 1)});
    AddRowSum(1, d0, C5);
    // 4. Blocks 1 … n−1.
    for (int k = 1; k < n; ++k) {
      for (int i = k + 1; i <= n; ++i) {
        const int row = l_.EquationRow(k, i);
        for (int j = k + 1; j <= E(); ++j)
          Add(j, row, C, kDifferenceOfProducts, {Before(k, i, j), Multiplier(k, i), V(j, l_.DividedRow(k - 1))});
        AddRowSum(k + 1, row, C);
      }
      const int first = l_.EquationRow(k, k + 1);
      const int divided = l_.DividedRow(k);
      for (int j = k + 1; j <= E(); ++j) Add(j, divided, C, kQuotient, {V(j, first), V(k + 1, first)});
      AddRowSum(k + 1, divided, C);
    }
    // 5. Block B, xn first.
    for (int j = n; j >= 1; --j) {
      const int row = l_.UnknownRow(j);
      const int divided = l_.DividedRow(j - 1);
      Add(j, row, W, kValue, {V(j, divided)});
      if (j == n) {
        Add(Free(), row, C, kValue, {V(Free(), divided)});
        Add(E(), row, C, kValue, {V(E(), divided)});
      } else {
        Operands operands = {V(Free(), divided)};
        for (int t = j + 1; t <= n; ++t) {
          operands.push_back(V(t, divided));
          operands.push_back(V(Free(), l_.UnknownRow(t)));
        }
        Add(Free(), row, C, kDifferenceOfProducts, operands);
        Add(E(), row, C, kSum, {V(j, divided), V(Free(), row)});
      }
    }
    // 6. The residuals at the rounded unknowns, then the free-term formulas on them, row by row.
    const int r = l_.ResidualColumn();
    for (int i = 1; i <= n; ++i) {
      Operands operands = {A(i, n + 1)};
      for (int j = 1; j <= n; ++j) {
        operands.push_back(A(i, j));
        operands.push_back(V(Free(), l_.UnknownRow(j)));
      }
      Add(r, i, W, kResidual, operands);
    }
    Add(r, d0, W, kQuotient, {V(r, 1), A(1, 1)});
    for (int k = 1; k < n; ++k) {
      for (int i = k + 1; i <= n; ++i) {
        const int before = k == 1 ? i : l_.EquationRow(k - 1, i);
        Add(r, l_.EquationRow(k, i), W, kDifferenceOfProducts,
            {V(r, before), Multiplier(k, i), V(r, l_.DividedRow(k - 1))});
      }
      const int first = l_.EquationRow(k, k + 1);
      Add(r, l_.DividedRow(k), W, kQuotient, {V(r, first), V(k + 1, first)});
    }
    for (int j = n; j >= 1; --j) {
      const int divided = l_.DividedRow(j - 1);
      if (j == n) {
        Add(r, l_.UnknownRow(j), W, kValue, {V(r, divided)});
        continue;
      }
      Operands operands = {V(r, divided)};
      for (int t = j + 1; t <= n; ++t) {
        operands.push_back(V(t, divided));
        operands.push_back(V(r, l_.UnknownRow(t)));
      }
      Add(r, l_.UnknownRow(j), W, kDifferenceOfProducts, operands);
    }
    if (n == 3) {
      for (CellFormula& f : formulas_)
        for (const auto& [column, row] : kThreeEquationProductsTurned)
          if (f.column == column && f.row == row) std::swap(f.operands[1], f.operands[2]);
    }
    return std::move(formulas_);
  }

 private:
  int Free() const { return l_.FreeColumn(); }
  int E() const { return l_.ControlColumn(); }
  Operand A(int i, int j) const { return Element(l_.Element(i, j)); }

  // Equation i's value in column j before elimination step k: the raw element (or the committed
  // E of the given row) for k = 1, the committed cell of block k−1 after that.
  Operand Before(int k, int i, int j) const {
    if (k > 1) return V(j, l_.EquationRow(k - 1, i));
    return j == E() ? V(E(), i) : A(i, j);
  }
  // The multiplier of step k for equation i: its value in column k before the step.
  Operand Multiplier(int k, int i) const { return Before(k, i, k); }

  void Add(int column, int row, CellKind kind, Shape shape, const Operands& operands) {
    CellFormula& f = formulas_.emplace_back(CellFormula{column, row, kind, shape, operands});
    for (std::size_t i = 0; i < f.operands.size(); ++i) {
      Operand& o = f.operands[i];
      o.place = static_cast<unsigned short>(o.IsElement() ? o.element - 1 : o.row * l_.Columns() + o.column);
      o.joined = static_cast<unsigned short>(o.IsElement() ? l_.Cells() + o.place : o.place);
    }
    f.evaluateJoined = JoinedEvaluatorFor(shape, f.operands.size());
  }
  // S: the row's cells from `first` to the free-term column, added left to right.
  void AddRowSum(int first, int row, CellKind kind) {
    Operands terms;
    for (int j = first; j <= Free(); ++j) terms.push_back(V(j, row));
    Add(l_.SumColumn(), row, kind, kSum, terms);
  }

  SchemeLayout l_;
  std::vector<CellFormula> formulas_;
};

// Each size's list, and for each cell (at row · columns + column) its entry's index or -1.
struct FormulaList {
  std::vector<CellFormula> formulas;
  std::vector<int> byCell;
};
using FormulaLists = std::array<FormulaList, kMaxEquations + 1>;

FormulaLists MakeFormulaLists() {
  FormulaLists lists;
  for (int n = kMinEquations; n <= kMaxEquations; ++n) {
    FormulaList& list = lists[static_cast<std::size_t>(n)];
    const SchemeLayout layout{n};
    list.formulas = Builder(n).Build();
    list.byCell.assign(static_cast<std::size_t>(layout.Cells()), -1);
    for (std::size_t i = 0; i < list.formulas.size(); ++i)
      list.byCell[static_cast<std::size_t>(list.formulas[i].row * layout.Columns() + list.formulas[i].column)] =
          static_cast<int>(i);
  }
  return lists;
}

const FormulaList& ListOf(int n) {
  static const FormulaLists lists = MakeFormulaLists();  // thread-safe: batch threads share it
  return lists.at(static_cast<std::size_t>(n));
}

}  // namespace

std::span<const CellFormula> CellFormulas(int n) { return ListOf(n).formulas; }

const CellFormula* FormulaOf(int n, int column, int row) {
  if (n < kMinEquations || n > kMaxEquations) return nullptr;
  const SchemeLayout layout{n};
  if (column < 0 || column >= layout.Columns() || row < 0 || row >= layout.Rows()) return nullptr;
  const FormulaList& list = ListOf(n);
  const int i = list.byCell[static_cast<std::size_t>(row * layout.Columns() + column)];
  return i < 0 ? nullptr : &list.formulas[static_cast<std::size_t>(i)];
}

double Evaluate(const CellFormula& f, std::span<const double> elements, std::span<const double> kept) {
  const Operand* o = f.operands.begin();
  const double* e = elements.data();
  const double* k = kept.data();
  return EvaluateLoop(f, [&](std::size_t i) -> Extended { return o[i].IsElement() ? e[o[i].place] : k[o[i].place]; });
}

std::string OperandName(const Operand& operand, const SchemeLayout& layout) {
  if (!operand.IsElement()) return "v(" + std::to_string(operand.column) + "," + std::to_string(operand.row) + ")";
  const int equation = (operand.element - 1) / (layout.n + 1) + 1;
  const int place = (operand.element - 1) % (layout.n + 1) + 1;
  if (place == layout.n + 1) return "b" + std::to_string(equation);
  return "a" + std::to_string(equation) + std::to_string(place);
}

std::string FormulaText(const CellFormula& f, const SchemeLayout& layout) {
  std::vector<std::string> names;
  names.reserve(f.operands.size());
  for (const Operand& operand : f.operands) names.push_back(OperandName(operand, layout));
  return FormulaText(f, names);
}

std::string FormulaText(const CellFormula& f, std::span<const std::string> names) {
  static constexpr std::string_view kMinus = " \u2212 ";
  static constexpr std::string_view kTimes = "\u00b7";
  // A negative number after the first place reads better in parentheses: "1,0000 + (-1,8860)".
  std::vector<std::string> n(names.begin(), names.end());
  for (std::size_t i = 1; i < n.size(); ++i)
    if (!n[i].empty() && n[i].front() == '-') n[i] = "(" + n[i] + ")";
  auto product = [&n](std::size_t i) { return n[i] + std::string(kTimes) + n[i + 1]; };
  switch (f.shape) {
    case kOne:
      return "1";
    case kValue:
      return n[0];
    case kQuotient:
      return n[0] + " / " + n[1];
    case kSum: {
      std::string text = n[0];
      for (std::size_t i = 1; i < n.size(); ++i) text = (i > 1 ? "(" + text + ")" : text) + " + " + n[i];
      return text;
    }
    case kDifferenceOfProducts: {
      std::string text = n[0];
      for (std::size_t i = 1; i + 1 < n.size(); i += 2)
        text = (i > 1 ? "(" + text + ")" : text) + std::string(kMinus) + product(i);
      return text;
    }
    case kResidual: {
      std::string sum = product(1);
      for (std::size_t i = 3; i + 1 < n.size(); i += 2) sum = (i > 3 ? "(" + sum + ")" : sum) + " + " + product(i);
      return n[0] + std::string(kMinus) + "(" + sum + ")";
    }
  }
  return {};
}

}  // namespace solver
