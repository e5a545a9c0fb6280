#include "teach/marking.h"

#include <algorithm>
#include <cmath>

#include "numtext/errors.h"
#include "numtext/faults.h"
#include "numtext/number_text.h"
#include "numtext/parse.h"
#include "solver/answer_check.h"
#include "solver/exact_solution.h"
#include "teach/cell_rule.h"

namespace teach {

namespace {

using solver::CellFormula;
using solver::CellKind;
using solver::SchemeLayout;

bool IsGiven(const CellFormula& f) { return f.kind == CellKind::kGiven; }

// Half a unit of the last digit that the key's text keeps for x, for a cell the student left
// blank: fixed text keeps four decimals up to six significant digits, the short text of block
// 0's S five significant digits.
double KeyHalfUnit(double x, bool shortText) {
  const double magnitude = std::fabs(x);
  if (magnitude == 0 || !std::isfinite(magnitude)) return shortText ? 0 : 0.00005;
  const int digitsBeforePoint = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  const int lastDigit = shortText ? digitsBeforePoint - 5 : std::max(-4, digitsBeforePoint - 6);
  return 0.5 * std::pow(10.0, lastDigit);
}

// The given system's texts as fields. The program writes an element typed "0,0" as "0" (and
// "-0,0" as "-0"), which the entry would refuse as a field; typed back with a separator they give
// the same element.
std::string AsField(const std::string& text, numtext::DecimalSeparator separator) {
  if (text == "0" || text == "-0") return text + std::string(separator.Text()) + "0";
  return text;
}

// The given cell of element k (1 … n(n+1)): row i, column j of the given rows.
std::pair<int, int> ElementCell(const SchemeLayout& layout, int k) {
  return {(k - 1) % (layout.n + 1) + 1, (k - 1) / (layout.n + 1) + 1};
}

// The student's numbers beside the key's: for each cell, whether the student wrote a number
// there, its double as the solve would keep it and its exact value; the key's where the student
// left the cell blank or wrote something that is not a number.
class Numbers {
 public:
  Numbers(const StudentTable& table, const solver::SystemRun& key, numtext::DecimalSeparator separator)
      : table_(table),
        key_(key),
        readable_(table.cells.size()),
        double_(table.cells.size()),
        exact_(table.cells.size()) {
    const SchemeLayout& layout = table.layout;
    for (int r = 1; r < layout.Rows(); ++r)
      for (int c = 1; c < layout.Columns(); ++c) {
        const std::string& text = table.Cell(c, r);
        if (text.empty()) continue;
        try {
          double_[Index(c, r)] = numtext::ParseToDouble(text, separator);
          exact_[Index(c, r)] = solver::ExactFieldValue(text, separator);
          readable_[Index(c, r)] = true;
        } catch (const base::Exception&) {
          numtext::ResetFloatingPoint();
        }
      }
  }

  const SchemeLayout& Layout() const { return table_.layout; }
  bool Readable(int c, int r) const { return readable_[Index(c, r)]; }
  const std::string& KeyText(int c, int r) const { return key_.Cell(c, r); }
  const std::string& Text(int c, int r) const { return Readable(c, r) ? table_.Cell(c, r) : KeyText(c, r); }
  double Value(int c, int r) const { return Readable(c, r) ? double_[Index(c, r)] : KeyValue(c, r); }
  double KeyValue(int c, int r) const {
    const SchemeLayout& l = Layout();
    if (r >= 1 && r <= l.n && c >= 1 && c <= l.FreeColumn()) return key_.Element(l.Element(r, c));
    return key_.Kept(c, r);
  }
  // The student's exact number, or std::nullopt where they wrote none.
  const std::optional<mpq_class>& Exact(int c, int r) const { return exact_[Index(c, r)]; }

 private:
  std::size_t Index(int c, int r) const { return table_.Index(c, r); }

  const StudentTable& table_;
  const solver::SystemRun& key_;
  std::vector<char> readable_;
  std::vector<double> double_;
  std::vector<std::optional<mpq_class>> exact_;
};

// The cell worked on the student's numbers and recorded as the solve records a cell it writes:
// the operands as the student wrote them, the result and the text the solve would write for it.
// A formula that faults on them (a pivot of 0) leaves its message and no text. A given cell has
// nothing to work; its record is the key's.
solver::CellRecord StudentRecord(const CellFormula& f, const Numbers& numbers, std::span<const double> elements,
                                 std::span<const double> kept, numtext::DecimalSeparator separator) {
  const SchemeLayout& layout = numbers.Layout();
  solver::CellRecord record;
  record.formula = &f;
  if (IsGiven(f)) {
    record.text = numbers.KeyText(f.column, f.row);
    record.operands = {record.text};
    record.value = record.kept = numtext::ParseToDouble(record.text, separator);
    return record;
  }
  for (const solver::Operand& operand : f.operands) {
    if (operand.IsElement()) {
      const auto [c, r] = ElementCell(layout, operand.element);
      record.operands.push_back(numbers.Text(c, r));
    } else {
      record.operands.push_back(numbers.Text(operand.column, operand.row));
    }
  }
  if (f.column == layout.SumColumn()) record.rowE = numbers.Text(layout.ControlColumn(), f.row);
  try {
    record.value = solver::Evaluate(f, elements, kept);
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

// The exact values that the rule compares with, cell by cell in writing order. Every operand is
// the student's number where they wrote one, the key's otherwise; the residual column has two
// routes.
class ExactWork {
 public:
  ExactWork(const Numbers& numbers, const std::vector<mpq_class>& system, const solver::SystemRun& key,
            numtext::DecimalSeparator separator)
      : numbers_(numbers),
        system_(system),
        key_(key),
        separator_(separator),
        residual_(numbers.Layout().ResidualColumn()),
        unrounded_(static_cast<std::size_t>(numbers.Layout().Cells())) {}

  // The key's number for a cell the student left blank: the committed text's value, or the
  // unrounded double that the program keeps in the residual column.
  mpq_class KeyValue(int c, int r) const {
    if (c == residual_) return solver::ExactValueOf(key_.Kept(c, r));
    return solver::ExactFieldValue(numbers_.KeyText(c, r), separator_);
  }

  // The student's own number, or the key's.
  mpq_class Own(int c, int r) const {
    const std::optional<mpq_class>& exact = numbers_.Exact(c, r);
    return exact ? *exact : KeyValue(c, r);
  }

  // Element k as the student copied it into the given rows, or the task's where they did not: a
  // miscopied coefficient is the student's own number that the later cells are worked from.
  mpq_class Element(int k) const {
    const auto [c, r] = ElementCell(numbers_.Layout(), k);
    const std::optional<mpq_class>& exact = numbers_.Exact(c, r);
    return exact ? *exact : system_[static_cast<std::size_t>(k - 1)];
  }

  // The formula on the student's numbers; residual-column operands as the student wrote them
  // (by hand).
  std::optional<mpq_class> ByHand(const CellFormula& f) const {
    return ExactValue(f, [&](const solver::Operand& o) -> mpq_class {
      if (o.IsElement()) return Element(o.element);
      if (o.column == residual_ && !numbers_.Exact(o.column, o.row)) return Unrounded(o.column, o.row);
      return Own(o.column, o.row);
    });
  }

  // The residual column the program's way: its operands unrounded, worked from the student's
  // numbers.
  std::optional<mpq_class> Unrounded(const CellFormula& f) {
    const std::optional<mpq_class> value = ExactValue(f, [&](const solver::Operand& o) -> mpq_class {
      if (o.IsElement()) return Element(o.element);
      if (o.column == residual_) return Unrounded(o.column, o.row);
      return Own(o.column, o.row);
    });
    unrounded_[Index(f.column, f.row)] = value;
    return value;
  }

 private:
  std::size_t Index(int c, int r) const {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(numbers_.Layout().Columns()) +
           static_cast<std::size_t>(c);
  }
  mpq_class Unrounded(int c, int r) const {
    const std::optional<mpq_class>& value = unrounded_[Index(c, r)];
    return value ? *value : KeyValue(c, r);
  }

  const Numbers& numbers_;
  const std::vector<mpq_class>& system_;
  const solver::SystemRun& key_;
  numtext::DecimalSeparator separator_;
  int residual_;
  std::vector<std::optional<mpq_class>> unrounded_;
};

// What the rule says of one written number, given the exact values it may be a rounding of.
struct Judgement {
  bool right = false;
  bool oneUnitOff = false;
};

Judgement Judge(const std::string& text, const mpq_class& written,
                std::initializer_list<const std::optional<mpq_class>*> exacts, numtext::DecimalSeparator separator,
                bool fiveSignificant) {
  Judgement judgement;
  for (const std::optional<mpq_class>* exact : exacts) {
    if (!*exact) continue;
    const Closeness closeness = Compare(text, written, **exact, separator, fiveSignificant);
    judgement.right = judgement.right || closeness == Closeness::kRight;
    judgement.oneUnitOff = judgement.oneUnitOff || closeness == Closeness::kOneUnitOff;
  }
  return judgement;
}

// The written number is one unit of its last digit (at least the fourth decimal) away from the
// key's number: a rounding slip against the key.
bool OneUnitFrom(const std::string& text, const mpq_class& written, const mpq_class& key,
                 numtext::DecimalSeparator separator) {
  return written != key && abs(written - key) <= JudgedUnit(text, separator);
}

// The verdict by the rule, from what the written number is and what the numbers it depends on are.
Verdict VerdictFor(const Judgement& judgement, bool isKeyText, bool keyOneUnitOff, bool dependsOnCorrect) {
  // A right number that is also the key's is correct whatever came before it (1,0000 in row 9
  // after a slip, say).
  if ((judgement.right || isKeyText) && dependsOnCorrect) return Verdict::kCorrect;
  if (judgement.right && isKeyText) return Verdict::kCorrect;
  if (judgement.right) return Verdict::kCarried;
  if (isKeyText) return Verdict::kFromKey;
  if (judgement.oneUnitOff || keyOneUnitOff) return Verdict::kRounding;
  return Verdict::kWrong;
}

// A cell the later ones may rely on: correct, or not written (the key's number stands in).
bool Reliable(Verdict verdict) {
  return verdict == Verdict::kCorrect || verdict == Verdict::kMissing || verdict == Verdict::kUnreadable;
}

// The control check of every row with both E and S, block by block (see marking.h).
void CheckRows(const StudentTable& table, const Numbers& numbers, Marking& marking) {
  const SchemeLayout& l = table.layout;
  const int n = l.n;
  const int E = l.ControlColumn(), S = l.SumColumn();
  // The coarser of the digit the text shows last and the one the program's text keeps: the
  // program writes -132,784 as "-132,7840", a fourth decimal that was never computed.
  auto u = [&](int c, int r) {
    const double key = KeyHalfUnit(numbers.Value(c, r), c == S && r == l.DividedRow(0));
    if (!numbers.Readable(c, r)) return key;
    return std::max(key, HalfUnitWritten(table.Cell(c, r), marking.key.separator).get_d());
  };
  auto value = [&](int c, int r) { return numbers.Value(c, r); };
  // `carriedIn` plus the half-units of a row's own cells from `first` to the free column, then of
  // its E and S, added in that order.
  auto withOwnRoundings = [&](double carriedIn, int first, int r) {
    double sum = carriedIn;
    for (int c = first; c <= l.FreeColumn(); ++c) sum += u(c, r);
    return sum + u(E, r) + u(S, r);
  };
  // What a row hands on to row `to`, made from it: E less the sum of the row's own cells. Its S
  // is left out: a slip in S alone goes no further than its own row. Where a cell of `to` is the
  // key's number and not worked from the student's own, the row handed on the key's number in
  // that column, not the student's: a slip that the student did not carry stays in its own row.
  auto carried = [&](int r, int to) {
    auto handedOn = [&](int c) {
      const CellMark* mark = marking.Find(c, to);
      return mark != nullptr && mark->verdict == Verdict::kFromKey ? numbers.KeyValue(c, r) : value(c, r);
    };
    const CellFormula* sum = solver::FormulaOf(n, S, r);
    double cells = 0;
    for (const solver::Operand& o : sum->operands) cells += handedOn(o.column);
    const double d = handedOn(E) - cells;
    return std::isfinite(d) ? d : 0.0;
  };
  struct Step {
    int row;
    int block;
    int equation;  // 0 for the divided row
  };
  std::vector<Step> steps;
  for (int k = 0; k < n; ++k) {
    if (k > 0)
      for (int i = k + 1; i <= n; ++i) steps.push_back({l.EquationRow(k, i), k, i});
    steps.push_back({l.DividedRow(k), k, 0});
  }
  for (const Step& step : steps) {
    const int r = step.row, k = step.block;
    RowCheck check;
    check.row = r;
    if (!numbers.Readable(E, r) || !numbers.Readable(S, r)) {
      check.made = false;
      check.blank = true;
      marking.rows.push_back(check);
      continue;
    }
    check.eMinusS = *numbers.Exact(E, r) - *numbers.Exact(S, r);
    const double dr = value(E, r) - value(S, r);
    if (step.equation == 0 && k == 0) {
      // Block 0's divided row: the given row 1 over a11, its E rounded before the division.
      check.remainder = dr;
      check.bound = withOwnRoundings(u(E, 1) / std::fabs(value(1, 1)), 2, r);
    } else if (step.equation == 0) {
      // A divided row over its block's pivot: E − S of the block's first equation, divided.
      const int first = l.EquationRow(k, k + 1);
      const double pivot = value(k + 1, first);
      check.remainder = dr - carried(first, r) / pivot;
      check.bound = withOwnRoundings(u(S, first) / std::fabs(pivot), k + 2, r);
    } else {
      // An equation of block k: its row in block k − 1 less the multiplier times block k − 1's
      // divided row. A given row has no S; its E's rounding stands for what it carries.
      const int before = l.EquationRow(k - 1, step.equation);
      const int divided = l.DividedRow(k - 1);
      const double multiplier = value(k, before);
      check.remainder = (k > 1 ? dr - carried(before, r) : dr) + multiplier * carried(divided, r);
      check.bound =
          withOwnRoundings((k > 1 ? u(S, before) : u(E, before)) + std::fabs(multiplier) * u(S, divided), k + 1, r);
    }
    // A pivot of 0 (or a number too large for a double) leaves no bound to hold E − S to.
    if (!std::isfinite(check.remainder) || !std::isfinite(check.bound)) {
      check.made = false;
      check.remainder = check.bound = 0;
      marking.rows.push_back(check);
      continue;
    }
    // The terms above are computed in doubles; a relative 10^-9 covers their own rounding.
    check.flagged = !(std::fabs(check.remainder) <= check.bound * (1 + 1e-9) + 1e-12);
    if (check.flagged && !marking.firstFlaggedRow) marking.firstFlaggedRow = r;
    marking.rows.push_back(check);
  }

  // Block B worked by the control route: x̄j = E_d − Σ a_t·x̄t beside xj = F_d − Σ a_t·xt (d the
  // divided row of block j − 1, t = j+1 … n), each rounded once. Their difference less 1 is
  // then exactly E_d − F_d − 1 − Σ a_t·(x̄t − xt), which is what the divided row carries
  // (E_d less its cells 1, a_t and F_d) less Σ a_t·(x̄t − 1 − xt), plus the two roundings. A row
  // whose x̄ is written as 1 + x (the program's way) has nothing to check.
  const int F = l.FreeColumn();
  auto offByOne = [&](int r) { return value(E, r) - 1 - value(F, r); };
  for (int j = n - 1; j >= 1; --j) {
    const int r = l.UnknownRow(j);
    if (!numbers.Readable(E, r) || !numbers.Readable(F, r) || *numbers.Exact(E, r) == *numbers.Exact(F, r) + 1)
      continue;
    const int d = l.DividedRow(j - 1);
    RowCheck check;
    check.row = r;
    check.blockB = true;
    check.eMinusS = *numbers.Exact(E, r) - 1 - *numbers.Exact(F, r);
    check.remainder = offByOne(r) - carried(d, r);
    for (int t = j + 1; t <= n; ++t) check.remainder += value(t, d) * offByOne(l.UnknownRow(t));
    check.bound = u(E, r) + u(F, r);
    if (!std::isfinite(check.remainder)) continue;
    check.flagged = !(std::fabs(check.remainder) <= check.bound * (1 + 1e-9) + 1e-12);
    if (check.flagged && !marking.firstFlaggedRow) marking.firstFlaggedRow = r;
    marking.rows.push_back(check);
  }
}

}  // namespace

std::string_view VerdictName(Verdict verdict) {
  static constexpr std::string_view kNames[kVerdictCount] = {"correct", "carried",    "from_key", "rounding",
                                                             "wrong",   "unreadable", "missing"};
  return kNames[static_cast<std::size_t>(verdict)];
}

bool IsError(Verdict verdict) {
  return verdict == Verdict::kFromKey || verdict == Verdict::kRounding || verdict == Verdict::kWrong ||
         verdict == Verdict::kUnreadable;
}

std::string CellInWords(const SchemeLayout& layout, int column, int row) {
  return "строка " + std::to_string(row) + ", столбец " + layout.Heading(column);
}

const CellMark* Marking::Find(int column, int row) const {
  for (const CellMark& mark : marks)
    if (mark.column == column && mark.row == row) return &mark;
  return nullptr;
}

bool AnswerLineEarns(const AnswerMark& answer) {
  // A correct line rests on no slip: what keeps it from the exact solution is the rounding of the
  // hand route itself (four decimals in the residual column), no fault of the student's.
  return answer.verdict == Verdict::kCorrect || (answer.verdict == Verdict::kCarried && answer.nearExact);
}

MarkScore ScoreOf(const Marking& marking) {
  const MarkWeights& w = marking.weights;
  MarkScore score;
  double cells = 0;
  for (const CellMark& mark : marking.marks) {
    switch (mark.verdict) {
      case Verdict::kCorrect:
      case Verdict::kCarried:
        cells += 1;
        break;
      case Verdict::kRounding:
        cells += w.roundingShare;
        break;
      case Verdict::kFromKey:
        cells += w.fromKeyShare;
        break;
      default:
        break;
    }
  }
  if (!marking.marks.empty()) score.cells = w.cellPoints * cells / static_cast<double>(marking.marks.size());
  for (const AnswerMark& answer : marking.answers)
    if (AnswerLineEarns(answer)) score.answers += w.answerPoints / static_cast<double>(marking.answers.size());
  for (const RowCheck& row : marking.rows) score.flaggedRows += row.flagged;
  score.penalty = w.controlPenalty * score.flaggedRows;
  score.total = std::max(0, static_cast<int>(std::lround(score.cells + score.answers - score.penalty)));
  return score;
}

bool Marking::AllCorrect() const {
  if (counts[0] != static_cast<int>(marks.size())) return false;
  for (const AnswerMark& answer : answers)
    if (answer.verdict != Verdict::kCorrect) return false;
  return true;
}

namespace {

// The system to mark against, as field texts: the fields given, or the table's own given rows.
// A copy of the fields with a few numbers miscopied is this task's, its slips marked in their
// cells; one in which more than half of the written numbers differ is another system's.
// std::nullopt with `error` set when they do not fit.
std::optional<std::vector<std::string>> SystemOf(const StudentTable& table, std::span<const std::string> fields,
                                                 numtext::DecimalSeparator separator, ReadError& error) {
  const SchemeLayout& l = table.layout;
  const int n = l.n;
  const bool given = !fields.empty();
  if (given && fields.size() != static_cast<std::size_t>(l.Fields())) {
    const std::optional<int> fieldEquations = solver::EquationsForFieldCount(fields.size());
    error = {0, 0,
             "в таблице уравнений: " + std::to_string(n) + ", а " + std::to_string(fields.size()) +
                 " текстов полей системы дают " +
                 (fieldEquations ? std::to_string(*fieldEquations) : std::string("ни одного"))};
    return std::nullopt;
  }
  std::vector<std::string> system(static_cast<std::size_t>(l.Fields()));
  std::string differing;
  int differingCount = 0, written = 0;
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= l.FreeColumn(); ++c) {
      const std::size_t k = static_cast<std::size_t>(l.Element(r, c) - 1);
      const std::string& text = table.Cell(c, r);
      const auto [line, column] = table.Origin(c, r);
      if (given) {
        system[k] = fields[k];
        if (text.empty()) continue;
        ++written;
        bool same = false;
        try {
          same = solver::ExactFieldValue(text, separator) == solver::ExactFieldValue(fields[k], separator);
        } catch (const base::Exception&) {
          numtext::ResetFloatingPoint();
        }
        differingCount += !same;
        if (!same)
          differing += (differing.empty() ? "" : "; ") + CellInWords(l, c, r) + " (строка файла " +
                       std::to_string(line) + "): «" + text + "», а в системе «" + fields[k] + "»";
        continue;
      }
      if (text.empty()) {
        error = {line, column, "клетка заданной системы (" + CellInWords(l, c, r) + ") не заполнена"};
        return std::nullopt;
      }
      try {
        numtext::ParseToDouble(text, separator);
      } catch (const base::Exception&) {
        numtext::ResetFloatingPoint();
        error = {line, column, "клетка заданной системы (" + CellInWords(l, c, r) + ") «" + text + "» — не число"};
        return std::nullopt;
      }
      system[k] = AsField(text, separator);
    }
  if (2 * differingCount > written) {
    error = {0, 0, "таблица решает другую систему: " + differing};
    return std::nullopt;
  }
  return system;
}

// Everything the cells' verdicts are worked from: the student's numbers beside the key's, their
// doubles as the solve would keep them, and the exact work on them.
struct MarkingWork {
  const StudentTable& table;
  numtext::DecimalSeparator separator;
  bool given;  // the system came from fields, so the given cells are marked as a copy
  Numbers numbers;
  std::vector<double> elements;
  std::vector<double> kept;
  std::vector<mpq_class> exactSystem;
  ExactWork exact;
  std::vector<Verdict> verdicts;

  MarkingWork(const StudentTable& t, const std::vector<std::string>& system, const solver::SystemRun& key,
              numtext::DecimalSeparator s, bool fieldsGiven)
      : table(t),
        separator(s),
        given(fieldsGiven),
        numbers(t, key, s),
        elements(static_cast<std::size_t>(t.layout.Fields())),
        kept(static_cast<std::size_t>(t.layout.Cells())),
        exactSystem(ExactSystem(system, s)),
        exact(numbers, exactSystem, key, s),
        verdicts(static_cast<std::size_t>(t.layout.Cells()), Verdict::kCorrect) {
    // The student's own numbers: the elements from their given rows, the kept values from their
    // cells; the key's where they left a cell blank.
    const SchemeLayout& l = t.layout;
    for (int k = 1; k <= l.Fields(); ++k) {
      const auto [c, r] = ElementCell(l, k);
      elements[static_cast<std::size_t>(k - 1)] = numbers.Value(c, r);
    }
    for (const CellFormula& f : solver::CellFormulas(l.n))
      if (!IsGiven(f)) kept[t.Index(f.column, f.row)] = numbers.Value(f.column, f.row);
  }

  bool Reliable(int c, int r) const { return teach::Reliable(verdicts[table.Index(c, r)]); }
  bool Reliable(const solver::Operand& o) const {
    if (!o.IsElement()) return Reliable(o.column, o.row);
    const auto [c, r] = ElementCell(table.layout, o.element);
    return Reliable(c, r);
  }

 private:
  static std::vector<mpq_class> ExactSystem(const std::vector<std::string>& system, numtext::DecimalSeparator s) {
    std::vector<mpq_class> exact;
    exact.reserve(system.size());
    for (const std::string& text : system) exact.push_back(solver::ExactFieldValue(text, s));
    return exact;
  }
};

// Block B's control route for x̄j (j < n), the textbook's back substitution through column E:
// E of block j − 1's divided row less its values at t > j times x̄t, the E of row t of block B.
// Its value on the student's numbers, and whether each number it uses is reliable; std::nullopt
// for any other cell.
struct ControlRoute {
  mpq_class value;
  bool dependsOnCorrect = true;
};

std::optional<ControlRoute> BlockBControlRoute(const CellFormula& f, const MarkingWork& work) {
  const SchemeLayout& l = work.table.layout;
  const int E = l.ControlColumn();
  if (f.column != E || f.row < l.BlockStart(l.n) || f.row == l.UnknownRow(l.n)) return std::nullopt;
  const int j = l.n - (f.row - l.BlockStart(l.n));
  const int divided = l.DividedRow(j - 1);
  ControlRoute route{work.exact.Own(E, divided), work.Reliable(E, divided)};
  for (int t = j + 1; t <= l.n; ++t) {
    route.value -= work.exact.Own(t, divided) * work.exact.Own(E, l.UnknownRow(t));
    route.dependsOnCorrect = route.dependsOnCorrect && work.Reliable(t, divided) && work.Reliable(E, l.UnknownRow(t));
  }
  return route;
}

// One cell's mark by the rule (marking.h), with its record for the first error's hint.
CellMark MarkCell(const CellFormula& f, const std::optional<mpq_class>& unrounded, MarkingWork& work,
                  solver::CellRecord& record) {
  const numtext::DecimalSeparator separator = work.separator;
  CellMark mark;
  mark.column = f.column;
  mark.row = f.row;
  mark.expected = work.numbers.KeyText(f.column, f.row);
  mark.student = work.table.Cell(f.column, f.row);
  record = StudentRecord(f, work.numbers, work.elements, work.kept, separator);
  const std::optional<mpq_class> byHand = IsGiven(f) ? std::nullopt : work.exact.ByHand(f);
  const std::optional<mpq_class>& written = work.numbers.Exact(f.column, f.row);
  if (mark.student.empty()) {
    mark.verdict = Verdict::kMissing;
  } else if (!written) {
    mark.verdict = Verdict::kUnreadable;
  } else if (IsGiven(f)) {
    // A copy of the task's number: right only as that very number (a given system from the
    // table itself is never marked).
    const mpq_class& task = work.exactSystem[static_cast<std::size_t>(f.operands[0].element - 1)];
    mark.verdict = *written == task ? Verdict::kCorrect : Verdict::kWrong;
  } else {
    bool dependsOnCorrect = true;
    for (const solver::Operand& o : f.operands) dependsOnCorrect = dependsOnCorrect && work.Reliable(o);
    const bool shortText = f.kind == CellKind::kCommittedShort;
    const std::optional<ControlRoute> route = BlockBControlRoute(f, work);
    const std::optional<mpq_class> routeValue = route ? std::optional<mpq_class>(route->value) : std::nullopt;
    Judgement judgement = Judge(mark.student, *written, {&byHand, &unrounded}, separator, shortText);
    const Judgement byRoute = Judge(mark.student, *written, {&routeValue}, separator, shortText);
    const mpq_class key = solver::ExactFieldValue(mark.expected, separator);
    const bool keyOneUnitOff = OneUnitFrom(mark.student, *written, key, separator);
    if (byRoute.right && !judgement.right) {
      mark.verdict = VerdictFor(byRoute, *written == key, keyOneUnitOff, route->dependsOnCorrect);
      mark.carried =
          FixedExactText(route->value, std::max(4, PrecisionOf(mark.student, separator).decimals), separator);
      return mark;
    }
    judgement.oneUnitOff = judgement.oneUnitOff || byRoute.oneUnitOff;
    mark.verdict = VerdictFor(judgement, *written == key, keyOneUnitOff, dependsOnCorrect);
    // Right by both routes: correct when either rests on correct numbers.
    if (mark.verdict == Verdict::kCarried && byRoute.right && route->dependsOnCorrect) mark.verdict = Verdict::kCorrect;
  }
  if (byHand) {
    const int decimals =
        mark.student.empty() || !written ? 4 : std::max(4, PrecisionOf(mark.student, separator).decimals);
    mark.carried = FixedExactText(*byHand, decimals, separator);
  }
  return mark;
}

// Every cell a complete solve writes, in writing order (the given ones only when the system came
// from fields).
void MarkCells(MarkingWork& work, Marking& marking) {
  const int residual = work.table.layout.ResidualColumn();
  for (const CellFormula& f : solver::CellFormulas(work.table.layout.n)) {
    // The residual column's unrounded route runs through every one of its cells, written or not.
    std::optional<mpq_class> unrounded;
    if (f.column == residual) unrounded = work.exact.Unrounded(f);
    if (IsGiven(f) && !work.given) continue;
    solver::CellRecord record;
    CellMark mark = MarkCell(f, unrounded, work, record);
    work.verdicts[work.table.Index(f.column, f.row)] = mark.verdict;
    ++marking.counts[static_cast<std::size_t>(mark.verdict)];
    if (!marking.firstError && IsError(mark.verdict)) {
      marking.firstError = marking.marks.size();
      marking.firstErrorRecord = std::move(record);
    }
    marking.marks.push_back(std::move(mark));
  }
}

// The answer: xj from its row of block B, plus its correction, by either route.
void MarkAnswers(MarkingWork& work, Marking& marking) {
  const SchemeLayout& l = work.table.layout;
  const numtext::DecimalSeparator separator = work.separator;
  const std::vector<std::string> keyLines = marking.key.AnswerLines();
  const int free = l.FreeColumn();
  const int residual = l.ResidualColumn();
  // The task's exact solution, which an answer line must come near to earn its points. The key
  // solved the system, so its determinant is not 0.
  const std::optional<std::vector<mpq_class>> exactSolution = solver::SolveExactly(work.exactSystem, l.n);
  for (int j = 1; j <= l.n; ++j) {
    AnswerMark& answer = marking.answers.emplace_back();
    const int row = l.UnknownRow(j);
    answer.index = j;
    answer.expected = solver::AnswerNumber(keyLines[static_cast<std::size_t>(j - 1)]);
    answer.student = work.table.answers[static_cast<std::size_t>(j - 1)];
    const mpq_class x = work.exact.Own(free, row);
    const std::optional<mpq_class> byHand = x + work.exact.Own(residual, row);
    const CellFormula* correction = solver::FormulaOf(l.n, residual, row);
    const std::optional<mpq_class> unroundedCorrection = work.exact.Unrounded(*correction);
    const std::optional<mpq_class> unrounded =
        unroundedCorrection ? std::optional<mpq_class>(x + *unroundedCorrection) : std::nullopt;
    std::optional<mpq_class> written;
    if (!answer.student.empty()) {
      try {
        numtext::ParseToDouble(answer.student, separator);
        written = solver::ExactFieldValue(answer.student, separator);
      } catch (const base::Exception&) {
        numtext::ResetFloatingPoint();
      }
    }
    if (answer.student.empty()) {
      answer.verdict = Verdict::kMissing;
    } else if (!written) {
      answer.verdict = Verdict::kUnreadable;
    } else {
      const Judgement judgement = Judge(answer.student, *written, {&byHand, &unrounded}, separator, false);
      const mpq_class key = solver::ExactFieldValue(answer.expected, separator);
      const bool keyOneUnitOff = OneUnitFrom(answer.student, *written, key, separator);
      answer.verdict = VerdictFor(judgement, *written == key, keyOneUnitOff,
                                  work.Reliable(free, row) && work.Reliable(residual, row));
      answer.nearExact = *written == key;
    }
    if (exactSolution) {
      const mpq_class& exact = (*exactSolution)[static_cast<std::size_t>(j - 1)];
      answer.exact = solver::ExactDecimalText(exact, 10, separator);
      if (written) answer.nearExact = answer.nearExact || solver::WithinTolerance(*written - exact);
    }
    const int decimals = written ? std::max(4, PrecisionOf(answer.student, separator).decimals) : 4;
    answer.carried = FixedExactText(*byHand, decimals, separator);
  }
}

}  // namespace

std::optional<Marking> MarkTable(const StudentTable& table, std::span<const std::string> fields,
                                 numtext::DecimalSeparator separator, ReadError& error, const MarkWeights& weights) {
  const std::optional<std::vector<std::string>> system = SystemOf(table, fields, separator, error);
  if (!system) return std::nullopt;
  Marking marking;
  marking.layout = table.layout;
  marking.weights = weights;
  marking.key = solver::RunSystem(std::span<const std::string>(*system), separator);
  if (marking.key.outcome != solver::Outcome::kSolved) {
    error = {0, 0, "программа не может решить эту систему: " + marking.key.BoxText()};
    return std::nullopt;
  }
  marking.key.separator = separator;
  MarkingWork work(table, *system, marking.key, separator, !fields.empty());
  MarkCells(work, marking);
  MarkAnswers(work, marking);
  CheckRows(table, work.numbers, marking);
  return marking;
}

}  // namespace teach
