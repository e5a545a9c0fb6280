#include "report/gradebook_report.h"

#include <algorithm>
#include <cmath>

#include "report/marking_report.h"
#include "report/markup.h"
#include "report/table_markup.h"
#include "report/utf8.h"

namespace report {

using namespace teach;  // the marking's own vocabulary: Marking, Verdict, VerdictName …

namespace {

std::string FirstError(const Marking& marking) {
  if (!marking.firstError) return {};
  const CellMark& mark = marking.marks[*marking.firstError];
  return CellInWords(marking.layout, mark.column, mark.row) + ": " + std::string(VerdictLabel(mark.verdict));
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
Row RowOf(const GradebookEntry& entry, bool roster) {
  Row row;
  if (roster) row.cells = {GradebookCell(entry.rosterName), GradebookCell(entry.identifier)};
  row.cells.insert(row.cells.end(),
                   {GradebookCell(entry.student), GradebookCell(entry.name), GradebookCell(entry.variant)});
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
  if (roster) row.cells.push_back(GradebookCell(entry.note));
  return row;
}

std::vector<std::string> Heading(bool roster) {
  std::vector<std::string> heading;
  if (roster) heading = {"ученик", "идентификатор"};
  heading.insert(heading.end(), {"файл", "имя", "вариант", "баллы", "ответ верен"});
  for (std::size_t v = 0; v < kVerdictCount; ++v) heading.emplace_back(VerdictLabel(static_cast<Verdict>(v)));
  heading.insert(heading.end(), {"первая ошибка", "не проверено, потому что"});
  if (roster) heading.emplace_back("примечание");
  return heading;
}

// The gradebook's own look on top of the shared one: the page is A4 (210 mm less the margins),
// so the table is set small and its long texts (file names, addresses, reasons) wrap instead of
// widening it; the shades of the class's table are printed as they are.
constexpr std::string_view kGradebookStyle =
    "@page { size: A4 portrait; margin: 12mm; }\n"
    "body { max-width: 186mm; margin: 0 auto; font-size: 10pt; }\n"
    "h2 { font-size: 14pt; margin: 0.3em 0; } h3 { font-size: 11pt; margin: 1em 0 0.3em; }\n"
    "p.legend { font-size: 8pt; margin: 0.3em 0; }\n"
    "table.gradebook { width: 100%; table-layout: fixed; font-size: 8.5pt; }\n"
    "table.gradebook th, table.gradebook td { white-space: normal; padding: 1px 2px; vertical-align: top; }\n"
    "table.gradebook th { text-align: center; font-weight: normal; }\n"
    "table.gradebook td { text-align: left; overflow-wrap: anywhere; }\n"
    "table.gradebook td a { color: inherit; }\n"
    // Fixed widths, so that a long address or reason wraps in its own column instead of
    // squeezing the names: student or file, file or name, variant, score, answer, the seven
    // counts, the first error; the last column takes the rest.
    "table.gradebook th:nth-child(1) { width: 26mm; } table.gradebook th:nth-child(2) { width: 23mm; }\n"
    "table.gradebook th:nth-child(3) { width: 12mm; } table.gradebook th:nth-child(4) { width: 8mm; }\n"
    "table.gradebook th:nth-child(5) { width: 10mm; } table.gradebook th.count { width: 5.5mm; }\n"
    "table.gradebook th:nth-child(13) { width: 23mm; }\n"
    "div.heat table.trivekta td { min-width: 3em; }\n"
    ".heat0 { background: #ffffff; } .heat1 { background: #fde4df; } .heat2 { background: #f8c2b8; }\n"
    ".heat3 { background: #f19e90; } .heat4 { background: #e97b69; } .heat5 { background: #df5a45; }\n"
    "ul.slips { margin: 0.3em 0; padding-left: 1.5em; }\n"
    "@media print {\n"
    "  body { max-width: none; margin: 0; }\n"
    "  table.gradebook { font-size: 7.5pt; }\n"
    "  thead { display: table-header-group; }\n"
    "  tr, div.heat { break-inside: avoid; page-break-inside: avoid; }\n"
    "  h3 { break-after: avoid; page-break-after: avoid; }\n"
    "  * { print-color-adjust: exact; -webkit-print-color-adjust: exact; }\n"
    "  table.gradebook td a { text-decoration: none; }\n"
    "}\n";

// The page's columns: those of the CSV less the ones a teacher does not read off a page (with a
// class list, the file's name line and the identifier, which the list has; the CSV keeps them),
// the reason joined to the note, and the seven counts headed by their marks, which the legend
// names, so that the table fits the width of A4.
constexpr std::size_t kHtmlCounts = 5;  // the place of the first count
std::vector<std::string_view> HtmlHeading(bool roster) {
  std::vector<std::string_view> heading;
  if (roster)
    heading = {"Ученик", "Файл", "Вариант", "Баллы", "Ответ"};
  else
    heading = {"Файл", "Имя", "Вариант", "Баллы", "Ответ"};
  for (std::size_t v = 0; v < kVerdictCount; ++v) heading.push_back(VerdictMark(static_cast<Verdict>(v)));
  heading.push_back("Первая ошибка");
  heading.push_back(roster ? "Примечание" : "Не проверено");
  return heading;
}

// An address as an href: the bytes that a URL path may not hold as they are, percent-encoded.
std::string UrlPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url;
  for (const char c : path) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
        std::string_view("-._~/").find(c) != std::string_view::npos) {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0xF];
    }
  }
  return url;
}

// A cell of the page. A reason can run long (a table for another system names every cell that
// differs): past kShownBytes it is cut at a blank with "…", the whole of it in the tooltip (and
// in the CSV and the messages), so that one row does not fill a printed page.
constexpr std::size_t kShownBytes = 240;

void AppendTd(std::string_view text, std::string& out) {
  if (text.size() <= kShownBytes) {
    out += "<td>";
    AppendHtmlText(text, out);
    out += "</td>";
    return;
  }
  std::size_t cut = text.rfind(' ', kShownBytes);
  if (cut == std::string_view::npos || cut < kShownBytes / 2) cut = kShownBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // between characters
  out += "<td title=\"";
  AppendHtmlText(text, out);
  out += "\">";
  AppendHtmlText(text.substr(0, cut), out);
  out += " …</td>";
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

void AppendGradebookCsvHeading(std::string& out, bool roster) {
  out += "\xEF\xBB\xBF";
  AppendCsvLine(Heading(roster), out);
}

void AppendGradebookCsvRow(const GradebookEntry& entry, std::string& out, bool roster) {
  AppendCsvLine(RowOf(entry, roster).cells, out);
}

void AppendGradebookCsv(const std::vector<GradebookEntry>& entries, std::string& out, bool roster) {
  AppendGradebookCsvHeading(out, roster);
  for (const GradebookEntry& entry : entries) AppendGradebookCsvRow(entry, out, roster);
}

void AppendGradebookHtmlStart(std::string& out, bool roster) {
  AppendHtmlDocumentStart("Ведомость", out, kGradebookStyle);
  out += "<h2>Ведомость</h2>\n<p class=\"legend\">";
  std::string legend = "Число ячеек с каждой оценкой:";
  for (std::size_t v = 0; v < kVerdictCount; ++v)
    legend += std::string(v == 0 ? " " : ", ") + std::string(VerdictMark(static_cast<Verdict>(v))) + " " +
              std::string(VerdictLabel(static_cast<Verdict>(v)));
  legend += ". Баллы — из 100: 70 за ячейки, 30 за ответ.";
  AppendHtmlText(legend, out);
  out += "</p>\n<table class=\"trivekta gradebook\">\n<thead><tr>";
  const std::vector<std::string_view> heading = HtmlHeading(roster);
  for (std::size_t i = 0; i < heading.size(); ++i) {
    const std::size_t verdict = i - kHtmlCounts;
    out += "<th";
    if (verdict < kVerdictCount) {
      out += " class=\"count ";
      out += VerdictName(static_cast<Verdict>(verdict));
      out += "\" title=\"";
      AppendHtmlText(VerdictLabel(static_cast<Verdict>(verdict)), out);
      out += '"';
    }
    out += '>';
    AppendHtmlText(heading[i], out);
    out += "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
}

void AppendGradebookHtmlRow(const GradebookEntry& entry, std::string& out, bool roster) {
  const Row row = RowOf(entry, roster);
  std::vector<std::string> cells = row.cells;
  // With a class list, the CSV's columns less the name line and the identifier, and the reason
  // joined to the note.
  if (roster) {
    std::string& note = cells.back();
    const std::string& problem = cells[cells.size() - 2];
    if (!problem.empty()) note = note.empty() ? problem : note + "; " + problem;
    cells.erase(cells.end() - 2);
    cells.erase(cells.begin() + 3);
    cells.erase(cells.begin() + 1);
  }
  const std::size_t answer = kHtmlCounts - 1;
  out += row.faultless ? "<tr class=\"correct\">" : "<tr>";
  // The link to the student's page on the student's name, or on the file's for one of nobody.
  const std::size_t linked = cells[0].empty() ? 1 : 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i == linked && !entry.feedback.empty()) {
      out += "<td><a href=\"";
      AppendHtmlText(UrlPath(entry.feedback), out);
      out += "\">";
      AppendHtmlText(cells[i], out);
      out += "</a></td>";
    } else if (i == answer && !cells[i].empty()) {
      AppendTd(cells[i] == "да" ? "верно" : "неверно", out);
    } else {
      AppendTd(cells[i], out);
    }
  }
  out += "</tr>\n";
}

namespace {

// The shade of a share of students wrong in a cell: 0 none, 1 to 5 in steps of a fifth.
std::string_view HeatClass(int wrong, int marked) {
  static constexpr std::string_view kClasses[] = {"heat0", "heat1", "heat2", "heat3", "heat4", "heat5"};
  if (wrong == 0) return kClasses[0];
  const int step = static_cast<int>(std::ceil(5.0 * wrong / marked));
  return kClasses[std::clamp(step, 1, 5)];
}

// The cells that `counts` counts most often, up to five, the commonest first, under `title` ("" for
// none): "строка 5, столбец x2 — ошибка у 2 из 4 (50 %)".
void AppendCommonestCells(const solver::SchemeLayout& layout, const std::vector<int>& counts,
                          const std::vector<int>& marked, std::string_view title, std::string_view words,
                          std::string& out) {
  std::vector<std::size_t> cells;
  for (std::size_t i = 0; i < counts.size(); ++i)
    if (counts[i] > 0) cells.push_back(i);
  std::stable_sort(cells.begin(), cells.end(),
                   [&counts](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
  if (cells.size() > 5) cells.resize(5);
  if (cells.empty()) return;
  if (!title.empty()) {
    out += "<h3>";
    AppendHtmlText(title, out);
    out += "</h3>\n";
  }
  out += "<ul class=\"slips\">\n";
  for (const std::size_t i : cells) {
    const int c = static_cast<int>(i) % layout.Columns(), r = static_cast<int>(i) / layout.Columns();
    out += "<li>";
    AppendHtmlText(CellInWords(layout, c, r) + " — " + std::string(words) + " " + std::to_string(counts[i]) + " из " +
                       std::to_string(marked[i]) + " (" + Percent(counts[i], marked[i]) + ")",
                   out);
    out += "</li>\n";
  }
  out += "</ul>\n";
}

void AppendWhereWrong(const teach::ClassSummary::Size& size, bool several, std::string& out) {
  const solver::SchemeLayout& layout = size.layout;
  out += "<h3>";
  std::string title = "Где ошибались";
  if (several) title += " в таблицах из " + std::to_string(layout.n) + " уравнений";
  title += ": доля учеников с ошибкой в ячейке (проверено таблиц: " + std::to_string(size.students) + ")";
  AppendHtmlText(title, out);
  out += "</h3>\n<div class=\"heat\">\n";
  const auto index = [&layout](int c, int r) { return static_cast<std::size_t>(r * layout.Columns() + c); };
  std::vector<std::string> texts(static_cast<std::size_t>(layout.Cells()));
  for (int c = 1; c < layout.Columns(); ++c) texts[index(c, 0)] = layout.Heading(c);
  for (int k = 0; k <= layout.n; ++k) texts[index(0, layout.BlockStart(k))] = layout.BlockLabel(k);
  for (int r = 1; r < layout.Rows(); ++r)
    for (int c = 1; c < layout.Columns(); ++c)
      if (size.marked[index(c, r)] > 0) texts[index(c, r)] = Percent(size.wrong[index(c, r)], size.marked[index(c, r)]);
  AppendHtmlTable(
      layout.Columns(), layout.Rows(), [&](int c, int r) -> const std::string& { return texts[index(c, r)]; }, out,
      [&](int c, int r) -> std::string_view {
        if (c == 0 || r == 0 || size.marked[index(c, r)] == 0) return {};
        return HeatClass(size.wrong[index(c, r)], size.marked[index(c, r)]);
      },
      [&](int c, int r) -> std::string {
        if (c == 0 || r == 0 || size.marked[index(c, r)] == 0) return {};
        return CellInWords(layout, c, r) + ": ошибка у " + std::to_string(size.wrong[index(c, r)]) + " из " +
               std::to_string(size.marked[index(c, r)]);
      });
  out += "</div>\n";

  // The kinds of slip, the commonest first, by how many students made them.
  std::vector<std::size_t> kinds;
  for (std::size_t v = 0; v < kVerdictCount; ++v)
    if (WentAstray(static_cast<Verdict>(v)) && size.cells[v] > 0) kinds.push_back(v);
  std::stable_sort(kinds.begin(), kinds.end(), [&size](std::size_t a, std::size_t b) {
    return size.studentsWith[a] != size.studentsWith[b] ? size.studentsWith[a] > size.studentsWith[b]
                                                        : size.cells[a] > size.cells[b];
  });
  out += "<h3>Виды ошибок, от самых частых</h3>\n<ul class=\"slips\">\n";
  if (kinds.empty()) out += "<li>Ошибок нет.</li>\n";

  for (const std::size_t v : kinds) {
    out += "<li>";
    AppendHtmlText(std::string(VerdictLabel(static_cast<Verdict>(v))) + " — у " + std::to_string(size.studentsWith[v]) +
                       " из " + std::to_string(size.students) + " учеников (" +
                       Percent(size.studentsWith[v], size.students) + "), ячеек: " + std::to_string(size.cells[v]),
                   out);
    out += "</li>\n";
  }
  out += "</ul>\n";
  AppendCommonestCells(layout, size.wrong, size.marked, "Ячейки, где ошибались чаще всего", "ошибка у", out);
  // Right numbers that the students' own numbers do not give are not shaded: the cell earns its
  // points and the slip before it is shaded. The teacher still sees where they stand.
  const auto fromKey = static_cast<std::size_t>(Verdict::kFromKey);
  if (size.cells[fromKey] == 0) return;
  out += "<h3>Верно, но не из своих чисел: списано с ключа или у соседа?</h3>\n<p class=\"legend\">";
  AppendHtmlText("Не закрашено: число верное, но из чисел ученика выходит другое. У " +
                     std::to_string(size.studentsWith[fromKey]) + " из " + std::to_string(size.students) +
                     " учеников (" + Percent(size.studentsWith[fromKey], size.students) +
                     "), ячеек: " + std::to_string(size.cells[fromKey]) + ".",
                 out);
  out += "</p>\n";
  AppendCommonestCells(layout, size.fromKey, size.marked, "", "у", out);
}

}  // namespace

std::string Percent(int part, int whole) {
  const long percent = whole > 0 ? std::lround(100.0 * part / whole) : 0;
  return std::to_string(percent) + "\u00A0%";
}

void AppendGradebookHtmlEnd(const teach::ClassSummary& summary, std::string& out) {
  out += "</tbody>\n</table>\n";
  for (const teach::ClassSummary::Size& size : summary.sizes) AppendWhereWrong(size, summary.sizes.size() > 1, out);
  AppendHtmlDocumentEnd(out);
}

void AppendGradebookHtml(const std::vector<GradebookEntry>& entries, std::string& out, bool roster) {
  teach::ClassSummary summary;
  AppendGradebookHtmlStart(out, roster);
  for (const GradebookEntry& entry : entries) {
    AppendGradebookHtmlRow(entry, out, roster);
    if (entry.marking) summary.Add(*entry.marking);
  }
  AppendGradebookHtmlEnd(summary, out);
}

}  // namespace report
