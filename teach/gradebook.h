// A class's tables marked at once: one row per student, in CSV or as an HTML page.
//
// Each row: the student (the name of the file), the variant, the counts of the verdicts, whether
// the answer is right, the first error in words, and a score out of 100:
//   - 70 for the cells, shared equally among the cells marked: a correct or carried cell earns
//     its share, a rounding slip half of it, anything else nothing;
//   - 30 for the answer, shared equally among its lines (10 each of three): a line earns its
//     share when it is correct or carried;
// rounded to the nearest whole number. A file that could not be marked (not a table, another
// system, an unknown variant) scores 0 and says why.
//   a faultless table -> 100      a table with every cell blank -> 0
//   one wrong cell of 53 and the answer right -> 70·52/53 + 30 = 98,68 -> 99
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "teach/marking.h"

namespace teach {

struct GradebookEntry {
  std::string student;             // the file's name
  std::string variant;             // its variant code, "" when marked against its own system
  std::optional<Marking> marking;  // none when the file could not be marked
  std::string problem;             // why not, one line
};

// The score out of 100 by the rule above.
int Score(const Marking& marking);

// The answer right: every answer line correct or carried.
bool AnswerRight(const Marking& marking);

// A cell as it may go into a gradebook that a spreadsheet opens: every byte that would not print
// as itself (control characters such as ESC, CR and tab, bytes outside well-formed UTF-8) written
// as "\xNN" (report::PrintableText), and a text that a spreadsheet would run as a formula (one
// beginning with "=", "+", "-" or "@") prefixed with "'". A plain number, such as "-3" or "0,5",
// stays a number. File names and "Вариант" lines come from the students' files, so every cell
// goes through here.
//   "=HYPERLINK(\"x\")" -> "'=HYPERLINK(\"x\")"    "\tx" -> "\x09x"    "-3" -> "-3"    "-x" -> "'-x"
std::string GradebookCell(std::string_view text);

// ";"-separated with a heading row, quoted where needed; the answer "yes" or "no":
// student;variant;score;answer;correct;carried;from_key;rounding;wrong;unreadable;missing;first_error;problem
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

}  // namespace teach
