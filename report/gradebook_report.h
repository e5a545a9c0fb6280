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

// ";"-separated with a heading row in Russian, quoted where needed, after a UTF-8 byte-order
// mark (without it Excel takes the file for the system's 8-bit code page); the answer "да" or
// "нет"; a file that could not be marked has its score, answer and counts blank and the reason:
// файл;имя;вариант;баллы;ответ верен;верно;верно по своим числам;верно, но не из ваших чисел;
// ошибка округления;неверно;не число;не заполнено;первая ошибка;не проверено, потому что
// With a class list (`roster`), "ученик;идентификатор;" in front and ";примечание" at the end, so
// that a learning platform imports the scores by the identifier (Moodle's grade import from CSV:
// the identifier column mapped to the e-mail address or another user field, the "баллы" column to
// the grade item); a student who handed nothing has a blank score, never 0.
// A row at a time, so that a class of any size is written without keeping its markings.
void AppendGradebookCsvHeading(std::string& out, bool roster = false);
void AppendGradebookCsvRow(const GradebookEntry& entry, std::string& out, bool roster = false);
void AppendGradebookCsv(const std::vector<GradebookEntry>& entries, std::string& out, bool roster = false);

// A whole page with the same table, in Russian, rows coloured by whether the work is faultless,
// narrow enough for A4: long texts wrap, the counts are headed by the verdicts' marks (a legend
// names them), and with a class list the name line and the identifier are left to the CSV; the
// first cell links to the student's own marked page where one was written. Also a row at a
// time: the start, each row, the end. The end shows where the class went wrong (`summary`): the
// table drawn once for each size met, each cell shaded by the share of the students wrong there
// and that share written in it (so that it reads in black-and-white print too), then the kinds
// of slip and the cells most often wrong (teach::WentAstray), then apart, not shaded, the cells
// whose number is right but not from the student's own numbers (from_key).
void AppendGradebookHtmlStart(std::string& out, bool roster = false);
void AppendGradebookHtmlRow(const GradebookEntry& entry, std::string& out, bool roster = false);
void AppendGradebookHtmlEnd(const teach::ClassSummary& summary, std::string& out);
void AppendGradebookHtml(const std::vector<GradebookEntry>& entries, std::string& out, bool roster = false);

// The share of `part` in `whole` as a whole percentage, as the gradebook writes it: "40 %".
std::string Percent(int part, int whole);

}  // namespace report
