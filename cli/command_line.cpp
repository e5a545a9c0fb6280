/*
 * Turns the main trivekta-table arguments into a CommandLine value, and supplies the usage, help
 * and version texts printed for it. ParseCommandLine passes the arguments to the shared
 * ParseSubcommandArgs, declaring "format" and "separator" as options that take a value and
 * "explain", "exact" and "version" as flags. It then checks the results in a fixed order: parser
 * error, help or version, format name, separator text, the explain/exact and format combination,
 * and finally the field count. The first failure returns a kUsageError line carrying its message.
 * LooksLikeOption is exported and decides whether an argument is an option or a field text, so
 * that negative numbers stay fields.
 */
#include "cli/command_line.h"

#include "cli/separator_option.h"
#include "cli/subcommand_options.h"
#include "cli/version.h"
#include "entry/entry.h"
#include "solver/scheme_layout.h"

namespace cli {

// True only for "-" or "--" followed directly by an ASCII letter. So "-h" and "--format" are
// options, while "-2,15" (digit), "-", "--" (too short) and "--1" are not. A letter outside A–Z
// and a–z, such as a Cyrillic one, does not make an option either.
bool LooksLikeOption(std::string_view arg) {
  return arg.size() >= 2 && arg[0] == '-' &&
         ((arg[1] >= 'a' && arg[1] <= 'z') || (arg[1] >= 'A' && arg[1] <= 'Z') ||
          (arg[1] == '-' && arg.size() >= 3 && ((arg[2] >= 'a' && arg[2] <= 'z') || (arg[2] >= 'A' && arg[2] <= 'Z'))));
}

namespace {

// Matching is exact and case-sensitive, so "JSON" or " json" gives nullopt. The caller turns
// nullopt into a usage error that lists the six accepted names.
std::optional<report::Format> FormatNamed(std::string_view name) {
  if (name == "text") return report::Format::kText;
  if (name == "csv") return report::Format::kCsv;
  if (name == "markdown") return report::Format::kMarkdown;
  if (name == "json") return report::Format::kJson;
  if (name == "html") return report::Format::kHtml;
  if (name == "latex") return report::Format::kLatex;
  return std::nullopt;
}

// Only action and error are set; every other member keeps the default that CommandLine declares.
// Callers should look at action before reading fields or options.
CommandLine UsageError(std::string message) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.error = std::move(message);
  return line;
}

}  // namespace

// Options are only collected at first and validated afterwards, so their order on the command line
// does not affect the outcome. For example, "--explain --format csv" and "--format csv --explain"
// both fail at the combination check.
CommandLine ParseCommandLine(std::span<const std::string_view> args) {
  // Names listed in kNames take a value and land in parsed.values; names in kFlags take none and
  // land in parsed.flags. Anything else is left to ParseSubcommandArgs to reject.
  static constexpr std::string_view kNames[] = {"format", "separator"};
  static constexpr std::string_view kFlags[] = {"explain", "exact", "version"};
  SubcommandArgs parsed;
  // A parser error is reported before help is considered, so a malformed argument list fails even
  // when it also holds --help.
  if (const std::string error = ParseSubcommandArgs(args, kNames, parsed, kFlags); !error.empty())
    return UsageError(error);
  CommandLine line;
  // Help wins when both help and version are given. Either one returns before --format and
  // --separator are checked, so "--help --format bogus" still shows help.
  if (parsed.help || parsed.version) {
    line.action = parsed.help ? CommandLine::Action::kHelp : CommandLine::Action::kVersion;
    return line;
  }
  // Positional arguments become field texts as they are, with blanks kept, matching the help
  // text's "taken exactly as given".
  line.fields = std::move(parsed.positional);
  line.explain = parsed.flags.contains("explain");
  line.exact = parsed.flags.contains("exact");
  // Without --format, line.format keeps its CommandLine default, which the combination check below
  // compares against kText and kJson.
  if (const auto it = parsed.values.find("format"); it != parsed.values.end()) {
    const std::optional<report::Format> format = FormatNamed(it->second);
    if (!format) return UsageError("unknown format '" + it->second + "' (text, csv, markdown, json, html or latex)");
    line.format = *format;
  }
  if (const auto it = parsed.values.find("separator"); it != parsed.values.end()) {
    // An explicit separator must be what it says; the fallback to "." is only for the
    // regional settings.
    const std::optional<numtext::DecimalSeparator> separator = numtext::DecimalSeparator::FromText(it->second);
    // An unusable explicit separator is a usage error instead of a silent switch to ".". The
    // message comes from SeparatorOptionError, so its wording matches other commands that take the
    // option.
    if (!separator) return UsageError(SeparatorOptionError(it->second));
    line.separator = *separator;
  }
  // This runs after line.format has its final value, so the rule holds whichever order the options
  // came in. For example, "--exact --format markdown" is refused, while "--exact" alone passes
  // only if the default format is text or json.
  if ((line.explain || line.exact) && line.format != report::Format::kText && line.format != report::Format::kJson)
    return UsageError("--explain and --exact work with --format text or json");
  // n equations take n(n+1) field texts.
  if (!line.fields.empty() && !solver::EquationsForFieldCount(line.fields.size()))
    return UsageError(solver::FieldCountsText() + " field texts are needed (2 to 9 equations), " +
                      std::to_string(line.fields.size()) + " given");
  // A non-empty field list that reaches here has n(n+1) entries for an accepted n, for example 6
  // for two equations, 12 for three and 90 for nine. A count such as 13 has already returned a
  // usage error ending "13 given". An empty list skips that check, which the help text describes
  // as reading systems from standard input.
  return line;
}

// Short form for wrong command lines. It points to --help rather than repeating the option
// details.
std::string_view UsageText() {
  return "Usage: trivekta-table [--format text|csv|markdown|json|html|latex] [--separator C] [--explain] [--exact]\n"
         "                      [F1 ... F12 | F1 ... F6 | F1 ... F20 | ... | F1 ... F90]\n"
         "       trivekta-table check|generate [OPTIONS]\n"
         "Try 'trivekta-table --help' for more.\n";
}

// A raw string literal, so the Cyrillic words, the backslash line continuations and the \xNN and
// \r notations in the examples are printed verbatim and need no escaping. Its statements about
// field counts (6 to 90 for 2 to 9 equations) and the JSON keys should be kept in step with
// ParseCommandLine and the report formats.
std::string_view HelpText() {
  return R"(Usage: trivekta-table [--format text|csv|markdown|json|html|latex] [--separator C] [--explain] [--exact]
                      [F1 ... F12 | F1 ... F6 | F1 ... F20 | ... | F1 ... F90]
       trivekta-table check [OPTIONS] [FILE] [F1 ... F12]   mark a student's table
       trivekta-table generate [OPTIONS]                    worksheets with answer keys
       (see 'trivekta-table check --help' and 'trivekta-table generate --help')

Solves systems of three linear equations by the Gauss single-division scheme with
control sums, as the Trivekta window does, and prints the calculation table
(13 rows by 8 columns) and the answer.

  a11*x1 + a12*x2 + a13*x3 = b1
  a21*x1 + a22*x2 + a23*x3 = b2
  a31*x1 + a32*x2 + a33*x3 = b3

The same scheme solves systems of 2 to 9 equations (a11*x1 + ... + a1n*xn = b1,
..., an1*x1 + ... + ann*xn = bn), given by their n(n+1) field texts: 6, 12, 20,
30, 42, 56, 72 or 90 of them, row by row (a11 ... a1n b1 a21 ... bn). The table
of n equations has 1 + n(n+1)/2 + 2n rows and n + 5 columns: x1 ... xn,
"свободные", "E", "S", "невязки"; blocks "A", "A1", "A2" ... and "B".

Systems
  F1 ... F12      One system: the twelve field texts in the order of the fields,
                  a11 a12 a13 b1 a21 a22 a23 b2 a31 a32 a33 b3, taken exactly as
                  given (blanks kept, no key filter), like text pasted into the
                  fields. An argument that begins with "-" and a letter is an
                  option; any other, such as "-2,15", is a field text. "--" ends
                  the options. 6, 20, 30, 42, 56, 72 or 90 field texts give a
                  system of 2, 4, 5, 6, 7, 8 or 9 equations; any other number
                  is a wrong command line.
  (none)          Systems from standard input, one per line: the twelve field
                  texts separated by ";", verbatim (no quoting: every ";"
                  separates). Lines that are empty or hold only blanks and tabs
                  are skipped; a "\r" before the line end and a UTF-8 byte-order
                  mark at the start are dropped. Each system is solved in a
                  fresh table, in input order. Each line's number of fields
                  gives its number of equations, as above. A line with any other
                  number of fields (the message names it), or longer than
                  16 MiB, gets a message naming its line number and no table.
                  Memory stays bounded whatever the input: lines are taken in
                  chunks of up to 1024 lines or 4 MiB and one line more, at most
                  16 MiB is kept from one chunk to the next, and the longest
                  lines (whose messages quote them) need up to about 400 MiB.

Options
  --separator C   The decimal separator, for reading the fields and writing the
                  numbers: exactly one character, not a digit, "E", "e",
                  "+", "-", a blank or a control character. Default: the one
                  of the regional settings (the first set of LC_ALL,
                  LC_NUMERIC, LANG), as the window takes it; "." for C, POSIX
                  or none, and for a character that cannot serve. In batch
                  mode a separator ";" cannot occur inside a field.
  --format F      How each system is printed (UTF-8):
                  text      the table in columns aligned by character, then
                            "ОТВЕТ:" with the lines x1, x2, x3 (the default)
                  csv       the table's 13 rows, fields separated by ";" and
                            quoted where needed, then the three answer lines
                  markdown  a pipe table, then the answer
                  json      one JSON object per system and line:
                            {"cells": [13 rows of 8 strings, row 0 first],
                             "answer": ["x1= ...", "x2= ...", "x3= ..."] or null,
                             "refused": "Не все поля заполнены!!!" or null,
                             "error": {"class": ..., "message": ...} or null,
                             "table_shown": true|false,
                             "box": the text of the window's message box or
                                    error box, or null}
                            Cells that the solve never wrote are "". A system
                            of n equations other than three begins with
                            "size": n, and has the rows and columns of its
                            table and n answer lines.
                  html      a <table> fragment, then the answer
                  latex     a tabular fragment, then the answer (for a
                            document with T2A fonts and Russian babel)
                  For text, csv, markdown, html and latex an empty line parts the systems.
  --explain       How each written cell was obtained, in the order of writing
                  (text and json only). text: after the answer, an empty line
                  and a numbered list, one line a cell, in Russian, e.g.
                    17. Строка 4 (блок A, уравнение 1, делённое на a11),
                        столбец x2: a′12 = a12 / a11 = -2,15 / 1,14 =
                        -1,8859649122807 → -1,8860 (дальше в расчёте
                        используется -1,8860)
                  (on one line): the formula with textbook names and with the
                  numbers taken, the stored result before rounding (15
                  significant digits, or as many as show which way it
                  rounds), the text written and whether later steps use it;
                  a stop is told in Russian. json: "explain": [{"cell": [c, r],
                  "formula", "operands": [{"name", "text"}], "value" (the
                  stored double as a number), "text", "committed",
                  "e_minus_s" (S cells only), "fault", "hint" (the line of the
                  text list)}], then "headings": [{"cell": [c, r], "hint"}]
                  for row 0 and column 0, then "field": the field (from 1)
                  that was refused (the first empty one, or else the first
                  "0") or does not parse, or null; a stopped solve's list
                  ends at the faulted cell, with "value" and "text" null and
                  "fault" its message. No table, no list ([] in json).
  --exact         The exact solution of the system as typed (each field's text
                  taken as an exact decimal) with 10 significant digits, and
                  the error of each answer line against it, the line's
                  number minus the exact value (text and json only). text: after the answer, an empty line, "Точное
                  решение:", a line for each unknown (x1, x2, x3 ...) and
                  whether every error is below 0,0001. json: "answer_hints":
                  [the hint of each answer line, x1 first] or null unless
                  solved, "exact_line": "Точное решение: ..." (what a copy of
                  the table ends with) or null when no table was shown,
                  "exact": {"x": [a text per unknown], "error": [a text per
                  unknown] or null when the solve stopped,
                  "within": true|false}, or null for a singular system or
                  when no table was shown, then "exact_lines": [the lines
                  the text output writes after the empty line] or null when
                  no table was shown.
  -h, --help      Show this help.
  --version       Show the version.

Refused and stopped systems
  A system with an empty field or a field of exactly "0" is refused: the window's
  message "Не все поля заполнены!!!" goes to standard error and, as in the window,
  no table is shown (json: all cells "", "refused" set). A field that is not a
  number stops the system the same way, with the error's text. An error during
  the solve (such as a zero pivot) prints the table as far as it got, with no
  answer; the error's text, with a period added as the window's error box adds
  it, goes to standard error. In batch mode each message begins with
  "line N: ". Characters that would not print show as \xNN. The run goes on
  with the next system.

Exit status
  0  every system was solved
  1  a system was refused or stopped, a line was malformed, or output failed
  2  wrong command line

Examples
  trivekta-table --separator , 1,14 -2,15 -5,11 -4,16 -0,71 0,81 -0,02 -0,17 \
                 0,42 -1,13 7,05 6,15
  printf '2;1;-1;8;-3;-1;2;-11;-2;1;2;-3\n' | trivekta-table --format json
  trivekta-table --separator , --explain --exact 1,14 -2,15 -5,11 -4,16 \
                 -0,71 0,81 -0,02 -0,17 0,42 -1,13 7,05 6,15
)";
}

// Returns the shared kVersionLine from cli/version.h unchanged, so every command that shows the
// version prints the same line.
std::string_view VersionText() { return kVersionLine; }

}  // namespace cli
