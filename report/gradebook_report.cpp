#include "report/gradebook_report.h"

#include "report/markup.h"

namespace report {

using namespace teach;  // the marking's own vocabulary: Marking, Verdict, GradebookEntry …

namespace {

std::string FirstError(const Marking& marking) {
  if (!marking.firstError) return {};
  const CellMark& mark = marking.marks[*marking.firstError];
  return CellInWords(marking.layout, mark.column, mark.row) + ": " + std::string(VerdictName(mark.verdict));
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

struct Row {
  std::vector<std::string> cells;
  bool faultless = false;
};

std::vector<Row> Rows(const std::vector<GradebookEntry>& entries) {
  std::vector<Row> rows;
  for (const GradebookEntry& entry : entries) {
    Row row;
    row.cells = {entry.student, entry.variant};
    if (entry.marking) {
      const Marking& marking = *entry.marking;
      row.cells.push_back(std::to_string(Score(marking)));
      row.cells.push_back(AnswerRight(marking) ? "yes" : "no");
      for (const int count : marking.counts) row.cells.push_back(std::to_string(count));
      row.cells.push_back(FirstError(marking));
      row.faultless = marking.AllCorrect();
    } else {
      row.cells.push_back("0");
      row.cells.push_back("no");
      for (std::size_t v = 0; v < kVerdictCount; ++v) row.cells.emplace_back();
      row.cells.emplace_back();
    }
    row.cells.push_back(entry.problem);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> Heading() {
  std::vector<std::string> heading = {"student", "variant", "score", "answer"};
  for (std::size_t v = 0; v < kVerdictCount; ++v) heading.emplace_back(VerdictName(static_cast<Verdict>(v)));
  heading.insert(heading.end(), {"first_error", "problem"});
  return heading;
}

}  // namespace

void AppendGradebookCsv(const std::vector<GradebookEntry>& entries, std::string& out) {
  auto line = [&](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) out += ';';
      AppendCsvField(cells[i], out);
    }
    out += '\n';
  };
  line(Heading());
  for (const Row& row : Rows(entries)) line(row.cells);
}

void AppendGradebookHtml(const std::vector<GradebookEntry>& entries, std::string& out) {
  AppendHtmlDocumentStart("Ведомость", out);
  out += "<h2>Ведомость</h2>\n<table class=\"trivekta\">\n<tr>";
  static constexpr std::string_view kHeadings[] = {"Ученик", "Вариант", "Баллы", "Ответ"};
  for (const std::string_view heading : kHeadings) {
    out += "<th>";
    AppendHtmlText(heading, out);
    out += "</th>";
  }
  for (std::size_t v = 0; v < kVerdictCount; ++v) {
    out += "<th class=\"";
    out += VerdictName(static_cast<Verdict>(v));
    out += "\">";
    AppendHtmlText(VerdictName(static_cast<Verdict>(v)), out);
    out += "</th>";
  }
  out += "<th>Первая ошибка</th><th>Не проверено</th></tr>\n";
  for (const Row& row : Rows(entries)) {
    out += row.faultless ? "<tr class=\"correct\">" : "<tr>";
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      out += "<td>";
      AppendHtmlText(i == 3 ? (row.cells[i] == "yes" ? "верно" : "неверно") : row.cells[i], out);
      out += "</td>";
    }
    out += "</tr>\n";
  }
  out += "</table>\n";
  AppendHtmlDocumentEnd(out);
}

}  // namespace report
