// A class's gradebook written out, one row per student (teach/gradebook.h): as CSV that a
// spreadsheet or a learning platform imports, or as an HTML page. Rows can be written one at a
// time (a heading or start, then the rows, then the end), so that a class of any size is never
// held whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "teach/gradebook.h"

namespace report {

using teach::GradebookEntry;

// A cell as it may go into a gradebook that a spreadsheet opens: every byte that would not print
// as itself (control characters such as ESC, CR and tab, bytes outside well-formed UTF-8) written
// as "\xNN" (report::PrintableText), and a text that a spreadsheet would run as a formula (one
// beginning with "=", "+", "-" or "@") prefixed with "'". A plain number, such as "-3" or "0,5",
// stays a number. File names and "Вариант" lines come from the students' files, so every cell
// goes through here.
//   "=HYPERLINK(\"x\")" -> "'=HYPERLINK(\"x\")"    "\tx" -> "\x09x"    "-3" -> "-3"    "-x" -> "'-x"
std::string GradebookCell(std::string_view text);

// ";"-separated with a heading row in Russian, quoted where needed; the answer "да" or "нет"; a
// file that could not be marked has its score, answer and counts blank and the reason last:
// файл;имя;вариант;баллы;ответ верен;верно;верно по своим числам;верно, но не из ваших чисел;
// ошибка округления;неверно;не число;не заполнено;первая ошибка;не проверено, потому что
// A row at a time, so that a class of any size is written without keeping its markings.
void AppendGradebookCsvHeading(std::string& out);
void AppendGradebookCsvRow(const GradebookEntry& entry, std::string& out);
void AppendGradebookCsv(const std::vector<GradebookEntry>& entries, std::string& out);

// A whole page with the same table, in Russian, rows coloured by whether the work is faultless;
// also a row at a time: the start, each row, the end.
void AppendGradebookHtmlStart(std::string& out);
void AppendGradebookHtmlRow(const GradebookEntry& entry, std::string& out);
void AppendGradebookHtmlEnd(std::string& out);
void AppendGradebookHtml(const std::vector<GradebookEntry>& entries, std::string& out);

}  // namespace report
