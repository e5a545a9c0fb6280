#include "teach/marking.h"

#include <cmath>

#include "numtext/errors.h"
#include "numtext/faults.h"
#include "numtext/number_text.h"
#include "numtext/parse.h"
#include "solver/cell_formula.h"
#include "solver/exact_solution.h"
#include "teach/cell_rule.h"

namespace teach {

namespace {

using solver::CellFormula;
using solver::CellKind;

bool IsGiven(const CellFormula& f) { return f.kind == CellKind::kGiven; }

// Half a unit of the last digit that the key's text keeps for x, for a cell the student left
// blank: fixed text keeps four decimals up to six significant digits, the short text of (6,4)
// five significant digits.
double KeyHalfUnit(double x, bool shortText) {
  const double magnitude = std::fabs(x);
  if (magnitude == 0 || !std::isfinite(magnitude)) return shortText ? 0 : 0.00005;
  const int digitsBeforePoint = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  const int lastDigit = shortText ? digitsBeforePoint - 5 : std::max(-4, digitsBeforePoint - 6);
  return 0.5 * std::pow(10.0, lastDigit);
}

// The number after "x1= " in an answer line.
std::string AnswerNumber(const std::string& line) {
  const std::size_t blank = line.find(' ');
  return blank == std::string::npos ? line : line.substr(blank + 1);
}

// The given system's texts as fields. The program writes an element typed "0,0" as "0" (and
// "-0,0" as "-0"), which the entry would refuse as a field; typed back with a separator they give
// the same element.
std::string AsField(const std::string& text, numtext::DecimalSeparator separator) {
  if (text == "0" || text == "-0") return text + std::string(separator.Text()) + "0";
  return text;
}

// The student's numbers beside the key's: for each cell, whether the student wrote a number
// there, its double as the solve would keep it and its exact value; the key's where the student
// left the cell blank or wrote something that is not a number.
class Numbers {
 public:
  Numbers(const StudentTable& table, const report::SystemRun& key, numtext::DecimalSeparator separator)
      : table_(table), key_(key), separator_(separator) {
    for (int r = 1; r < solver::kRows; ++r)
      for (int c = 1; c < solver::kColumns; ++c) {
        const std::string& text = table.cells.Cell(c, r);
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

  bool Written(int c, int r) const { return !table_.cells.Cell(c, r).empty(); }
  bool Readable(int c, int r) const { return readable_[Index(c, r)]; }
  const std::string& KeyText(int c, int r) const { return key_.calculation.Table().Cell(c, r); }
  const std::string& Text(int c, int r) const { return Readable(c, r) ? table_.cells.Cell(c, r) : KeyText(c, r); }
  double Value(int c, int r) const {
    if (Readable(c, r)) return double_[Index(c, r)];
    if (r >= 1 && r <= 3 && c >= 1 && c <= 4) return key_.calculation.Coefficients()[4 * (r - 1) + c];
    return key_.calculation.Kept(c, r);
  }
  // The student's exact number, or std::nullopt where they wrote none.
  const std::optional<mpq_class>& Exact(int c, int r) const { return exact_[Index(c, r)]; }

 private:
  static std::size_t Index(int c, int r) { return solver::KeptIndex(c, r); }

  const StudentTable& table_;
  const report::SystemRun& key_;
  numtext::DecimalSeparator separator_;
  std::array<bool, solver::kColumns * solver::kRows> readable_{};
  std::array<double, solver::kColumns * solver::kRows> double_{};
  std::array<std::optional<mpq_class>, solver::kColumns * solver::kRows> exact_;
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

// The exact values that the rule compares with, cell by cell in writing order. Every operand is
// the student's number where they wrote one, the key's otherwise; column 7 has two routes.
class ExactWork {
 public:
  ExactWork(const Numbers& numbers, const solver::ExactMatrix& system, const report::SystemRun& key,
            numtext::DecimalSeparator separator)
      : numbers_(numbers), system_(system), key_(key), separator_(separator) {}

  // The key's number for a cell the student left blank: the committed text's value, or the
  // unrounded double that the program keeps in column 7.
  mpq_class KeyValue(int c, int r) const {
    if (c == 7) return solver::ExactValueOf(key_.calculation.Kept(c, r));
    return solver::ExactFieldValue(numbers_.KeyText(c, r), separator_);
  }

  // The student's own number, or the key's.
  mpq_class Own(int c, int r) const {
    const std::optional<mpq_class>& exact = numbers_.Exact(c, r);
    return exact ? *exact : KeyValue(c, r);
  }

  // The formula on the student's numbers; column-7 operands as the student wrote them (by hand).
  std::optional<mpq_class> ByHand(const CellFormula& f) const {
    return ExactValue(f, [&](const solver::Operand& o) -> mpq_class {
      if (o.IsElement()) return system_[static_cast<std::size_t>(o.element - 1)];
      if (o.column == 7 && !numbers_.Exact(o.column, o.row)) return Unrounded(o.column, o.row);
      return Own(o.column, o.row);
    });
  }

  // Column 7 the program's way: column-7 operands unrounded, worked from the student's numbers.
  std::optional<mpq_class> Unrounded(const CellFormula& f) {
    const std::optional<mpq_class> value = ExactValue(f, [&](const solver::Operand& o) -> mpq_class {
      if (o.IsElement()) return system_[static_cast<std::size_t>(o.element - 1)];
      if (o.column == 7) return Unrounded(o.column, o.row);
      return Own(o.column, o.row);
    });
    unrounded_[solver::KeptIndex(f.column, f.row)] = value;
    return value;
  }

 private:
  mpq_class Unrounded(int c, int r) const {
    const std::optional<mpq_class>& value = unrounded_[solver::KeptIndex(c, r)];
    return value ? *value : KeyValue(c, r);
  }

  const Numbers& numbers_;
  const solver::ExactMatrix& system_;
  const report::SystemRun& key_;
  numtext::DecimalSeparator separator_;
  std::array<std::optional<mpq_class>, solver::kColumns * solver::kRows> unrounded_;
};

// What the rule says of one written number, given the exact values it may be a rounding of.
struct Judgement {
  bool right = false;
  bool oneUnitOff = false;
};

Judgement Judge(const std::string& text, const mpq_class& written, std::initializer_list<const std::optional<mpq_class>*> exacts,
                numtext::DecimalSeparator separator, bool fiveSignificant) {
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

void CheckRows(const StudentTable& table, const Numbers& numbers, Marking& marking) {
  // The coarser of the digit the text shows last and the one the program's text keeps: the
  // program writes -132,784 as "-132,7840", a fourth decimal that was never computed.
  auto u = [&](int c, int r) {
    const double key = KeyHalfUnit(numbers.Value(c, r), c == 6 && r == 4);
    if (!numbers.Readable(c, r)) return key;
    return std::max(key, HalfUnitWritten(table.cells.Cell(c, r), marking.key.separator).get_d());
  };
  auto value = [&](int c, int r) { return numbers.Value(c, r); };
  // What a row hands on to the rows made from it: E less the sum of the row's own cells. Its S
  // is left out: a slip in S alone goes no further than its own row.
  auto carried = [&](int r) {
    const solver::CellFormula* sum = solver::FormulaOf(6, r);
    double cells = 0;
    for (int i = 0; i < solver::OperandCount(sum->shape); ++i) {
      const solver::Operand& o = sum->operands[static_cast<std::size_t>(i)];
      cells += value(o.column, o.row);
    }
    const double d = value(5, r) - cells;
    return std::isfinite(d) ? d : 0.0;
  };
  for (int r = 4; r <= 9; ++r) {
    RowCheck check;
    check.row = r;
    if (!numbers.Readable(5, r) || !numbers.Readable(6, r)) {
      check.made = false;
      check.blank = true;
      marking.rows.push_back(check);
      continue;
    }
    check.eMinusS = *numbers.Exact(5, r) - *numbers.Exact(6, r);
    const double dr = value(5, r) - value(6, r);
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
    // A pivot of 0 (or a number too large for a double) leaves no bound to hold E − S to.
    if (!std::isfinite(check.remainder) || !std::isfinite(check.bound)) {
      check.made = false;
      check.remainder = check.bound = 0;
      marking.rows.push_back(check);
      continue;
    }
    // The terms above are computed in doubles; a relative 10^-9 covers their own rounding.
    check.flagged = !(std::fabs(check.remainder) <= check.bound * (1 + 1e-9) + 1e-12);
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

std::string_view ColumnName(int column) {
  static constexpr std::string_view kNames[solver::kColumns] = {"", "x1", "x2", "x3", "свободные", "E", "S", "невязки"};
  return column >= 1 && column < solver::kColumns ? kNames[column] : std::string_view();
}

std::string CellInWords(int column, int row) {
  return "строка " + std::to_string(row) + ", столбец " + std::string(ColumnName(column));
}

const CellMark* Marking::Find(int column, int row) const {
  for (const CellMark& mark : marks)
    if (mark.column == column && mark.row == row) return &mark;
  return nullptr;
}

bool Marking::AllCorrect() const {
  if (counts[0] != static_cast<int>(marks.size())) return false;
  for (const AnswerMark& answer : answers)
    if (answer.verdict != Verdict::kCorrect) return false;
  return true;
}

std::optional<Marking> MarkTable(const StudentTable& table, const std::optional<entry::FieldTexts>& fields,
                                 numtext::DecimalSeparator separator, ReadError& error) {
  // The system: the fields, which the table's copy must agree with, or the table's rows 1 to 3.
  entry::FieldTexts system;
  std::string differing;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c) {
      const std::size_t k = static_cast<std::size_t>(4 * (r - 1) + c - 1);
      const std::string& text = table.cells.Cell(c, r);
      const auto [line, column] = table.Origin(c, r);
      if (fields) {
        system[k] = (*fields)[k];
        if (text.empty()) continue;
        bool same = false;
        try {
          same = solver::ExactFieldValue(text, separator) == solver::ExactFieldValue((*fields)[k], separator);
        } catch (const base::Exception&) {
          numtext::ResetFloatingPoint();
        }
        if (!same)
          differing += (differing.empty() ? "" : "; ") + CellInWords(c, r) + " (line " + std::to_string(line) +
                       "): '" + text + "' where the system has '" + (*fields)[k] + "'";
        continue;
      }
      if (text.empty()) {
        error = {line, column, "the given system's cell at " + CellInWords(c, r) + " is blank"};
        return std::nullopt;
      }
      try {
        numtext::ParseToDouble(text, separator);
      } catch (const base::Exception&) {
        numtext::ResetFloatingPoint();
        error = {line, column, "the given system's cell at " + CellInWords(c, r) + " '" + text + "' is not a number"};
        return std::nullopt;
      }
      system[k] = AsField(text, separator);
    }
  if (!differing.empty()) {
    error = {0, 0, "the table is for another system: " + differing};
    return std::nullopt;
  }

  Marking marking;
  marking.key = report::RunSystem(system, separator);
  if (marking.key.outcome != report::Outcome::kSolved) {
    error = {0, 0, "the program cannot solve this system: " + marking.key.BoxText()};
    return std::nullopt;
  }
  marking.key.separator = separator;

  // The student's own numbers: the matrix from their rows 1 to 3, the kept values from their
  // cells; the key's where they left a cell blank.
  const Numbers numbers(table, marking.key, separator);
  entry::Coefficients matrix;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c) matrix[4 * (r - 1) + c] = numbers.Value(c, r);
  solver::KeptValues kept{};
  for (const CellFormula& f : solver::CellFormulas())
    if (!IsGiven(f)) kept[solver::KeptIndex(f.column, f.row)] = numbers.Value(f.column, f.row);

  const solver::ExactMatrix exactSystem = solver::ExactFieldValues(system, separator);
  ExactWork work(numbers, exactSystem, marking.key, separator);
  std::array<Verdict, solver::kColumns * solver::kRows> verdicts;
  verdicts.fill(Verdict::kCorrect);
  auto reliable = [&](int c, int r) { return Reliable(verdicts[solver::KeptIndex(c, r)]); };

  for (const CellFormula& f : solver::CellFormulas()) {
    // Column 7's unrounded route runs through every column-7 cell, written or not.
    std::optional<mpq_class> unrounded;
    if (f.column == 7) unrounded = work.Unrounded(f);
    if (IsGiven(f) && !fields) continue;
    CellMark mark;
    mark.column = f.column;
    mark.row = f.row;
    mark.expected = numbers.KeyText(f.column, f.row);
    mark.student = table.cells.Cell(f.column, f.row);
    solver::CellRecord record = StudentRecord(f, numbers, matrix, kept, separator);
    const std::optional<mpq_class> byHand = IsGiven(f) ? std::nullopt : work.ByHand(f);
    const std::optional<mpq_class>& written = numbers.Exact(f.column, f.row);
    if (mark.student.empty()) {
      mark.verdict = Verdict::kMissing;
    } else if (!written) {
      mark.verdict = Verdict::kUnreadable;
    } else if (IsGiven(f)) {
      mark.verdict = Verdict::kCorrect;  // the copy agrees with the fields, or the table was refused
    } else {
      bool dependsOnCorrect = true;
      for (int i = 0; i < solver::OperandCount(f.shape); ++i) {
        const solver::Operand& o = f.operands[static_cast<std::size_t>(i)];
        if (!o.IsElement()) dependsOnCorrect = dependsOnCorrect && reliable(o.column, o.row);
      }
      const bool sixFour = f.kind == CellKind::kCommittedShort;
      const Judgement judgement = Judge(mark.student, *written, {&byHand, &unrounded}, separator, sixFour);
      const mpq_class key = solver::ExactFieldValue(mark.expected, separator);
      const bool keyOneUnitOff = OneUnitFrom(mark.student, *written, key, separator);
      mark.verdict = VerdictFor(judgement, *written == key, keyOneUnitOff, dependsOnCorrect);
    }
    if (byHand) {
      const int decimals = mark.student.empty() || !written ? 4 : std::max(4, PrecisionOf(mark.student, separator).decimals);
      mark.carried = FixedExactText(*byHand, decimals, separator);
    }
    verdicts[solver::KeptIndex(f.column, f.row)] = mark.verdict;
    ++marking.counts[static_cast<std::size_t>(mark.verdict)];
    if (!marking.firstError && IsError(mark.verdict)) {
      marking.firstError = marking.marks.size();
      marking.firstErrorRecord = std::move(record);
    }
    marking.marks.push_back(std::move(mark));
  }

  // The answer: x1 from row 12, x2 from row 11, x3 from row 10, each plus its correction.
  const solver::Answer& keyAnswer = marking.key.calculation.LastAnswer();
  const std::array<const std::string*, 3> keyLines = {&keyAnswer.x1Line, &keyAnswer.x2Line, &keyAnswer.x3Line};
  for (int i = 0; i < 3; ++i) {
    AnswerMark& answer = marking.answers[static_cast<std::size_t>(i)];
    const int row = 12 - i;
    answer.index = i + 1;
    answer.expected = AnswerNumber(*keyLines[static_cast<std::size_t>(i)]);
    answer.student = table.answers[static_cast<std::size_t>(i)];
    const mpq_class x = work.Own(4, row);
    const std::optional<mpq_class> byHand = x + work.Own(7, row);
    const CellFormula* correction = solver::FormulaOf(7, row);
    const std::optional<mpq_class> unroundedCorrection = work.Unrounded(*correction);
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
      answer.verdict = VerdictFor(judgement, *written == key, keyOneUnitOff, reliable(4, row) && reliable(7, row));
    }
    const int decimals = written ? std::max(4, PrecisionOf(answer.student, separator).decimals) : 4;
    answer.carried = FixedExactText(*byHand, decimals, separator);
  }

  CheckRows(table, numbers, marking);
  return marking;
}

}  // namespace teach
