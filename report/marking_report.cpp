/*
 * Turns the marking of one student's table into a report in plain text, Markdown, HTML or JSON,
 * chosen by AppendMarking. Text, Markdown and HTML begin with the same prose from SummaryLines:
 * reading notes, counts, the answer, the first error, blanks, control sums and the score. They
 * then show the grid that MarkedTable builds, which puts the key's headings and block labels
 * around the student's cells. Text and Markdown write each verdict's mark after its cell and end
 * with a legend, while HTML colours the cells by verdict and puts the key in tooltips. JSON writes
 * the same facts as fields.
 */
#include "report/marking_report.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "report/markup.h"
#include "report/report.h"
#include "report/table_markup.h"
#include "report/utf8.h"
#include "solver/cell_hint.h"
#include "solver/exact_solution.h"

namespace report {

using namespace teach;  // the marking's own vocabulary: Marking, Verdict, RowCheck …

namespace {

// Label indexes this array with the verdict's underlying value, so its order must follow the
// Verdict enumeration and match the order of VerdictMark's marks.
constexpr std::string_view kVerdictLabels[kVerdictCount] = {
    "верно",    "верно по своим числам", "верно, но не из ваших чисел", "ошибка округления", "неверно",
    "не число", "не заполнено"};

std::string_view Label(Verdict verdict) { return kVerdictLabels[static_cast<std::size_t>(verdict)]; }

// The double is converted exactly to a rational before ExactDecimalText formats it, so the text
// reflects the stored binary value and not a rounded printf result.
std::string BoundText(double bound, numtext::DecimalSeparator separator) {
  return solver::ExactDecimalText(mpq_class(bound), 2, separator);
}

// Points to a tenth: "67,7", "30", "0".
std::string PointsText(double points, numtext::DecimalSeparator separator) {
  // Rounds to whole tenths first: 67.66 gives 677, written "67" plus the separator and "7"; 30.0
  // gives 300, which has no tenth, so the text is just "30". labs keeps the tenth digit unsigned
  // for negative values.
  const long tenths = std::lround(points * 10);
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += std::string(separator.Text()) + std::to_string(std::labs(tenths % 10));
  return text;
}

// The score and what it is made of, in one line.
std::string ScoreLine(const Marking& marking, numtext::DecimalSeparator separator) {
  // The total is an integer, while its parts and the maximum (the sum of the two weights) are
  // written to a tenth.
  const MarkScore score = ScoreOf(marking);
  const MarkWeights& w = marking.weights;
  std::string line = "Баллы: " + std::to_string(score.total) + " из " +
                     PointsText(w.cellPoints + w.answerPoints, separator) + " (клетки " +
                     PointsText(score.cells, separator) + " из " + PointsText(w.cellPoints, separator) + ", ответ " +
                     PointsText(score.answers, separator) + " из " + PointsText(w.answerPoints, separator);
  // The penalty clause appears only when there is a penalty, so a clean table's line ends after
  // the answer part.
  if (score.penalty > 0)
    line += ", за несошедшиеся контрольные суммы (строк: " + std::to_string(score.flaggedRows) + ") −" +
            PointsText(score.penalty, separator);
  return line + ").";
}

// The summary lines, in plain text: what was read otherwise than as written (another encoding,
// another decimal separator), the counts, the answer, the first error, the blanks, the control
// sums.
std::vector<std::string> SummaryLines(const Marking& marking, const StudentTable& table,
                                      numtext::DecimalSeparator separator) {
  // The table's own notes (another encoding or decimal separator found on reading) come first.
  std::vector<std::string> lines(table.notes);
  // Every verdict is listed, including those with a zero count, in enumeration order.
  std::string counts = "Клеток: " + std::to_string(marking.marks.size()) + ". ";
  for (std::size_t v = 0; v < kVerdictCount; ++v) {
    if (v > 0) counts += ", ";
    counts += std::string(kVerdictLabels[v]) + ": " + std::to_string(marking.counts[v]);
  }
  lines.push_back(counts + ".");

  std::string answer = "Ответ:";
  for (const AnswerMark& mark : marking.answers) {
    // The line with index 1 opens after "Ответ:" with a space, and each later line follows "; ".
    answer += mark.index == 1 ? " " : "; ";
    answer += 'x';
    answer += std::to_string(mark.index);
    answer += ' ';
    // A blank answer is shown as a dash, so the verdict text still has something to follow.
    answer += mark.student.empty() ? std::string("—") : mark.student;
    answer += " — " + std::string(Label(mark.verdict));
    // Right on the student's own numbers, yet far from the task's solution: a slip carried to the
    // end earns its cells, not the answer.
    if (mark.verdict == Verdict::kCarried && !mark.nearExact)
      answer += ", но не ближе 0,0001 к точному решению " + mark.exact + " — без баллов";
    // For any answer that is not correct, the key's value is shown. The student's carried value is
    // added only when they wrote something readable and it differs from the key.
    if (mark.verdict != Verdict::kCorrect) {
      answer += " (в ключе " + mark.expected;
      if (mark.verdict != Verdict::kMissing && mark.verdict != Verdict::kUnreadable && mark.carried != mark.expected)
        answer += ", по вашим числам " + mark.carried;
      answer += ")";
    }
  }
  lines.push_back(answer + ".");

  // Blank cells come from the marking's counts. Blank answer lines and wrong answers are gathered
  // separately from the answer marks.
  const int blank = marking.counts[static_cast<std::size_t>(Verdict::kMissing)];
  int blankAnswers = 0;
  bool answerFault = false;
  for (const AnswerMark& mark : marking.answers) {
    blankAnswers += mark.verdict == Verdict::kMissing;
    answerFault = answerFault || IsError(mark.verdict);
  }
  // With no cell error, the order of checks decides the wording: a wrong answer comes first, then
  // a fully filled table, then the blanks, for example "не заполнено клеток: 2, строк ответа: 1".
  if (!marking.firstError) {
    // "No errors" only for a table with every cell and answer line filled in and none wrong.
    if (answerFault)
      lines.push_back("В клетках ошибок нет, ошибка в ответе.");
    else if (blank == 0 && blankAnswers == 0)
      lines.push_back("Ошибок нет.");
    else
      lines.push_back("Ошибок в заполненных клетках нет, но не заполнено клеток: " + std::to_string(blank) +
                      (blankAnswers > 0 ? ", строк ответа: " + std::to_string(blankAnswers) : std::string()) + ".");
  } else {
    // The cell's hint on the student's numbers, then what the key and the student have there.
    const CellMark& mark = marking.marks[*marking.firstError];
    // A given cell is a coefficient copied from the task. A wrong one is worded as a miscopy and
    // compared with "В задании" instead of the key, and it gets no formula hint.
    const bool given = marking.firstErrorRecord.formula->kind == solver::CellKind::kGiven;
    std::string line =
        "Первая ошибка: " + CellInWords(marking.layout, mark.column, mark.row) + " (" +
        std::string(given && mark.verdict == Verdict::kWrong ? std::string_view("коэффициент системы переписан неверно")
                                                             : Label(mark.verdict)) +
        "). ";
    // The hint is skipped for an unreadable cell as well, since there is no student number to
    // reason from.
    if (mark.verdict != Verdict::kUnreadable && !given)
      line += solver::CellHint(marking.firstErrorRecord, marking.layout, separator) + ". ";
    line += (given ? "В задании " : "В ключе ") + mark.expected + ", у вас " + mark.student;
    // Only a right-but-not-derived cell also shows what the student's own numbers would have
    // given.
    if (mark.verdict == Verdict::kFromKey && !mark.carried.empty()) line += ", по вашим числам " + mark.carried;
    lines.push_back(line + ".");
    // With a first error present, blanks get their own line. Without one, they are folded into the
    // no-error line above.
    if (blank > 0) lines.push_back("Не заполнено клеток: " + std::to_string(blank) + ".");
  }

  std::string flagged;
  std::string notMade;
  for (const RowCheck& row : marking.rows) {
    // A row whose check could not be made is listed with its reason and is never tested for a
    // flag.
    if (!row.made) {
      notMade += notMade.empty() ? "" : ", ";
      notMade += std::to_string(row.row) + (row.blank ? " (E или S не заполнены)" : " (ведущий элемент равен нулю)");
      continue;
    }
    if (!row.flagged) continue;
    flagged += flagged.empty() ? "" : "; ";
    // Block B rows are checked as x̄ − (x + 1), the others as E − S. The difference is written to
    // 15 places, beside the bound that rounding can explain.
    flagged += "строка " + std::to_string(row.row) + (row.blockB ? ": x̄ − (x + 1) = " : ": E − S = ") +
               solver::ExactDecimalText(row.eMinusS, 15, separator) + ", округление объясняет до " +
               BoundText(row.bound, separator);
  }
  // The "no discrepancy" line needs at least one checked row. If every row is unchecked, only the
  // not-made line speaks of control sums.
  const bool anyMade =
      std::any_of(marking.rows.begin(), marking.rows.end(), [](const RowCheck& row) { return row.made; });
  if (!flagged.empty())
    lines.push_back("Контрольные суммы не сходятся сверх округления (впервые в строке " +
                    std::to_string(*marking.firstFlaggedRow) + ", расхождение оставлено): " + flagged + ".");
  else if (anyMade)
    lines.push_back("Контрольные суммы: расхождений E и S сверх округления нет.");
  if (!notMade.empty()) lines.push_back("Контрольная проверка не сделана в строках " + notMade + ".");
  // The score line always comes last.
  lines.push_back(ScoreLine(marking, separator));
  return lines;
}

// The table to show, `layout`'s rows of its columns: the key's headings and block labels, the
// student's texts, each marked cell followed by its mark.
struct ShownTable {
  // The cells are stored row-major: with 5 columns, cell (2, 1) is at 1 × 5 + 2 = 7.
  int columns = 0;
  int rows = 0;
  std::vector<std::string> cells;

  const std::string& Cell(int c, int r) const { return cells[static_cast<std::size_t>(r * columns + c)]; }
};

ShownTable MarkedTable(const Marking& marking, const StudentTable& table, bool withMarks) {
  // Size comes from the layout, not the student's table, so each report shows the layout's full
  // grid.
  ShownTable shown{marking.layout.Columns(), marking.layout.Rows(), {}};
  shown.cells.reserve(static_cast<std::size_t>(shown.columns * shown.rows));
  for (int r = 0; r < shown.rows; ++r)
    for (int c = 0; c < shown.columns; ++c) {
      // Row 0 and column 0 always come from the key, so the student's own headings and labels are
      // never shown.
      if (r == 0 || c == 0) {
        shown.cells.push_back(marking.key.Cell(c, r));
        continue;
      }
      std::string text = table.Cell(c, r);
      // HTML passes withMarks false and shows the verdict as a colour instead.
      if (const CellMark* mark = marking.Find(c, r); mark != nullptr && withMarks) {
        // A blank cell gets the mark alone, with no leading space.
        if (!text.empty()) text += ' ';
        text += VerdictMark(mark->verdict);
      }
      shown.cells.push_back(std::move(text));
    }
  return shown;
}

// Each verdict's mark and label, joined by three spaces, in enumeration order.
std::string Legend() {
  std::string legend;
  for (std::size_t v = 0; v < kVerdictCount; ++v) {
    if (v > 0) legend += "   ";
    legend += std::string(VerdictMark(static_cast<Verdict>(v))) + " " + std::string(kVerdictLabels[v]);
  }
  return legend;
}

// A cell longer than this many characters is cut in the text table, so that one huge cell does
// not pad every row of its column; the other formats show it whole.
constexpr std::size_t kWidestTextCell = 40;

// Width is measured with DisplayWidth but the cut counts code points. It keeps 39 characters and
// adds "…", so a 50-character cell becomes 40 characters.
std::string CutForColumn(std::string text) {
  if (DisplayWidth(text) <= kWidestTextCell) return text;
  std::size_t pos = 0;
  // Skipping continuation bytes after each step keeps the cut between whole UTF-8 sequences.
  for (std::size_t characters = 0; pos < text.size() && characters < kWidestTextCell - 1; ++characters) {
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  }
  text.resize(pos);
  return text + "…";
}

void AppendText(const Marking& marking, const StudentTable& table, numtext::DecimalSeparator separator,
                std::string& out) {
  // Each summary line goes through PrintableText, so control bytes from the student's file cannot
  // reach a terminal raw.
  for (const std::string& line : SummaryLines(marking, table, separator)) out += PrintableText(line) + "\n";
  out += '\n';
  // Columns aligned by characters, as the solve's text report aligns them.
  const ShownTable marked = MarkedTable(marking, table, true);
  // The width pass applies the same cut and PrintableText as the writing pass, so the measured
  // widths match the printed texts.
  std::vector<std::size_t> width(static_cast<std::size_t>(marked.columns));
  for (int r = 0; r < marked.rows; ++r)
    for (int c = 0; c < marked.columns; ++c)
      width[c] = std::max(width[c], DisplayWidth(PrintableText(CutForColumn(marked.Cell(c, r)))));
  for (int r = 0; r < marked.rows; ++r) {
    std::string line;
    for (int c = 0; c < marked.columns; ++c) {
      const std::string text = PrintableText(CutForColumn(marked.Cell(c, r)));
      if (c > 0) line += "  ";
      line += text;
      // Pads to the column width. The min keeps the subtraction from wrapping if a text were wider
      // than its column.
      line.append(width[c] - std::min(width[c], DisplayWidth(text)), ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  out += '\n';
  out += Legend();
  out += '\n';
}

void AppendMarkdown(const Marking& marking, const StudentTable& table, numtext::DecimalSeparator separator,
                    std::string& out) {
  for (const std::string& line : SummaryLines(marking, table, separator)) {
    AppendMarkdownText(line, out);
    out += "\n\n";
  }
  const ShownTable marked = MarkedTable(marking, table, true);
  for (int r = 0; r < marked.rows; ++r) {
    out += '|';
    for (int c = 0; c < marked.columns; ++c) {
      out += ' ';
      AppendMarkdownText(marked.Cell(c, r), out);
      out += " |";
    }
    out += '\n';
    // The separator row follows row 0, making the key's headings the pipe table's header.
    if (r == 0) {
      out += '|';
      for (int c = 0; c < marked.columns; ++c) out += "---|";
      out += '\n';
    }
  }
  out += '\n';
  AppendMarkdownText(Legend(), out);
  out += '\n';
}

void AppendHtml(const Marking& marking, const StudentTable& table, numtext::DecimalSeparator separator,
                std::string& out) {
  AppendHtmlDocumentStart("Проверка таблицы", out);
  out += "<h2>Проверка таблицы</h2>\n";
  for (const std::string& line : SummaryLines(marking, table, separator)) {
    out += "<p>";
    AppendHtmlText(line, out);
    out += "</p>\n";
  }
  // There are no marks in the text, since the colour and tooltip carry the verdict.
  const ShownTable shown = MarkedTable(marking, table, false);
  // The verdict as the cell's colour; the key and the carried value in its tooltip.
  AppendHtmlTable(
      shown.columns, shown.rows, [&shown](int c, int r) -> const std::string& { return shown.Cell(c, r); }, out,
      [&marking](int c, int r) -> std::string_view {
        // Unmarked cells (headings, block labels) get no class and no tooltip.
        const CellMark* mark = marking.Find(c, r);
        return mark == nullptr ? std::string_view() : VerdictName(mark->verdict);
      },
      [&marking](int c, int r) -> std::string {
        const CellMark* mark = marking.Find(c, r);
        if (mark == nullptr) return {};
        std::string title = std::string(Label(mark->verdict)) + "; в ключе " + mark->expected;
        // The carried value appears only when there is one and it differs from the key.
        if (!mark->carried.empty() && mark->carried != mark->expected) title += "; по вашим числам " + mark->carried;
        return title;
      });
  out += "<p>";
  // The legend spans use the same verdict class names as the cells, so each label shows in its
  // cell's colour.
  for (std::size_t v = 0; v < kVerdictCount; ++v) {
    out += "<span class=\"";
    out += VerdictName(static_cast<Verdict>(v));
    out += "\">&nbsp;";
    AppendHtmlText(kVerdictLabels[v], out);
    out += "&nbsp;</span> ";
  }
  out += "</p>\n";
  AppendHtmlDocumentEnd(out);
}

// Writes a cell as a two-number JSON array, column first.
void AppendCell(int column, int row, std::string& out) {
  // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on "[" + std::to_string(…).
  out += '[';
  out += std::to_string(column);
  out += ", ";
  out += std::to_string(row);
  out += ']';
}

// An empty text becomes null, so an absent carried or exact value is not written as "".
void AppendJsonOrNull(const std::string& text, std::string& out) {
  if (text.empty())
    out += "null";
  else
    AppendJsonString(text, out);
}

void AppendJson(const Marking& marking, const StudentTable& table, numtext::DecimalSeparator separator,
                std::string& out) {
  // A table of other than three equations says its size first; a three-equation one keeps its shape.
  out += '{';
  // Only a table whose layout does not have 3 equations carries a size field.
  if (marking.layout.n != 3) out += "\"size\": " + std::to_string(marking.layout.n) + ", ";
  // Only when something was read otherwise than as written, so that other reports keep their bytes.
  if (!table.notes.empty()) {
    out += "\"notes\": [";
    for (std::size_t i = 0; i < table.notes.size(); ++i) {
      if (i > 0) out += ", ";
      AppendJsonString(table.notes[i], out);
    }
    out += "], ";
  }
  out += "\"verdicts\": [";
  for (std::size_t i = 0; i < marking.marks.size(); ++i) {
    const CellMark& mark = marking.marks[i];
    out += i == 0 ? "{\"cell\": " : ", {\"cell\": ";
    AppendCell(mark.column, mark.row, out);
    out += ", \"verdict\": \"" + std::string(VerdictName(mark.verdict)) + "\", \"expected\": ";
    AppendJsonString(mark.expected, out);
    out += ", \"student\": ";
    AppendJsonString(mark.student, out);
    out += ", \"carried\": ";
    AppendJsonOrNull(mark.carried, out);
    out += '}';
  }
  out += "], \"rows\": [";
  for (std::size_t i = 0; i < marking.rows.size(); ++i) {
    const RowCheck& row = marking.rows[i];
    out += i == 0 ? "{\"row\": " : ", {\"row\": ";
    out += std::to_string(row.row);
    if (!row.made) {
      // An unchecked row carries only its reason, with no difference, bound or flag.
      out += row.blank ? ", \"checked\": false, \"why\": \"blank\"}" : ", \"checked\": false, \"why\": \"zero pivot\"}";
      continue;
    }
    out += ", \"checked\": true, \"e_minus_s\": ";
    // The difference and bound are strings in the requested separator, unlike the score, which
    // always uses a point.
    AppendJsonString(solver::ExactDecimalText(row.eMinusS, 15, separator), out);
    out += ", \"bound\": ";
    AppendJsonString(BoundText(row.bound, separator), out);
    out += row.flagged ? ", \"flagged\": true}" : ", \"flagged\": false}";
  }
  out += "], \"answers\": [";
  for (const AnswerMark& answer : marking.answers) {
    // The same rule as the text answer: the entry with index 1 gets no leading comma.
    out += answer.index == 1 ? "{\"x\": " : ", {\"x\": ";
    out += std::to_string(answer.index) + ", \"verdict\": \"" + std::string(VerdictName(answer.verdict)) +
           "\", \"expected\": ";
    AppendJsonString(answer.expected, out);
    out += ", \"student\": ";
    AppendJsonString(answer.student, out);
    out += ", \"carried\": ";
    AppendJsonOrNull(answer.carried, out);
    out += ", \"exact\": ";
    AppendJsonOrNull(answer.exact, out);
    out += answer.nearExact ? ", \"near_exact\": true}" : ", \"near_exact\": false}";
  }
  out += "], \"first_error\": ";
  if (!marking.firstError) {
    out += "null";
  } else {
    // The first error's formula is given twice: with the layout's cell names, and with the
    // record's operand values.
    const CellMark& mark = marking.marks[*marking.firstError];
    out += "{\"cell\": ";
    AppendCell(mark.column, mark.row, out);
    const solver::CellRecord& record = marking.firstErrorRecord;
    out += ", \"verdict\": \"" + std::string(VerdictName(mark.verdict)) + "\", \"formula\": ";
    AppendJsonString(solver::FormulaText(*record.formula, marking.layout), out);
    out += ", \"with_numbers\": ";
    AppendJsonString(solver::FormulaText(*record.formula, record.operands), out);
    out += ", \"hint\": ";
    AppendJsonString(solver::CellHint(record, marking.layout, separator), out);
    out += ", \"expected\": ";
    AppendJsonString(mark.expected, out);
    out += ", \"carried\": ";
    AppendJsonOrNull(mark.carried, out);
    out += ", \"student\": ";
    AppendJsonString(mark.student, out);
    out += '}';
  }
  out += ", \"counts\": {";
  for (std::size_t v = 0; v < kVerdictCount; ++v) {
    if (v > 0) out += ", ";
    out += '"';
    out += VerdictName(static_cast<Verdict>(v));
    out += "\": ";
    out += std::to_string(marking.counts[v]);
  }
  // The score's parts as numbers (points to a tenth), so that a program need not read the text.
  const MarkScore score = ScoreOf(marking);
  // Score points are written with a point whatever separator was asked for, so they parse as
  // JSON-like numbers.
  const numtext::DecimalSeparator point = numtext::kPoint;
  out += "}, \"score\": {\"total\": " + std::to_string(score.total) + ", \"cells\": " + PointsText(score.cells, point) +
         ", \"answer\": " + PointsText(score.answers, point) +
         ", \"control_penalty\": " + PointsText(score.penalty, point) + ", \"first_flagged_row\": " +
         (marking.firstFlaggedRow ? std::to_string(*marking.firstFlaggedRow) : std::string("null")) + "}}\n";
}

}  // namespace

// The public name for the same label text that the reports use.
std::string_view VerdictLabel(Verdict verdict) { return Label(verdict); }

std::string_view VerdictMark(Verdict verdict) {
  // ✓ → ↯ ≈ ✗ ⌧ ?
  static constexpr std::string_view kMarks[kVerdictCount] = {
      "\xE2\x9C\x93", "\xE2\x86\x92", "\xE2\x86\xAF", "\xE2\x89\x88", "\xE2\x9C\x97", "\xE2\x8C\xA7", "?"};
  // Indexed like kVerdictLabels, so a verdict's mark and label pair up in every legend.
  return kMarks[static_cast<std::size_t>(verdict)];
}

void AppendMarking(const Marking& marking, const StudentTable& table, MarkingFormat format,
                   numtext::DecimalSeparator separator, std::string& out) {
  // Each format writes into the same out. A format value outside these four cases appends nothing.
  switch (format) {
    case MarkingFormat::kText:
      AppendText(marking, table, separator, out);
      break;
    case MarkingFormat::kMarkdown:
      AppendMarkdown(marking, table, separator, out);
      break;
    case MarkingFormat::kHtml:
      AppendHtml(marking, table, separator, out);
      break;
    case MarkingFormat::kJson:
      AppendJson(marking, table, separator, out);
      break;
  }
}

}  // namespace report
