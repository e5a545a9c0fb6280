// The calculation table of n equations as HTML and as LaTeX, shared by the solve's reports, the
// marked table and the worksheets' answer keys.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace report {

// A class name for cell (column, row), or "" for none.
using CellClass = std::function<std::string_view(int column, int row)>;
// A tooltip for cell (column, row), or "" for none.
using CellTitle = std::function<std::string(int column, int row)>;

// The texts of a table of `columns` × `rows` cells, given by `cell`.
using CellText = std::function<const std::string&(int column, int row)>;
// <table class="trivekta">: row 0 and column 0 as <th>, the rest as <td>, every text escaped.
void AppendHtmlTable(int columns, int rows, const CellText& cell, std::string& out, const CellClass& cellClass = {},
                     const CellTitle& cellTitle = {});
// A tabular with a rule under the headings and after column 0; every text escaped.
void AppendLatexTable(int columns, int rows, const CellText& cell, std::string& out);

}  // namespace report
