#include "cli/check_command.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/batch.h"
#include "cli/separator_option.h"
#include "cli/subcommand_options.h"
#include "report/utf8.h"
#include "teach/marking_report.h"

namespace cli {

namespace {

// A table is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxInputBytes = std::size_t{1} << 20;

constexpr int kExitUnreadable = 2;
// Distinct from "not correct", so that a script does not take a full disk for a student's slip.
constexpr int kExitWriteFailed = 3;

std::optional<teach::MarkingFormat> MarkingFormatNamed(std::string_view name) {
  if (name == "text") return teach::MarkingFormat::kText;
  if (name == "markdown") return teach::MarkingFormat::kMarkdown;
  if (name == "html") return teach::MarkingFormat::kHtml;
  if (name == "json") return teach::MarkingFormat::kJson;
  return std::nullopt;
}

int UsageError(std::ostream& err, const std::string& message) {
  err << "trivekta-table check: " << report::PrintableText(message) << "\nTry 'trivekta-table check --help' for more.\n";
  return kExitUsage;
}

// Up to kMaxInputBytes + 1 bytes, so that an overlong input can be told.
bool ReadAll(std::istream& in, std::string& text) {
  text.clear();
  char buffer[65536];
  while (in && text.size() <= kMaxInputBytes) {
    in.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  return !in.bad();
}

}  // namespace

int RunCheckCommand(std::span<const std::string_view> args, std::optional<numtext::DecimalSeparator> localeSeparator,
                    std::istream& in, std::ostream& out, std::ostream& err) {
  static constexpr std::string_view kNames[] = {"format", "separator"};
  SubcommandArgs parsed;
  if (const std::string error = ParseSubcommandArgs(args, kNames, parsed); !error.empty())
    return UsageError(err, error);
  if (parsed.help) {
    out << CheckHelpText();
    return kExitAllSolved;
  }
  teach::MarkingFormat format = teach::MarkingFormat::kText;
  std::optional<numtext::DecimalSeparator> separator = localeSeparator;
  if (const auto it = parsed.values.find("format"); it != parsed.values.end()) {
    const auto f = MarkingFormatNamed(it->second);
    if (!f) return UsageError(err, "unknown format '" + it->second + "' (text, markdown, html or json)");
    format = *f;
  }
  if (const auto it = parsed.values.find("separator"); it != parsed.values.end()) {
    const auto s = numtext::DecimalSeparator::FromText(it->second);
    if (!s) return UsageError(err, SeparatorOptionError(it->second));
    separator = s;
  }

  // [FILE] [F1 … F12]
  std::vector<std::string>& positional = parsed.positional;
  std::string path;
  if (positional.size() == 1 || positional.size() == 1 + entry::kFieldCount) {
    path = positional.front();
    positional.erase(positional.begin());
  }
  std::optional<entry::FieldTexts> fields;
  if (positional.size() == entry::kFieldCount) {
    fields.emplace();
    std::copy(positional.begin(), positional.end(), fields->begin());
  } else if (!positional.empty()) {
    return UsageError(err, "give the table's file (or none for standard input), then none or all 12 field texts; " +
                               std::to_string(parsed.positional.size()) + " arguments given");
  }

  std::string input;
  const std::string name = path.empty() || path == "-" ? "standard input" : path;
  bool readable;
  if (path.empty() || path == "-") {
    readable = ReadAll(in, input);
  } else {
    std::ifstream file(path, std::ios::binary);
    readable = file.is_open() && ReadAll(file, input);
  }
  if (!readable) {
    err << "trivekta-table check: cannot read " << report::PrintableText(name) << '\n';
    return kExitUnreadable;
  }
  if (input.size() > kMaxInputBytes) {
    err << "trivekta-table check: " << report::PrintableText(name) << ": longer than " << kMaxInputBytes
        << " bytes; not a table\n";
    return kExitUnreadable;
  }

  teach::ReadError error;
  const std::optional<teach::StudentTable> table = teach::ReadStudentTable(input, error);
  std::optional<teach::Marking> marking;
  if (table && !separator) separator = teach::DecimalSeparatorOf(*table).value_or(numtext::kPoint);
  if (table) marking = teach::MarkTable(*table, fields, *separator, error);
  if (!marking) {
    err << "trivekta-table check: " << report::PrintableText(name) << ": "
        << report::PrintableText(error.line > 0 ? error.Text() : error.message) << '\n';
    return kExitUnreadable;
  }

  std::string marked;
  teach::AppendMarking(*marking, *table, format, *separator, marked);
  out.write(marked.data(), static_cast<std::streamsize>(marked.size()));
  out.flush();
  if (!out) {
    err << "trivekta-table check: cannot write the output\n";
    return kExitWriteFailed;
  }
  return marking->AllCorrect() ? kExitAllSolved : kExitNotAllSolved;
}

std::string_view CheckHelpText() {
  return R"(Usage: trivekta-table check [--format text|markdown|html|json] [--separator C]
                           [FILE] [F1 ... F12]

Marks a student's calculation table against the program's own, on the
student's own numbers.

Input
  FILE            The table in the layout of --format csv: rows of cells
                  separated by ";", quoted where needed (or by tabs, as
                  pasted from a spreadsheet, or by ",", as LibreOffice
                  writes CSV: whichever most lines hold). 13 rows with the
                  heading row or 12 without; 8 cells a row with the heading
                  column or 7 without; empty cells and rows after the table
                  are dropped. Blank cells are cells not filled in; a cell
                  that is not a number gets its own verdict. "-3,2" may also
                  be written "−3,2" or "- 3,2".
                  The answer lines "x1= ...", "x2= ...", "x3= ..." after the
                  table are marked too. "-" or no FILE: standard input.
  F1 ... F12      The system, as field texts. The table's rows 1 to 3 must
                  then agree with them (a table for another system is
                  refused, naming the cells that differ); without them the
                  system is read from the table's rows 1 to 3, which are then
                  not marked.
  --separator C   The decimal separator (default: the regional settings';
                  without any, the one the table's numbers use, else ".").

The rule for a correct cell
  A written number is right when it is the cell's formula worked exactly on
  the numbers it depends on, as the student wrote them, rounded to the
  precision the student wrote (at least four decimals; any more are fine),
  or when it is the program's own text. At an exact tie either neighbour is
  right. Cell (6,4) may keep four decimals or five significant digits.
  Column 7 (and the answer) is right by either route: from the student's
  own rounded column-7 numbers, or from unrounded values.

Verdicts, for every cell that a complete solve writes and for each answer
line (the first that fits):
  correct     right, and every number it depends on is correct
  carried     right on the student's numbers, but one it depends on is not
  from_key    the program's text, but not what the student's numbers give
  rounding    one unit off in the last written digit
  wrong       none of these
  unreadable  not a number
  missing     blank

Control sums: in rows 4 to 9, E - S of the student's numbers is flagged when,
less what earlier rows carry into it, it exceeds the sum of the half-units of
the rounded cells that it depends on. A row whose E or S is blank, or whose
bound divides by a pivot of 0, is reported as not checked.

Output (--format)
  text      summary, the answer's verdicts, first error explained as its
            cell's hint on the student's numbers (formula, numbers, result)
            beside the key, blank cells, flagged rows, the table with a mark
            after each cell (the default)
  markdown  the same report in Markdown, the table with its marks
  html      a page with the cells coloured by verdict
  json      {"verdicts": [...], "rows": [...], "answers": [...],
             "first_error": {...} or null, "counts": {...}}

Exit status
  0  every cell and every answer line correct
  1  some cell or answer line not correct (or blank)
  2  input that cannot be read (the message gives its line and column), a
     table for another system, a system that the program cannot solve, or a
     wrong command line
  3  the report could not be written

Example
  trivekta-table check --separator , student.csv
)";
}

}  // namespace cli
