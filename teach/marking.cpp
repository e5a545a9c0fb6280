#include "teach/marking.h"

#include <cmath>

#include "numtext/errors.h"
#include "numtext/faults.h"
#include "numtext/number_text.h"
#include "numtext/parse.h"
#include "solver/cell_formula.h"
#include "solver/exact_solution.h"

namespace teach {

namespace {

using solver::CellFormula;
using solver::CellKind;

// One unit in the fourth decimal.
const mpq_class kOneUnit{1, 10000};

bool IsGiven(const CellFormula& f) { return f.kind == CellKind::kGiven; }

std::string CellName(int column, int row) { return "(" + std::to_string(column) + "," + std::to_string(row) + ")"; }

// Half a unit of the last digit that the cell's text keeps for x: fixed text keeps four
// decimals up to six significant digits, the short text of (6,4) five significant digits.
double HalfUnit(double x, bool shortText) {
  const double magnitude = std::fabs(x);
  if (magnitude == 0) return shortText ? 0 : 0.00005;
  const int digitsBeforePoint = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  const int lastDigit = shortText ? digitsBeforePoint - 5 : std::max(-4, digitsBeforePoint - 6);
  return 0.5 * std::pow(10.0, lastDigit);
}

// The student's numbers beside the key's: each cell's double as the solve would keep it, the
// student's where written, the key's where blank.
class Numbers {
 public:
  Numbers(const StudentTable& table, const report::SystemRun& key, numtext::DecimalSeparator separator)
      : table_(table), key_(key), separator_(separator) {}

  bool Written(int c, int r) const { return !table_.cells.Cell(c, r).empty(); }
  const std::string& KeyText(int c, int r) const { return key_.calculation.Table().Cell(c, r); }
  const std::string& Text(int c, int r) const { return Written(c, r) ? table_.cells.Cell(c, r) : KeyText(c, r); }
  double Value(int c, int r) const {
    if (Written(c, r)) return numtext::ParseToDouble(table_.cells.Cell(c, r), separator_);
    if (r >= 1 && r <= 3 && c >= 1 && c <= 4) return key_.calculation.Coefficients()[4 * (r - 1) + c];
    return key_.calculation.Kept(c, r);
  }

 private:
  const StudentTable& table_;
  const report::SystemRun& key_;
  numtext::DecimalSeparator separator_;
};

// The cell worked on the student's numbers and recorded as the solve records a cell it writes:
// the operands as the student wrote them, the result and the text the solve would write for it.
// A formula that faults on them (a pivot of 0) leaves its message and no text. A given cell has
// nothing to work; its record is the key's.
solver::CellRecord StudentRecord(const CellFormula& f, const Numbers& numbers, const entry::Coefficients& matrix,
                                 const solver::KeptValues& kept, numtext::DecimalSeparator separator) {
  solver::CellRecord record;
  record.formula = &f;
  if (IsGiven(f)) {
    record.text = numbers.KeyText(f.column, f.row);
    record.operands = {record.text};
    record.value = record.kept = numtext::ParseToDouble(record.text, separator);
    return record;
  }
  for (int i = 0; i < solver::OperandCount(f.shape); ++i) {
    const solver::Operand& operand = f.operands[static_cast<std::size_t>(i)];
    const int k = operand.element;
    record.operands.push_back(operand.IsElement() ? numbers.Text((k - 1) % 4 + 1, (k - 1) / 4 + 1)
                                                  : numbers.Text(operand.column, operand.row));
  }
  if (f.column == 6) record.rowE = numbers.Text(5, f.row);
  try {
    record.value = solver::Evaluate(f, matrix, kept);
  } catch (const base::Exception& error) {
    numtext::ResetFloatingPoint();
    record.fault = error.Message();
    return record;
  }
  record.text = f.kind == CellKind::kCommittedShort ? numtext::ShortGeneralText(record.value, separator)
                                                    : numtext::FixedText(record.value, separator);
  record.kept = f.Committed() ? numtext::ParseToDouble(record.text, separator) : record.value;
  return record;
}

void CheckRows(const StudentTable& table, const Numbers& numbers, numtext::DecimalSeparator separator,
               Marking& marking) {
  std::array<std::optional<double>, solver::kRows> d;  // E − S of rows 4 to 9
  auto u = [&](int c, int r) { return HalfUnit(numbers.Value(c, r), c == 6 && r == 4); };
  auto value = [&](int c, int r) { return numbers.Value(c, r); };
  auto carried = [&](int r) { return d[static_cast<std::size_t>(r)].value_or(0.0); };
  for (int r = 4; r <= 9; ++r) {
    if (table.cells.Cell(5, r).empty() || table.cells.Cell(6, r).empty()) continue;
    RowCheck check;
    check.row = r;
    check.eMinusS = solver::ExactFieldValue(table.cells.Cell(5, r), separator) -
                    solver::ExactFieldValue(table.cells.Cell(6, r), separator);
    const double dr = value(5, r) - value(6, r);
    d[static_cast<std::size_t>(r)] = dr;
    const double a11 = value(1, 1), a21 = value(1, 2), a31 = value(1, 3);
    switch (r) {
      case 4:
        check.remainder = dr;
        check.bound = u(5, 1) / std::fabs(a11) + u(2, 4) + u(3, 4) + u(4, 4) + u(5, 4) + u(6, 4);
        break;
      case 5:
      case 6: {
        const double multiplier = r == 5 ? a21 : a31;
        check.remainder = dr + multiplier * carried(4);
        check.bound = u(5, r - 3) + std::fabs(multiplier) * u(6, 4) + u(2, r) + u(3, r) + u(4, r) + u(5, r) + u(6, r);
        break;
      }
      case 7: {
        const double p = value(2, 5);
        check.remainder = dr - carried(5) / p;
        check.bound = u(6, 5) / std::fabs(p) + u(3, 7) + u(4, 7) + u(5, 7) + u(6, 7);
        break;
      }
      case 8: {
        const double q = value(2, 6);
        check.remainder = dr - carried(6) + q * carried(7);
        check.bound = u(6, 6) + std::fabs(q) * u(6, 7) + u(3, 8) + u(4, 8) + u(5, 8) + u(6, 8);
        break;
      }
      case 9: {
        const double s = value(3, 8);
        check.remainder = dr - carried(8) / s;
        check.bound = u(6, 8) / std::fabs(s) + u(4, 9) + u(5, 9) + u(6, 9);
        break;
      }
    }
    // The terms above are computed in doubles; a relative 10^-9 covers their own rounding.
    check.flagged = !(std::fabs(check.remainder) <= check.bound * (1 + 1e-9) + 1e-12);
    marking.rows.push_back(check);
  }
}

}  // namespace

std::string_view VerdictName(Verdict verdict) {
  static constexpr std::string_view kNames[kVerdictCount] = {"correct", "carried", "rounding", "wrong", "missing"};
  return kNames[static_cast<std::size_t>(verdict)];
}

const CellMark* Marking::Find(int column, int row) const {
  for (const CellMark& mark : marks)
    if (mark.column == column && mark.row == row) return &mark;
  return nullptr;
}

std::optional<Marking> MarkTable(const StudentTable& table, const std::optional<entry::FieldTexts>& fields,
                                 numtext::DecimalSeparator separator, ReadError& error) {
  // Every number the solve would write must read as a number.
  for (const CellFormula& f : solver::CellFormulas()) {
    const std::string& text = table.cells.Cell(f.column, f.row);
    if (text.empty()) continue;
    try {
      numtext::ParseToDouble(text, separator);
    } catch (const base::Exception&) {
      numtext::ResetFloatingPoint();
      const auto [line, column] = table.Origin(f.column, f.row);
      error = {line, column, "cell " + CellName(f.column, f.row) + " '" + text + "' is not a number"};
      return std::nullopt;
    }
  }

  entry::FieldTexts system;
  if (fields) {
    system = *fields;
  } else {
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 4; ++c) {
        const std::string& text = table.cells.Cell(c, r);
        if (text.empty()) {
          const auto [line, column] = table.Origin(c, r);
          error = {line, column, "cell " + CellName(c, r) + " of the given system is blank"};
          return std::nullopt;
        }
        system[static_cast<std::size_t>(4 * (r - 1) + c - 1)] = text;
      }
  }

  Marking marking;
  marking.key = report::RunSystem(system, separator);
  if (marking.key.outcome != report::Outcome::kSolved) {
    error = {0, 0, "the program cannot solve this system: " + marking.key.BoxText()};
    return std::nullopt;
  }

  // The student's own numbers: the matrix from their rows 1 to 3, the kept values from their
  // cells; the key's where they left a cell blank.
  const Numbers numbers(table, marking.key, separator);
  entry::Coefficients matrix;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c) matrix[4 * (r - 1) + c] = numbers.Value(c, r);
  solver::KeptValues kept{};
  for (const CellFormula& f : solver::CellFormulas())
    if (!IsGiven(f)) kept[solver::KeptIndex(f.column, f.row)] = numbers.Value(f.column, f.row);

  for (const CellFormula& f : solver::CellFormulas()) {
    if (IsGiven(f) && !fields) continue;
    CellMark mark;
    mark.column = f.column;
    mark.row = f.row;
    mark.expected = marking.key.calculation.Table().Cell(f.column, f.row);
    mark.student = table.cells.Cell(f.column, f.row);
    solver::CellRecord record = StudentRecord(f, numbers, matrix, kept, separator);
    if (!IsGiven(f) && !record.Faulted()) mark.carried = record.text;
    if (mark.student.empty()) {
      mark.verdict = Verdict::kMissing;
    } else {
      const mpq_class student = solver::ExactFieldValue(mark.student, separator);
      const mpq_class expected = solver::ExactFieldValue(mark.expected, separator);
      const std::optional<mpq_class> carried =
          mark.carried.empty() ? std::nullopt : std::optional(solver::ExactFieldValue(mark.carried, separator));
      if (student == expected)
        mark.verdict = Verdict::kCorrect;
      else if (carried && student == *carried)
        mark.verdict = Verdict::kCarried;
      else if (!IsGiven(f) && (abs(student - expected) == kOneUnit || (carried && abs(student - *carried) == kOneUnit)))
        mark.verdict = Verdict::kRounding;
      else
        mark.verdict = Verdict::kWrong;
    }
    ++marking.counts[static_cast<std::size_t>(mark.verdict)];
    if (!marking.firstError && (mark.verdict == Verdict::kWrong || mark.verdict == Verdict::kRounding)) {
      marking.firstError = marking.marks.size();
      marking.firstErrorRecord = std::move(record);
    }
    marking.marks.push_back(std::move(mark));
  }
  CheckRows(table, numbers, separator, marking);
  return marking;
}

}  // namespace teach
