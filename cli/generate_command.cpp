/*
 * Runs the "generate" subcommand. RunGenerateCommand splits the arguments with ParseSubcommandArgs
 * and answers --help. Then ReadOptions fills a GenerateRequest option by option, and CheckRequest
 * rejects options that conflict once all are known. WriteWorksheets produces the output in one of
 * two ways: for PDF, the writer pulls pages one at a time; for every other format, text pieces are
 * appended to a buffer that is flushed to the output file or to `out`. Command-line errors end
 * with kExitUsage and a hint, while generation and write failures end with kExitNotAllSolved.
 */
#include "cli/generate_command.h"

#include "cli/batch.h"
#include "cli/output_file.h"
#include "cli/separator_option.h"
#include "cli/subcommand_options.h"
#include "report/utf8.h"
#include "report/worksheet_report.h"
#include "solver/scheme_layout.h"
#include "teach/variant.h"

namespace cli {

namespace {

using report::WorksheetFormat;

// The names are compared exactly, so "PDF" or "Html" are refused as unknown formats.
std::optional<WorksheetFormat> WorksheetFormatNamed(std::string_view name) {
  if (name == "lines") return WorksheetFormat::kLines;
  if (name == "markdown") return WorksheetFormat::kMarkdown;
  if (name == "html") return WorksheetFormat::kHtml;
  if (name == "latex") return WorksheetFormat::kLatex;
  if (name == "pdf") return WorksheetFormat::kPdf;
  return std::nullopt;
}

// Used once the command line has been accepted, for failures of generation or writing. Unlike
// GenerateUsageError, it adds no hint to try --help.
int Failed(std::ostream& err, const std::string& message) {
  err << "trivekta-table generate: " << message << '\n';
  return kExitNotAllSolved;
}

// The message can quote an argument as the user typed it (an unknown format, an unexpected
// argument), so it is passed through report::PrintableText before printing.
int GenerateUsageError(std::ostream& err, const std::string& message) {
  err << "trivekta-table generate: " << report::PrintableText(message)
      << "\nTry 'trivekta-table generate --help' for more.\n";
  return kExitUsage;
}

// What the command line asks for.
struct GenerateRequest {
  // Holds the worksheet and generation settings. Its separator is preset from the locale by
  // RunGenerateCommand, so --separator overrides it.
  teach::WorksheetOptions worksheet;
  WorksheetFormat format = WorksheetFormat::kLines;
  std::string output;
  // Set by --part. CheckRequest uses it to refuse --part with --format lines, since
  // worksheet.tasks and worksheet.key alone cannot show whether --part was given.
  bool partGiven = false;
  // Plays the same role for --key and --no-guide.
  bool sheetOptionGiven = false;  // --key or --no-guide
};

// Reads each option into the request; the first that cannot be read gives its message.
std::string ReadOptions(const SubcommandArgs& parsed, GenerateRequest& request) {
  teach::WorksheetOptions& worksheet = request.worksheet;
  teach::GenerateOptions& options = worksheet.generate;
  // The loop includes the two flags, blank-tables and no-guide, since they are handled below. Any
  // name not matched by a branch is passed over silently, so a new option must be added both here
  // and to the lists in RunGenerateCommand.
  for (const auto& [name, value] : parsed.values) {
    if (name == "count") {
      // Bounded below by the size's own bound, once the size is known.
      const auto n = WholeNumber(value, 1, teach::kMaxTask);
      if (!n) return "--count must be a whole number from 1 to " + std::to_string(teach::kMaxTask);
      options.count = static_cast<int>(*n);
    } else if (name == "seed") {
      const auto n = WholeNumber(value, 0, UINT64_MAX);
      // The message spells out UINT64_MAX in decimal, so it must change together with the bound
      // above.
      if (!n) return "--seed must be a whole number from 0 to 18446744073709551615";
      options.seed = *n;
    } else if (name == "decimals") {
      const auto n = WholeNumber(value, 0, teach::kMaxDecimals);
      // Here and in the --range and --size messages, the limits are written out as text, while the
      // --count message is built from the constant. Changing teach::kMaxDecimals, teach::kMaxRange
      // or the solver's equation limits therefore needs these texts edited as well.
      if (!n) return "--decimals must be a whole number from 0 to 4";
      options.decimals = static_cast<int>(*n);
    } else if (name == "range") {
      const auto n = WholeNumber(value, 1, teach::kMaxRange);
      if (!n) return "--range must be a whole number from 1 to 1000";
      options.range = static_cast<int>(*n);
    } else if (name == "size") {
      const auto n = WholeNumber(value, solver::kMinEquations, solver::kMaxEquations);
      if (!n) return "--size must be a whole number of equations from 2 to 9";
      options.equations = static_cast<int>(*n);
    } else if (name == "format") {
      const auto f = WorksheetFormatNamed(value);
      if (!f) return "unknown format '" + value + "' (lines, markdown, html, latex or pdf)";
      request.format = *f;
    } else if (name == "output") {
      if (value.empty()) return "--output needs a file name";
      request.output = value;
    } else if (name == "separator") {
      const auto separator = numtext::DecimalSeparator::FromText(value);
      // A ";" separator passes this check and is refused only in CheckRequest.
      if (!separator) return SeparatorOptionError(value);
      options.separator = *separator;
    } else if (name == "part") {
      if (value != "all" && value != "tasks" && value != "key")
        return "unknown part '" + value + "' (all, tasks or key)";
      // "all" leaves both tasks and key true, "tasks" clears key, and "key" clears tasks. Exactly
      // one of the three values is accepted.
      worksheet.tasks = value != "key";
      worksheet.key = value != "tasks";
      request.partGiven = true;
    } else if (name == "blank-tables") {
      worksheet.blankTables = true;
    } else if (name == "key") {
      if (value != "hand" && value != "program") return "unknown key '" + value + "' (hand or program)";
      // Also marks that a sheet-only option was given, so that --format lines refuses it.
      worksheet.keyKind = value == "hand" ? teach::KeyKind::kHand : teach::KeyKind::kProgram;
      request.sheetOptionGiven = true;
    } else if (name == "no-guide") {
      worksheet.guide = false;
      request.sheetOptionGiven = true;
    }
  }
  return {};
}

// The options that are wrong together, once all are read.
std::string CheckRequest(const GenerateRequest& request) {
  // Runs after every option has been read, so the verdict does not depend on the order of the
  // options.
  const teach::GenerateOptions& options = request.worksheet.generate;
  // Every task's variant code must name a task that a table can be marked against.
  if (options.count > teach::MaxTask(options.equations))
    return "--count must be a whole number from 1 to " + std::to_string(teach::MaxTask(options.equations)) + " for " +
           std::to_string(options.equations) + " equations";
  // The lines are input for the batch mode, which splits at every ";".
  if (options.separator.Text() == ";") return "the separator ';' would split the fields of a line";
  // --blank-tables is read straight from the worksheet flag. --part needs partGiven, because the
  // part flags are the same for "all" as for no --part at all.
  if (request.format == WorksheetFormat::kLines && (request.partGiven || request.worksheet.blankTables))
    return "--part and --blank-tables are for worksheets; --format lines gives the fields only";
  if (request.format == WorksheetFormat::kLines && request.sheetOptionGiven)
    return "--key and --no-guide are for worksheets; --format lines gives the fields only";
  // The PDF writer is handed file.Descriptor(), so there must be an output file to write into.
  if (request.format == WorksheetFormat::kPdf && request.output.empty()) return "--format pdf needs --output FILE";
  return {};
}

// Makes the worksheets and writes them to the output file or to `out`.
int WriteWorksheets(const GenerateRequest& request, const PdfWriter& writePdf, std::ostream& out, std::ostream& err) {
  const teach::WorksheetOptions& worksheet = request.worksheet;
  const std::string& output = request.output;
  OutputFile file;
  std::string error;
  // The file is opened before anything is generated, so a bad path fails before any work is done.
  if (!output.empty() && !file.Open(output, error)) return Failed(err, error);

  // The worksheet is made a page at a time and written in pieces, so that memory stays bounded
  // whatever the count.
  std::string pending;
  // Writes the buffer only once it holds at least `atLeast` bytes, then empties it. With kPiece as
  // the threshold, a 40000-byte buffer waits for more. A call with 0 always writes whatever is
  // left. On failure the reason is left in `error`.
  const auto flushPending = [&](std::size_t atLeast) {
    if (pending.size() < atLeast) return true;
    if (!output.empty()) {
      if (!file.Write(pending, error)) return false;
    } else {
      out.write(pending.data(), static_cast<std::streamsize>(pending.size()));
      // The stream is checked after each piece, so a failed write ends the run at that piece
      // rather than only at the end.
      if (!out) {
        error = "cannot write the output";
        return false;
      }
    }
    pending.clear();
    return true;
  };
  // 64 KiB: the amount the buffer may grow before the callback from AppendWorksheet writes it out.
  constexpr std::size_t kPiece = 1 << 16;

  std::string generateError;
  if (request.format == WorksheetFormat::kPdf) {
    teach::WorksheetPages pages(worksheet);
    teach::Page page;
    // The PDF writer pulls pages through this callback. pages.Next fills `page` and returns false
    // both at the end and on a generation failure; only in the second case is generateError set.
    const PdfPageSource nextPage = [&](PdfPage& pdfPage) {
      if (!pages.Next(page, generateError)) return false;
      pdfPage.html = report::PdfPageHtml(page, worksheet);
      pdfPage.landscape = report::LandscapePage(page, worksheet);
      return true;
    };
    const std::string failure = writePdf(nextPage, file.Descriptor());
    // A generation failure is reported in preference to the writer's own message, and is checked
    // first.
    if (!generateError.empty()) return Failed(err, generateError);
    if (!failure.empty()) return Failed(err, file.Failure(failure));
  } else if (!report::AppendWorksheet(worksheet, request.format, pending, generateError,
                                      [&](std::string&) { return flushPending(kPiece); })) {
    // If AppendWorksheet fails with generateError empty, the failure came from the flush callback,
    // whose reason is in `error`.
    return Failed(err, generateError.empty() ? error : generateError);
  }
  // Writes out the remainder of the text formats. On the PDF path nothing is ever appended to
  // `pending`, so it is empty here.
  if (!flushPending(0)) return Failed(err, error);
  if (!output.empty()) {
    // The --output help says the output goes to a temporary file that is renamed to FILE once all
    // of it is written. Every failure before this point returns without reaching Commit.
    if (!file.Commit(error)) return Failed(err, error);
  } else {
    // Standard output may be buffered, so the flush brings any write error to light before exit 0
    // is returned.
    out.flush();
    if (!out) return Failed(err, "cannot write the output");
  }
  return kExitAllSolved;
}

}  // namespace

// The order matters: parse, help, positional arguments, ReadOptions, CheckRequest, then the
// PDF-writer check, then writing. Any usage error is therefore reported with exit 2 before the run
// looks for a PDF writer.
int RunGenerateCommand(std::span<const std::string_view> args, numtext::DecimalSeparator localeSeparator,
                       const PdfWriter& writePdf, std::ostream& out, std::ostream& err) {
  // The options that take a value. kFlags lists the two that take none; both lists go to
  // ParseSubcommandArgs and must match the branches in ReadOptions.
  static constexpr std::string_view kNames[] = {"count",  "seed",   "decimals",  "range", "size",
                                                "format", "output", "separator", "part",  "key"};
  static constexpr std::string_view kFlags[] = {"blank-tables", "no-guide"};
  SubcommandArgs parsed;
  if (const std::string error = ParseSubcommandArgs(args, kNames, parsed, kFlags); !error.empty())
    return GenerateUsageError(err, error);
  // Checked before the positional arguments and before any option is read, so "generate --help
  // --count x" prints the help rather than an error. A failed write of the help still ends with
  // exit 1.
  if (parsed.help) {
    out << GenerateHelpText();
    out.flush();
    if (out) return kExitAllSolved;
    err << "trivekta-table generate: cannot write the output\n";
    return kExitNotAllSolved;
  }
  // Only the first stray argument is named in the message.
  if (!parsed.positional.empty())
    return GenerateUsageError(err, "unexpected argument '" + parsed.positional.front() + "'");

  GenerateRequest request;
  // Set before ReadOptions, so --separator overrides the locale's separator.
  request.worksheet.generate.separator = localeSeparator;
  if (std::string error = ReadOptions(parsed, request); !error.empty()) return GenerateUsageError(err, error);
  if (std::string error = CheckRequest(request); !error.empty()) return GenerateUsageError(err, error);
  // An empty writePdf stands for a build without one. This is checked only after CheckRequest, so
  // the other command-line errors are reported first.
  if (request.format == WorksheetFormat::kPdf && !writePdf) {
    err << "trivekta-table generate: this build has no PDF writer (it was built without Qt Gui); "
           "use --format html or latex and print that\n";
    return kExitNotAllSolved;
  }
  return WriteWorksheets(request, writePdf, out, err);
}

// The text is also the user's documentation of the bounds, the page layout and the variant codes.
// Its numbers are written by hand, not taken from teach::kMaxTask, kMaxCondition or the other
// constants, so a change to those constants needs this text changed too.
std::string_view GenerateHelpText() {
  return R"(Usage: trivekta-table generate [--count N] [--seed S] [--size K] [--decimals D]
         [--range R] [--format lines|markdown|html|latex|pdf] [--output FILE]
         [--part all|tasks|key] [--blank-tables] [--key hand|program]
         [--no-guide] [--separator C]

Random systems for a worksheet, the same for the same seed on every machine.
A system has K equations (default 3) and K(K+1) fields; each field is a
number with at most D decimals (default 2) from -R to R (default 10), never 0.
A system is kept only when a person can work it by hand. The bounds grow with
R; at the default R = 10 they read 1000 and 0,5, and D changes none of them:
  - the solve completes, and every cell of the table is below 100*R in
    magnitude (R = 1: 100; R = 10: 1000; R = 1000: 100000), with no exponent;
  - every pivot (the divisor of each block's divided row: a11, then for three
    equations the table's v(2,5) and v(3,8)) is at least R/20 in magnitude
    (R = 1: 0,05; R = 10: 0,5; R = 1000: 50);
  - the matrix is well conditioned: ||A||inf * ||A^-1||inf <= 100, exactly;
  - the table's own answer (x1 ... xK in the free-term column of block B, for
    three equations column 4 of rows 12, 11, 10, before the correction) is
    within 0,001 of the exact solution, and every answer line after the
    correction within 0,0001 (closer than 0,0001: an error of exactly 0,0001
    is not within), whatever R and D;
  - the hand table (the key's: every number rounded half away from zero to
    4 decimals, residuals and corrections to 6, each step from the numbers
    written) gives a corrected answer within 0,0001 of the exact solution.
    With 4 decimals in the residual column it would miss for 17 % of the
    kept systems of 2 equations, 38 % of 3 and 81 % of 6; with 6 it rejected
    none of 20000 draws of each size at the defaults.
The bounds for each K (the same for every K):
  K                     2      3      4      5      6      7      8      9
  cells below       100*R  100*R  100*R  100*R  100*R  100*R  100*R  100*R
  pivots at least    R/20   R/20   R/20   R/20   R/20   R/20   R/20   R/20
  condition <=        100    100    100    100    100    100    100    100
  table's answer    0,001  0,001  0,001  0,001  0,001  0,001  0,001  0,001
  answer lines     0,0001 0,0001 0,0001 0,0001 0,0001 0,0001 0,0001 0,0001
  hand answer      0,0001 0,0001 0,0001 0,0001 0,0001 0,0001 0,0001 0,0001
Every K checks the answer lines too, though after the other promises this
rarely rejects a system (at the defaults about 1 in 50000 draws).
A kept system costs about 1 to 3 draws at the defaults (9 equations: 3) and
at most about 60 at R = 1 with 0 decimals (9 equations), where most systems
meet a zero pivot.

Each task carries its variant code: the seed, the task's number and the
settings that differ from the defaults, such as 2026-4, 2026-4-d1-r1
(decimals 1, range 1) or 2026-4-n4 (4 equations). The code names the system,
so that a student's table can be marked against it.

A worksheet (markdown, html, latex, pdf) begins with lines for the student's
name, group and date, the rules of marking and what the work must hold, then
the tasks (6 on the first page, 9 on each next), then a page of guide (how
the table is worked by hand, with an example of two equations), then the key:
each task's whole table and answer, 2 a page. With K equations the tasks a page are
  K                  2    3    4    5    6    7    8    9
  first page         7    6    4    4    3    3    2    2
  next pages        11    9    7    6    5    4    4    3
and the keys 2 a page for 2 and 3 equations, 1 a page from 4 on; from 5
equations on the tables are printed smaller, and a blank table of 5 or more
equations is printed across the page (A4 landscape) and runs on over the
next page. A task's heading never stays at the
foot of a page without its task; negative numbers are printed with the minus
sign U+2212 throughout (in LaTeX, in math mode).

Options
  --count N       Number of systems (default 1), at most 5000 for K = 2,
                  4000 for 3, 2000 for 4, 1000 for 5, 600 for 6, 300 for 7,
                  200 for 8 and 120 for 9: a variant code names no later
                  task, since marking a table against it draws every system
                  before it (at most about 0,3 s).
  --seed S        Seed, 0 to 2^64-1 (default 1). The first N systems of a seed
                  are the same whatever --count is.
  --size K        Equations of each system, 2 to 9 (default 3).
  --decimals D    Decimals of the fields, 0 to 4 (default 2).
  --range R       Largest magnitude of a field, 1 to 1000 (default 10).
  --separator C   Decimal separator (default: the regional settings'); not ";".
                  In LaTeX, a separator that pdfLaTeX cannot print (such as
                  U+066B) is declared to print as a comma.
  --format F      lines     the K(K+1) fields ";"-separated, one system a
                            line, ready for the batch mode (the default)
                  markdown  the worksheet; tables as HTML blocks
                  html      a page to print; each page of the worksheet
                            begins a new printed page
                  latex     the same as a LaTeX document (T2A, Russian babel)
                  pdf       the worksheet as an A4 PDF; needs --output
  --part P        all (the default), tasks or key: the tasks without the key,
                  or the key alone, to print them apart (not for lines).
  --blank-tables  Each task on a sheet of its own with the lines for name,
                  group and date, the rules and an empty table of the task's
                  shape (headings and the given rows filled in), to hand one
                  sheet to each student (not for lines); under the table
                  the answer lines x1 = ... to fill in, and each sheet
                  followed by the guide's page. The table's cells are at
                  least 19 mm wide, room for a nine-character number
                  written by hand (such as -123,9005); from 5 equations
                  on, the sheet's pages are printed across (A4
                  landscape): in the PDF, by a browser printing the html,
                  and in LaTeX (TeX Live's pdflscape and longtable).
  --key K         hand (the default): the key is the faultless table worked
                  by hand by the guide's rule, 4 decimals a cell, 6 in the
                  residual column, E and S in every row; program: the
                  program's own table (some cells with 5 or 6 significant
                  digits, residuals from unrounded values). Not for lines.
  --no-guide      Leave out the guide's page (not for lines).
  --output FILE   Write to FILE instead of standard output. The text goes to a
                  temporary file in FILE's folder, renamed to FILE once all of
                  it is written: an error (a full disk, a size limit) says why
                  and leaves an old FILE as it was, and an interrupted run
                  (Ctrl+C, SIGTERM) removes its temporary file. A device or pipe (such as
                  /dev/stdout) is written in place; a symbolic link to a file
                  is refused.
  -h, --help      Show this help.

Limits
  Every format is made and written a page at a time, so memory stays bounded
  whatever N: about 25 MB for --count 1000 --format pdf (612 pages), 26 MB
  for nine equations. Time grows in proportion to N; processor time a task of
  a PDF, measured (bench_worksheet and whole runs; within about a third,
  with the machine), with --blank-tables in brackets:
  K            2            3            6            9
  pdf  0,02 (0,03)  0,02 (0,05)  0,12 (0,2)   0,25 (0,4) s
  so 4000 tasks of three equations take about 1,5 minutes as a PDF, 120 of
  nine about 30 s; with --blank-tables each sheet's guide page adds about
  0,03 s (--no-guide saves it). The other formats take about 0,0004 s a task of three
  equations. Drawing a system of K equations takes about 0,03 ms of
  processor time for K = 2, 0,13 ms for 4, 0,4 ms for 6 and 1,7 ms for 9.

Exit status: 0 written; 1 no system within the range and decimals keeps every
promise, the output cannot be written, or no PDF writer in this build; 2 a
wrong command line.

Example
  trivekta-table generate --count 6 --seed 2026 --format pdf --output work.pdf
)";
}

}  // namespace cli
