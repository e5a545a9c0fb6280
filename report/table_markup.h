// The calculation table (13 × 8, or that of n equations) as HTML and as LaTeX, shared by the solve's reports, the marked
// table and the worksheets' answer keys.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "solver/table.h"

namespace report {

// A class name for cell (column, row), or "" for none.
using CellClass = std::function<std::string_view(int column, int row)>;
// A tooltip for cell (column, row), or "" for none.
using CellTitle = std::function<std::string(int column, int row)>;

// <table class="trivekta">: row 0 and column 0 as <th>, the rest as <td>, every text escaped.
void AppendHtmlTable(const solver::Table& table, std::string& out, const CellClass& cellClass = {},
                     const CellTitle& cellTitle = {});

// A tabular with a rule under the headings and after column 0; every text escaped.
void AppendLatexTable(const solver::Table& table, std::string& out);

// The same for a table of any size, its texts given by `cell`: the tables of n equations.
using CellText = std::function<const std::string&(int column, int row)>;
void AppendHtmlTable(int columns, int rows, const CellText& cell, std::string& out, const CellClass& cellClass = {},
                     const CellTitle& cellTitle = {});
void AppendLatexTable(int columns, int rows, const CellText& cell, std::string& out);

}  // namespace report
