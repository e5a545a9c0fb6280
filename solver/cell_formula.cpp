#include "solver/cell_formula.h"

#include <stdexcept>
#include <utility>

#include "numtext/faults.h"

namespace solver {

namespace {

using numtext::Divide;
using numtext::Extended;
using numtext::StoreDouble;

// Operands: aij, bi and v(c,r).
constexpr Operand A(int i, int j) { return {static_cast<signed char>(4 * (i - 1) + j), 0, 0}; }
constexpr Operand B(int i) { return {static_cast<signed char>(4 * (i - 1) + 4), 0, 0}; }
constexpr Operand V(int column, int row) { return {0, static_cast<signed char>(column), static_cast<signed char>(row)}; }

constexpr CellFormula F(int column, int row, CellKind kind, Shape shape, std::array<Operand, kMaxOperands> operands = {}) {
  return {static_cast<signed char>(column), static_cast<signed char>(row), kind, shape, operands};
}

constexpr CellKind G = CellKind::kGiven;
constexpr CellKind C = CellKind::kCommitted;
constexpr CellKind C5 = CellKind::kCommittedShort;
constexpr CellKind W = CellKind::kShown;

using enum Shape;

constexpr std::array<CellFormula, 65> kFormulas = {{
    // The given system as general text, column by column, each top to bottom.
    F(1, 1, G, kValue, {A(1, 1)}), F(1, 2, G, kValue, {A(2, 1)}), F(1, 3, G, kValue, {A(3, 1)}),
    F(2, 1, G, kValue, {A(1, 2)}), F(2, 2, G, kValue, {A(2, 2)}), F(2, 3, G, kValue, {A(3, 2)}),
    F(3, 1, G, kValue, {A(1, 3)}), F(3, 2, G, kValue, {A(2, 3)}), F(3, 3, G, kValue, {A(3, 3)}),
    F(4, 1, G, kValue, {B(1)}), F(4, 2, G, kValue, {B(2)}), F(4, 3, G, kValue, {B(3)}),
    // Control sums E of the given rows.
    F(5, 1, C, kSum4, {A(1, 1), A(1, 2), A(1, 3), B(1)}),
    F(5, 2, C, kSum4, {A(2, 1), A(2, 2), A(2, 3), B(2)}),
    F(5, 3, C, kSum4, {A(3, 1), A(3, 2), A(3, 3), B(3)}),
    // Row 4: the first equation over the raw a11; its E divides the committed control sum.
    F(1, 4, C, kOne),
    F(2, 4, C, kQuotient, {A(1, 2), A(1, 1)}),
    F(3, 4, C, kQuotient, {A(1, 3), A(1, 1)}),
    F(4, 4, C, kQuotient, {B(1), A(1, 1)}),
    F(5, 4, C, kQuotient, {V(5, 1), A(1, 1)}),
    F(6, 4, C5, kSum4, {V(1, 4), V(2, 4), V(3, 4), V(4, 4)}),
    // Rows 5 and 6: x1 eliminated with the raw multipliers a21 and a31.
    F(2, 5, C, kDifferenceOfProduct, {A(2, 2), A(2, 1), V(2, 4)}),
    F(3, 5, C, kDifferenceOfProduct, {A(2, 3), A(2, 1), V(3, 4)}),
    F(4, 5, C, kDifferenceOfProduct, {B(2), A(2, 1), V(4, 4)}),
    F(5, 5, C, kDifferenceOfProduct, {V(5, 2), A(2, 1), V(5, 4)}),
    F(6, 5, C, kSum3, {V(2, 5), V(3, 5), V(4, 5)}),
    F(2, 6, C, kDifferenceOfProduct, {A(3, 2), A(3, 1), V(2, 4)}),
    F(3, 6, C, kDifferenceOfProduct, {A(3, 3), A(3, 1), V(3, 4)}),
    F(4, 6, C, kDifferenceOfProduct, {B(3), A(3, 1), V(4, 4)}),
    F(5, 6, C, kDifferenceOfProduct, {V(5, 3), A(3, 1), V(5, 4)}),
    F(6, 6, C, kSum3, {V(2, 6), V(3, 6), V(4, 6)}),
    // Row 7: row 5 over its committed pivot; 0/0 when the pivot's text is "0,0000".
    F(2, 7, C, kQuotient, {V(2, 5), V(2, 5)}),
    F(3, 7, C, kQuotient, {V(3, 5), V(2, 5)}),
    F(4, 7, C, kQuotient, {V(4, 5), V(2, 5)}),
    F(5, 7, C, kQuotient, {V(5, 5), V(2, 5)}),
    F(6, 7, C, kSum3, {V(2, 7), V(3, 7), V(4, 7)}),
    // Row 8: x2 eliminated from row 6; the products keep the order of the written formulas.
    F(3, 8, C, kDifferenceOfProduct, {V(3, 6), V(3, 7), V(2, 6)}),
    F(4, 8, C, kDifferenceOfProduct, {V(4, 6), V(2, 6), V(4, 7)}),
    F(5, 8, C, kDifferenceOfProduct, {V(5, 6), V(5, 7), V(2, 6)}),
    F(6, 8, C, kSum2, {V(3, 8), V(4, 8)}),
    // Row 9: row 8 over its committed pivot.
    F(3, 9, C, kQuotient, {V(3, 8), V(3, 8)}),
    F(4, 9, C, kQuotient, {V(4, 8), V(3, 8)}),
    F(5, 9, C, kQuotient, {V(5, 8), V(3, 8)}),
    F(6, 9, C, kSum2, {V(3, 9), V(4, 9)}),
    // Rows 10 to 12: x3, x2, x1 with their 1-cells (shown, holding no value) and checks.
    F(3, 10, W, kValue, {V(3, 9)}),
    F(4, 10, C, kValue, {V(4, 9)}),
    F(5, 10, C, kValue, {V(5, 9)}),
    F(2, 11, W, kValue, {V(2, 7)}),
    F(4, 11, C, kDifferenceOfProduct, {V(4, 7), V(4, 10), V(3, 7)}),
    F(5, 11, C, kSum2, {V(2, 7), V(4, 11)}),
    F(1, 12, W, kValue, {V(1, 4)}),
    F(4, 12, C, kTwoProducts, {V(4, 4), V(2, 4), V(4, 11), V(3, 4), V(4, 10)}),
    F(5, 12, C, kSum2, {V(1, 4), V(4, 12)}),
    // Column 7: residuals at the rounded x1 = v(4,12), x2 = v(4,11), x3 = v(4,10), then the same
    // elimination and back substitution on unrounded doubles.
    F(7, 1, W, kResidual, {B(1), A(1, 1), V(4, 12), A(1, 2), V(4, 11), A(1, 3), V(4, 10)}),
    F(7, 2, W, kResidual, {B(2), A(2, 1), V(4, 12), A(2, 2), V(4, 11), A(2, 3), V(4, 10)}),
    F(7, 3, W, kResidual, {B(3), A(3, 1), V(4, 12), A(3, 2), V(4, 11), A(3, 3), V(4, 10)}),
    F(7, 4, W, kQuotient, {V(7, 1), A(1, 1)}),
    F(7, 5, W, kDifferenceOfProduct, {V(7, 2), A(2, 1), V(7, 4)}),
    F(7, 6, W, kDifferenceOfProduct, {V(7, 3), A(3, 1), V(7, 4)}),
    F(7, 7, W, kQuotient, {V(7, 5), V(2, 5)}),
    F(7, 8, W, kDifferenceOfProduct, {V(7, 6), V(2, 6), V(7, 7)}),
    F(7, 9, W, kQuotient, {V(7, 8), V(3, 8)}),
    F(7, 10, W, kValue, {V(7, 9)}),
    F(7, 11, W, kDifferenceOfProduct, {V(7, 7), V(7, 10), V(3, 7)}),
    F(7, 12, W, kTwoProducts, {V(7, 4), V(2, 4), V(7, 11), V(3, 4), V(7, 10)}),
}};

// Index into kFormulas by cell, -1 where no formula writes.
constexpr std::array<signed char, kColumns * kRows> MakeCellIndex() {
  std::array<signed char, kColumns * kRows> index{};
  for (auto& i : index) i = -1;
  for (std::size_t i = 0; i < kFormulas.size(); ++i)
    index[KeptIndex(kFormulas[i].column, kFormulas[i].row)] = static_cast<signed char>(i);
  return index;
}
constexpr std::array<signed char, kColumns * kRows> kCellIndex = MakeCellIndex();

// Each entry's evaluator is compiled from the table itself: with the shape and the operands known
// at compile time, a formula costs what it would written out by hand, and the table stays the one
// place where it is stated.
template <Operand kOperand>
Extended Load(const entry::Coefficients& m, const KeptValues& kept) {
  if constexpr (kOperand.IsElement())
    return m[kOperand.element];
  else
    return kept[KeptIndex(kOperand.column, kOperand.row)];
}

template <std::size_t kIndex>
double EvaluateEntry(const entry::Coefficients& m, const KeptValues& kept) {
  static constexpr CellFormula f = kFormulas[kIndex];
  // Every operand widened exactly; the loads a shape does not use are dropped by the compiler.
  const std::array<Extended, kMaxOperands> x = {Load<f.operands[0]>(m, kept), Load<f.operands[1]>(m, kept),
                                                Load<f.operands[2]>(m, kept), Load<f.operands[3]>(m, kept),
                                                Load<f.operands[4]>(m, kept), Load<f.operands[5]>(m, kept),
                                                Load<f.operands[6]>(m, kept)};
  if constexpr (f.shape == kOne) {
    return 1.0;
  } else if constexpr (f.shape == kValue) {
    return static_cast<double>(x[0]);  // a double widened and narrowed again: the same double
  } else if constexpr (f.shape == kQuotient) {
    return StoreDouble(Divide(x[0], x[1]));
  } else if constexpr (f.shape == kDifferenceOfProduct) {
    return StoreDouble(x[0] - x[1] * x[2]);
  } else if constexpr (f.shape == kSum2) {
    return StoreDouble(x[0] + x[1]);
  } else if constexpr (f.shape == kSum3) {
    return StoreDouble((x[0] + x[1]) + x[2]);
  } else if constexpr (f.shape == kSum4) {
    return StoreDouble(((x[0] + x[1]) + x[2]) + x[3]);
  } else if constexpr (f.shape == kTwoProducts) {
    return StoreDouble((x[0] - x[1] * x[2]) - x[3] * x[4]);
  } else {
    static_assert(f.shape == kResidual);
    const double leftHandSide = StoreDouble((x[1] * x[2] + x[3] * x[4]) + x[5] * x[6]);
    return StoreDouble(x[0] - Extended(leftHandSide));
  }
}

using Evaluator = double (*)(const entry::Coefficients&, const KeptValues&);

template <std::size_t... kIndices>
constexpr std::array<Evaluator, sizeof...(kIndices)> MakeEvaluators(std::index_sequence<kIndices...>) {
  return {&EvaluateEntry<kIndices>...};
}
constexpr std::array<Evaluator, kFormulas.size()> kEvaluators = MakeEvaluators(std::make_index_sequence<kFormulas.size()>());

}  // namespace

int OperandCount(Shape shape) {
  switch (shape) {
    case kOne:
      return 0;
    case kValue:
      return 1;
    case kQuotient:
    case kSum2:
      return 2;
    case kDifferenceOfProduct:
    case kSum3:
      return 3;
    case kSum4:
      return 4;
    case kTwoProducts:
      return 5;
    case kResidual:
      return 7;
  }
  return 0;
}

std::span<const CellFormula> CellFormulas() { return kFormulas; }

const CellFormula* FormulaOf(int column, int row) {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return nullptr;
  const int i = kCellIndex[KeptIndex(column, row)];
  return i < 0 ? nullptr : &kFormulas[static_cast<std::size_t>(i)];
}

double Evaluate(const CellFormula& f, const entry::Coefficients& m, const KeptValues& kept) {
  // The entry is found by its cell, so that a copy of it evaluates the same.
  const CellFormula* entry = FormulaOf(f.column, f.row);
  if (entry == nullptr) throw std::invalid_argument("Evaluate: no formula writes this cell");
  return kEvaluators[static_cast<std::size_t>(entry - kFormulas.data())](m, kept);
}

std::string OperandName(const Operand& operand) {
  std::string name;
  if (!operand.IsElement()) {
    name = "v(";
    name += std::to_string(operand.column);
    name += ',';
    name += std::to_string(operand.row);
    name += ')';
    return name;
  }
  const int equation = (operand.element - 1) / 4 + 1;
  const int place = (operand.element - 1) % 4 + 1;
  name = place == 4 ? 'b' : 'a';
  name += static_cast<char>('0' + equation);
  if (place != 4) name += static_cast<char>('0' + place);
  return name;
}

std::string FormulaText(const CellFormula& f) {
  const int count = OperandCount(f.shape);
  std::array<std::string, kMaxOperands> names;
  for (int i = 0; i < count; ++i) names[static_cast<std::size_t>(i)] = OperandName(f.operands[static_cast<std::size_t>(i)]);
  return FormulaText(f, std::span<const std::string>(names.data(), static_cast<std::size_t>(count)));
}

std::string FormulaText(const CellFormula& f, std::span<const std::string> names) {
  static constexpr std::string_view kMinus = " \u2212 ";
  static constexpr std::string_view kTimes = "\u00b7";
  // A negative number after the first place reads better in parentheses: "1,0000 + (-1,8860)".
  std::array<std::string, kMaxOperands> n;
  for (std::size_t i = 0; i < n.size() && i < names.size(); ++i)
    n[i] = i > 0 && !names[i].empty() && names[i].front() == '-' ? "(" + names[i] + ")" : names[i];
  auto join = [](std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (std::string_view piece : pieces) out += piece;
    return out;
  };
  switch (f.shape) {
    case kOne:
      return "1";
    case kValue:
      return n[0];
    case kQuotient:
      return join({n[0], " / ", n[1]});
    case kDifferenceOfProduct:
      return join({n[0], kMinus, n[1], kTimes, n[2]});
    case kSum2:
      return join({n[0], " + ", n[1]});
    case kSum3:
      return join({"(", n[0], " + ", n[1], ") + ", n[2]});
    case kSum4:
      return join({"((", n[0], " + ", n[1], ") + ", n[2], ") + ", n[3]});
    case kTwoProducts:
      return join({"(", n[0], kMinus, n[1], kTimes, n[2], ")", kMinus, n[3], kTimes, n[4]});
    case kResidual:
      return join({n[0], kMinus, "((", n[1], kTimes, n[2], " + ", n[3], kTimes, n[4], ") + ", n[5], kTimes, n[6], ")"});
  }
  return {};
}

}  // namespace solver
