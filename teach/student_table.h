// A student's calculation table of 2 to 9 equations, read from a file as students make it: the
// layout that `--format csv` writes, a spreadsheet's CSV or paste, or the `--format text` output
// (columns lined up with blanks).
//
// What is accepted:
//   - the text in UTF-8, with or without a byte-order mark, or in Windows-1251 (a Russian Excel
//     CSV): a text that is not UTF-8 but has no byte that Windows-1251 leaves undefined is
//     converted, with a note;
//   - cells separated by ";" (quoted as RFC 4180 quotes them: "…", with "" for a quote), by
//     tabs, by "," or by blanks, whichever fits most lines: ";" first, then tab, then "," unless
//     the lines hold numbers side by side with blanks between them. With blanks, a cell belongs
//     to the heading above it (the columns of the text output line up), or, without a heading
//     row, the cells of a row are taken in order; a lone sign is joined to the number after it;
//   - the rows of the table, after a heading row or without one (12 for three equations, 1 less
//     than its layout's rows, scheme_layout.h); n + 5 cells a row with the heading column or
//     n + 4 without; shorter rows are filled up with blank cells, as spreadsheets drop trailing
//     empty cells. The heading row is told by its letters (a row of numbers has none but the
//     exponent's "E") or by its column names, the heading column by its block labels "A", "A1",
//     …, "B" or by rows of n + 5 cells; so a lost row or column is an error, not a shift of
//     every cell;
//   - a heading row whose every text names a column ("x1" … "xn" or "X1", "свободные", "E" (also
//     Cyrillic "Е"), "S", "невязки") places each column by its name: a table without E and S
//     has those cells blank, not its residuals read as E. Other heading texts place the columns
//     in order, as the program writes them;
//   - the number of equations n as given, else from the heading row's last "xn", else from the
//     row of block label "B", else from the number of rows (7, 12, 18, 25, 33, 42, 52 or 63);
//   - cells with any number of decimals, blanks around them ignored; a blank cell is a cell not
//     filled in; "−" (U+2212) read as "-", blanks after a sign dropped ("- 3,2026");
//   - empty cells after a row's last cell and empty rows after the table, as spreadsheets
//     write them; empty lines between the blocks, when the table has its rows without them;
//   - a variant line anywhere: "Вариант 2026-4", "вариант: 2026-4", "Вариант № 2026-4",
//     "вариант №2026-4" (or "Variant 2026-4"), the code that the worksheet printed, kept;
//   - a name line anywhere: "Ученик: …", "Ученица: …", "Имя: …", "ФИО: …", "Фамилия: …" (any
//     case of the first letter), or two to four words of letters alone, each at least two letters
//     long and beginning with a capital ("Иванова Анна"); the first such line is the student's name;
//   - the answer lines after the table, "x1= …" … "xn= …", as the program writes them or as
//     "X1=", "x1 = 0,2", "x1 =0,2", "x1=" and the number in two cells, after "ОТВЕТ:" as the text
//     output writes the first one; empty lines at the end, a "\r" before each line end, ignored.
// Numbers are checked by the marking (marking.h), which knows which cells a solve writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numtext/separator.h"
#include "solver/scheme_layout.h"

namespace teach {

// Where the reading stopped: line and column (of characters, not bytes) counted from 1.
struct ReadError {
  int line = 0;
  int column = 0;
  std::string message;

  // "строка файла 5, знак 12: …"
  std::string Text() const;
};

struct StudentTable {
  solver::SchemeLayout layout;  // its number of equations and where its cells are
  // Texts trimmed of blanks, at (column, row) of the program's table; "" for a blank cell.
  std::vector<std::string> cells;
  // Where each cell came from, for messages: line and column, as in ReadError.
  std::vector<std::pair<int, int>> origin;
  // The numbers of the answer lines "x1= …" … "xn= …", trimmed; "" for a line not there.
  std::vector<std::string> answers;
  std::vector<std::pair<int, int>> answerOrigin;
  // The variant code of a "Вариант …" line, trimmed; "" when there is none.
  std::string variant;
  // The student's name from a name line; "" when there is none.
  std::string name;
  // What was read otherwise than as written, in Russian, for the report: another encoding,
  // another decimal separator.
  std::vector<std::string> notes;
  bool headingRow = false;
  bool headingColumn = false;

  int Equations() const { return layout.n; }
  const std::string& Cell(int column, int row) const { return cells[Index(column, row)]; }
  std::pair<int, int> Origin(int column, int row) const { return origin[Index(column, row)]; }
  std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(layout.Columns()) +
           static_cast<std::size_t>(column);
  }
};

// The text as UTF-8 without a byte-order mark. A Russian Excel saves CSV in Windows-1251; its
// Cyrillic is never well-formed UTF-8, so a text that is not UTF-8 but is all defined
// Windows-1251 is taken for it, with a note added to `notes`. Anything else stays as it is.
std::string DecodedText(std::string_view input, std::vector<std::string>& notes);

// The decimal separator of the table's numbers, when they tell: "," when some cell holds a
// comma and none a point, "." the other way round; std::nullopt when none or both appear.
std::optional<numtext::DecimalSeparator> DecimalSeparatorOf(const StudentTable& table);

// The table, or std::nullopt with `error` set. `equations`, when given, is the table's n; a
// table that has another shape is then an error.
//   ";x1;x2;…" then 12 rows of 8 cells   -> 3 equations, headingRow, headingColumn
//   12 rows of 7 cells                   -> 3 equations, neither; row 1 of the file is row 1
//   ";x1;…;x4;…" then 18 rows of 9 cells -> 4 equations
//   18 rows of 8 cells                   -> 4 equations, no heading column
//   a row of 9 cells under ";x1;x2;x3;…" -> error at the 9th cell
//   "\"1,5" (no closing quote)           -> error at the quote
std::optional<StudentTable> ReadStudentTable(std::string_view input, ReadError& error,
                                             std::optional<int> equations = std::nullopt);

}  // namespace teach
