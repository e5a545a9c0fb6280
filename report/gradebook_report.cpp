#include "report/gradebook_report.h"

#include "report/marking_report.h"
#include "report/markup.h"
#include "report/utf8.h"

namespace report {

using namespace teach;  // the marking's own vocabulary: Marking, Verdict, VerdictName …

namespace {

std::string FirstError(const Marking& marking) {
  if (!marking.firstError) return {};
  const CellMark& mark = marking.marks[*marking.firstError];
  return CellInWords(marking.layout, mark.column, mark.row) + ": " + std::string(VerdictLabel(mark.verdict));
}

void AppendCsvField(std::string_view text, std::string& out) {
  if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// A plain decimal number, such as a score or a count: a spreadsheet reads it as a number, which
// is harmless, and it must stay one.
bool PlainNumber(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t point = text.find_first_of(".,");
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return !whole.empty() && digits(whole) && digits(fraction) && (point == std::string_view::npos || !fraction.empty());
}

struct Row {
  std::vector<std::string> cells;
  bool faultless = false;
};

// The cells of a row; a file that could not be marked has no score, answer or counts (blank,
// not 0), only the reason.
Row RowOf(const GradebookEntry& entry) {
  Row row;
  row.cells = {GradebookCell(entry.student), GradebookCell(entry.name), GradebookCell(entry.variant)};
  if (entry.marking) {
    const Marking& marking = *entry.marking;
    row.cells.push_back(std::to_string(Score(marking)));
    row.cells.push_back(AnswerRight(marking) ? "да" : "нет");
    for (const int count : marking.counts) row.cells.push_back(std::to_string(count));
    row.cells.push_back(GradebookCell(FirstError(marking)));
    row.faultless = marking.AllCorrect();
  } else {
    row.cells.resize(row.cells.size() + 2 + kVerdictCount + 1);
  }
  row.cells.push_back(GradebookCell(entry.problem));
  return row;
}

std::vector<std::string> Heading() {
  std::vector<std::string> heading = {"файл", "имя", "вариант", "баллы", "ответ верен"};
  for (std::size_t v = 0; v < kVerdictCount; ++v) heading.emplace_back(VerdictLabel(static_cast<Verdict>(v)));
  heading.insert(heading.end(), {"первая ошибка", "не проверено, потому что"});
  return heading;
}

}  // namespace

std::string GradebookCell(std::string_view text) {
  std::string cell = PrintableText(text);
  if (!cell.empty() && std::string_view("=+-@").find(cell.front()) != std::string_view::npos && !PlainNumber(cell))
    cell.insert(0, 1, '\'');
  return cell;
}

namespace {

void AppendCsvLine(const std::vector<std::string>& cells, std::string& out) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += ';';
    AppendCsvField(cells[i], out);
  }
  out += '\n';
}

}  // namespace

void AppendGradebookCsvHeading(std::string& out) { AppendCsvLine(Heading(), out); }

void AppendGradebookCsvRow(const GradebookEntry& entry, std::string& out) { AppendCsvLine(RowOf(entry).cells, out); }

void AppendGradebookCsv(const std::vector<GradebookEntry>& entries, std::string& out) {
  AppendGradebookCsvHeading(out);
  for (const GradebookEntry& entry : entries) AppendGradebookCsvRow(entry, out);
}

void AppendGradebookHtmlStart(std::string& out) {
  AppendHtmlDocumentStart("Ведомость", out);
  out += "<h2>Ведомость</h2>\n<table class=\"trivekta\">\n<tr>";
  static constexpr std::string_view kHeadings[] = {"Файл", "Имя", "Вариант", "Баллы", "Ответ"};
  for (const std::string_view heading : kHeadings) {
    out += "<th>";
    AppendHtmlText(heading, out);
    out += "</th>";
  }
  for (std::size_t v = 0; v < kVerdictCount; ++v) {
    out += "<th class=\"";
    out += VerdictName(static_cast<Verdict>(v));
    out += "\">";
    AppendHtmlText(VerdictLabel(static_cast<Verdict>(v)), out);
    out += "</th>";
  }
  out += "<th>Первая ошибка</th><th>Не проверено</th></tr>\n";
}

// The answer's place in a row: after the file, the name, the variant and the score.
constexpr std::size_t kAnswerCell = 4;

void AppendGradebookHtmlRow(const GradebookEntry& entry, std::string& out) {
  const Row row = RowOf(entry);
  out += row.faultless ? "<tr class=\"correct\">" : "<tr>";
  for (std::size_t i = 0; i < row.cells.size(); ++i) {
    out += "<td>";
    AppendHtmlText(
        i == kAnswerCell && !row.cells[i].empty() ? (row.cells[i] == "да" ? "верно" : "неверно") : row.cells[i], out);
    out += "</td>";
  }
  out += "</tr>\n";
}

void AppendGradebookHtmlEnd(std::string& out) {
  out += "</table>\n";
  AppendHtmlDocumentEnd(out);
}

void AppendGradebookHtml(const std::vector<GradebookEntry>& entries, std::string& out) {
  AppendGradebookHtmlStart(out);
  for (const GradebookEntry& entry : entries) AppendGradebookHtmlRow(entry, out);
  AppendGradebookHtmlEnd(out);
}

}  // namespace report
