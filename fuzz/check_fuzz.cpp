// Reading and marking a student's table, on any input, through the whole check command.
//
// Two targets are built from this file: fuzz_check takes the mode "raw" only, fuzz_check_own
// (TRIVEKTA_FUZZ_OWN_TABLES) the mode "own" only. An own table is solved and then marked, at up to
// nine equations, which under the sanitizers takes some ten times as long as a raw input; apart,
// neither starves the other of runs.
//
// Input: byte 0 picks the mode and the separator; then
//   - mode "raw": bits 3 and 4 of byte 0 pick the format (text, markdown, html, json), the rest is
//     the table file, marked once in that format (every format once per input would take four
//     times as long for the same coverage). The command ends in a report or a message with
//     status 0, 1 or 2; the messages are well-formed UTF-8 with no terminal control;
//     the report is well-formed UTF-8 with no terminal control, and in its format well formed:
//     html tags nested and closed, text outside tags free of raw "<" and stray "&"; markdown
//     table rows all of one count of cells (n + 5 for n equations); json one valid object with
//     the marking's keys.
//   - mode "own": bits 3 to 5 of byte 0 pick the number of equations n (0: three, 1: two, k: k + 2),
//     the next n(n+1) bytes make the system's fields (tenths from -2,0 to 2,0, zero written "0,0"
//     or "-0,0"), the byte after them picks a variant of the program's own --format csv table: without
//     its heading row and/or heading column, with "\r\n" line ends, a byte-order mark, every cell
//     quoted; bit 5 of that byte gives the fields on the command line too. A system that the
//     program solves gives a table that marks correct in every cell and answer line, with the
//     fields given and without.
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "cli/check_command.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/html_check.h"
#include "fuzz/text_checks.h"
#include "fuzz/json_check.h"
#include "numtext/faults.h"
#include "report/report.h"
#include "solver/system_run.h"
#include "teach/marking.h"
#include "teach/student_table.h"

namespace {

using fuzzcheck::HoldsTerminalControls;
using fuzzcheck::WellFormedUtf8;

constexpr std::string_view kSeparators[] = {",", ".", ";", "\u066B"};
[[maybe_unused]] constexpr const char* kFormats[] = {"text", "markdown", "html", "json"};

// Every pipe-table row has the same number of cells, that of a table of 2 to 9 equations (7 to
// 14): one pipe more, not escaped by a backslash.
bool WellFormedMarkdown(std::string_view markdown) {
  std::istringstream lines{std::string(markdown)};
  int rowPipes = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("|")) continue;
    int pipes = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\') {
        ++i;
        continue;
      }
      pipes += line[i] == '|';
    }
    if (pipes < 8 || pipes > 15 || (rowPipes != 0 && pipes != rowPipes)) return false;
    rowPipes = pipes;
  }
  return true;
}

bool ValidMarkingJson(std::string_view json) {
  if (!json.ends_with("}\n")) return false;
  const std::optional<jsoncheck::Value> v = jsoncheck::Reader(json).Document();
  if (!v || v->type != jsoncheck::Value::Type::kObject) return false;
  // "size" for other than three equations, then "notes" when the file was read otherwise than
  // as written (its encoding, its decimal separator): a list of texts.
  std::size_t first = 0;
  if (first < v->keys.size() && v->keys[first] == "size") ++first;
  if (first < v->keys.size() && v->keys[first] == "notes") {
    const jsoncheck::Value& notes = v->items[first];
    if (notes.type != jsoncheck::Value::Type::kArray || notes.items.empty()) return false;
    for (const jsoncheck::Value& note : notes.items)
      if (note.type != jsoncheck::Value::Type::kString || note.text.empty()) return false;
    ++first;
  }
  const std::vector<std::string> keys = {"verdicts", "rows", "answers", "first_error", "counts", "score"};
  if (std::vector<std::string>(v->keys.begin() + static_cast<std::ptrdiff_t>(first), v->keys.end()) != keys)
    return false;
  // Each answer line says how near the exact solution it is.
  for (const jsoncheck::Value& answer : v->items[first + 2].items) {
    if (answer.keys.size() != 7 || answer.keys[5] != "exact" || answer.keys[6] != "near_exact") return false;
    if (answer.items[6].type != jsoncheck::Value::Type::kBool) return false;
  }
  // The score: its total, its parts, and the row where the control sums first disagree (or null).
  const jsoncheck::Value& score = v->items.back();
  const std::vector<std::string> scoreKeys = {"total", "cells", "answer", "control_penalty", "first_flagged_row"};
  if (score.type != jsoncheck::Value::Type::kObject || score.keys != scoreKeys) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (score.items[i].type != jsoncheck::Value::Type::kNumber) return false;
  const jsoncheck::Value::Type row = score.items[4].type;
  return row == jsoncheck::Value::Type::kNumber || row == jsoncheck::Value::Type::kNull;
}

struct Run {
  int status;
  std::string out, err;
};

Run Check(const std::string& input, std::vector<std::string> args, numtext::DecimalSeparator separator) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::istringstream in(input);
  std::ostringstream out, err;
  Run run;
  run.status = cli::RunCheckCommand(views, separator, in, out, err);
  run.out = out.str();
  run.err = err.str();
  numtext::ResetFloatingPoint();
  return run;
}

[[maybe_unused]] void FuzzRaw(std::string_view table, const char* format, numtext::DecimalSeparator separator) {
  const Run run = Check(std::string(table), {"--format", format}, separator);
  FUZZ_CHECK(run.status == 0 || run.status == 1 || run.status == 2);
  FUZZ_CHECK((run.status == 2) == !run.err.empty());
  FUZZ_CHECK(WellFormedUtf8(run.err) && !HoldsTerminalControls(run.err, /*tabAllowed=*/true));
  FUZZ_CHECK(WellFormedUtf8(run.out) && !HoldsTerminalControls(run.out, /*tabAllowed=*/true));
  if (run.status == 2) {
    FUZZ_CHECK(run.out.empty());
    return;
  }
  const std::string_view f = format;
  if (f == "html") FUZZ_CHECK(fuzzcheck::WellFormedHtml(run.out));
  if (f == "markdown") FUZZ_CHECK(WellFormedMarkdown(run.out));
  if (f == "json") FUZZ_CHECK(ValidMarkingJson(run.out));
}

// The program's own table, changed only in ways that a spreadsheet or an editor changes it.
std::string Variant(const std::string& csv, int rows, unsigned flags) {
  const bool noHeadingRow = flags & 1, noHeadingColumn = flags & 2, crlf = flags & 4, bom = flags & 8,
             quoted = flags & 16;
  std::istringstream lines(csv);
  std::string result = bom ? "\xEF\xBB\xBF" : "";
  int row = 0;
  for (std::string line; std::getline(lines, line); ++row) {
    const bool tableRow = row < rows;
    if (noHeadingRow && row == 0) continue;
    std::string out;
    if (tableRow && (noHeadingColumn || quoted)) {
      // Split the program's own quoting (a quoted cell holds no line break).
      std::vector<std::string> cells(1);
      bool inQuotes = false;
      for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
          if (inQuotes && i + 1 < line.size() && line[i + 1] == '"') {
            cells.back() += '"';
            ++i;
          } else {
            inQuotes = !inQuotes;
          }
        } else if (c == ';' && !inQuotes) {
          cells.emplace_back();
        } else {
          cells.back() += c;
        }
      }
      for (std::size_t c = noHeadingColumn ? 1 : 0; c < cells.size(); ++c) {
        if (!out.empty() || c > (noHeadingColumn ? 1u : 0u)) out += ';';
        std::string cell = cells[c];
        const bool mustQuote = quoted || cell.find_first_of(";\"") != std::string::npos;
        if (mustQuote) {
          std::string q = "\"";
          for (const char ch : cell) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
          cell = q + "\"";
        }
        out += cell;
      }
    } else {
      out = line;
    }
    result += out + (crlf ? "\r\n" : "\n");
  }
  return result;
}

[[maybe_unused]] void FuzzOwn(const std::uint8_t* data, std::size_t size, int n, numtext::DecimalSeparator separator) {
  const std::size_t count = static_cast<std::size_t>(n * (n + 1));
  if (size < count + 1) return;
  std::vector<std::string> fields(count);
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const int tenths = data[k] % 41 - 20;
    const int magnitude = tenths < 0 ? -tenths : tenths;
    fields[k] = (tenths < 0 || (tenths == 0 && data[k] >= 128) ? "-" : "") + std::to_string(magnitude / 10) +
                std::string(separator.Text()) + std::to_string(magnitude % 10);
  }
  const solver::SystemRun run = solver::RunSystem(std::span<const std::string>(fields), separator);
  if (run.outcome != solver::Outcome::kSolved) return;
  std::string csv;
  report::AppendCsvReport(run, csv);
  const std::string input = Variant(csv, run.Rows(), data[count]);

  std::vector<std::string> args = {"--format", "json"};
  if (data[count] & 32) {
    args.push_back("-");
    args.insert(args.end(), fields.begin(), fields.end());
  }
  const Run check = Check(input, args, separator);
  if (check.status != 0)
    std::fprintf(stderr, "%s\n--\n%s\n--\n%s\n", input.c_str(), check.err.c_str(), check.out.c_str());
  FUZZ_CHECK(check.status == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  numtext::ResetFloatingPoint();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const numtext::DecimalSeparator separator = *numtext::DecimalSeparator::FromText(kSeparators[data[0] & 3]);
#ifdef TRIVEKTA_FUZZ_OWN_TABLES
  if (data[0] & 4) {
    const int k = (data[0] >> 3) & 7;
    FuzzOwn(data + 1, size - 1, k == 0 ? 3 : k == 1 ? 2 : k + 2, separator);
  }
#else
  if (!(data[0] & 4))
    FuzzRaw(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), kFormats[(data[0] >> 3) & 3],
            separator);
#endif
  return 0;
}
