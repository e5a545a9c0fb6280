/*
 * Writes a table, given by its size and a cell callback, as HTML or as LaTeX. AppendHtmlTable only
 * forwards to AppendHtml. Both walk the table row by row, asking cell(c, r) for each text and
 * escaping it with the markup helpers.
 */
#include "report/table_markup.h"

#include "report/markup.h"

namespace report {

namespace {

void AppendHtml(int columns, int rows, const CellText& cell, std::string& out, const CellClass& cellClass,
                const CellTitle& cellTitle) {
  out += "<table class=\"trivekta\">\n";
  for (int r = 0; r < rows; ++r) {
    out += "<tr>";
    for (int c = 0; c < columns; ++c) {
      // Row 0 and column 0 are headings, so the corner cell is a <th> as well.
      const bool heading = r == 0 || c == 0;
      out += heading ? "<th" : "<td";
      // An empty callback is skipped, and so is an empty name or title: no attribute is written
      // for either.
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
      AppendHtmlText(cell(c, r), out);
      out += heading ? "</th>" : "</td>";
    }
    out += "</tr>\n";
  }
  out += "</table>\n";
}

}  // namespace

void AppendHtmlTable(int columns, int rows, const CellText& cell, std::string& out, const CellClass& cellClass,
                     const CellTitle& cellTitle) {
  AppendHtml(columns, rows, cell, out, cellClass, cellTitle);
}

void AppendLatexTable(int columns, int rows, const CellText& cell, std::string& out) {
  out += "\\begin{tabular}{l|";
  // One left-aligned label column, a rule, then one r per other column, so 5 columns give l|rrrr;
  // columns must be at least 1.
  out.append(static_cast<std::size_t>(columns - 1), 'r');
  out += "}\n";
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (c > 0) out += " & ";
      AppendLatexText(cell(c, r), out);
    }
    // Only the heading row gets an \hline under it.
    out += r == 0 ? " \\\\ \\hline\n" : " \\\\\n";
  }
  out += "\\end{tabular}\n";
}

}  // namespace report
