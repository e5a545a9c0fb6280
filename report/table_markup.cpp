#include "report/table_markup.h"

#include "report/markup.h"

namespace report {

void AppendHtmlTable(const solver::Table& table, std::string& out, const CellClass& cellClass,
                     const CellTitle& cellTitle) {
  out += "<table class=\"trivekta\">\n";
  for (int r = 0; r < solver::kRows; ++r) {
    out += "<tr>";
    for (int c = 0; c < solver::kColumns; ++c) {
      const bool heading = r == 0 || c == 0;
      out += heading ? "<th" : "<td";
      if (cellClass) {
        const std::string_view name = cellClass(c, r);
        if (!name.empty()) {
          out += " class=\"";
          AppendHtmlText(name, out);
          out += '"';
        }
      }
      if (cellTitle) {
        const std::string title = cellTitle(c, r);
        if (!title.empty()) {
          out += " title=\"";
          AppendHtmlText(title, out);
          out += '"';
        }
      }
      out += '>';
      AppendHtmlText(table.Cell(c, r), out);
      out += heading ? "</th>" : "</td>";
    }
    out += "</tr>\n";
  }
  out += "</table>\n";
}

void AppendLatexTable(const solver::Table& table, std::string& out) {
  out += "\\begin{tabular}{l|rrrrrrr}\n";
  for (int r = 0; r < solver::kRows; ++r) {
    for (int c = 0; c < solver::kColumns; ++c) {
      if (c > 0) out += " & ";
      AppendLatexText(table.Cell(c, r), out);
    }
    out += r == 0 ? " \\\\ \\hline\n" : " \\\\\n";
  }
  out += "\\end{tabular}\n";
}

}  // namespace report
