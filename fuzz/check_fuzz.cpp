// Reading and marking a student's table, on any input, through the whole check command.
//
// Input: byte 0 picks the mode and the separator; then
//   - mode "raw": the rest is the table file. In every format the command ends in a report or a
//     message with status 0, 1 or 2; the messages are well-formed UTF-8 with no terminal control;
//     the report is well-formed UTF-8 with no terminal control, and in its format well formed:
//     html tags nested and closed, text outside tags free of raw "<" and stray "&"; markdown
//     table rows all of one count of cells (n + 5 for n equations); json one valid object with
//     the marking's keys.
//   - mode "own": bits 3 to 5 of byte 0 pick the number of equations n (0: three, 1: two, k: k + 2),
//     the next n(n+1) bytes make the system's fields (tenths from -2,0 to 2,0, zero written "0,0"
//     or "-0,0"), the byte after them picks a variant of the program's own --format csv table: without
//     its heading row and/or heading column, with "\r\n" line ends, a byte-order mark, every cell
//     quoted. A system that the program solves gives a table that marks correct in every cell and
//     answer line, with the fields given and without.
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "cli/check_command.h"
#include "fuzz/fuzz_check.h"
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
constexpr const char* kFormats[] = {"text", "markdown", "html", "json"};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Tags nested and closed (the void <meta> apart), attribute values in double quotes without "<",
// text and attribute values free of raw "<" and of "&" that does not begin an entity.
bool WellFormedHtml(std::string_view html) {
  std::vector<std::string> open;
  auto entityAt = [&html](std::size_t i) {
    std::size_t j = i + 1;
    if (j < html.size() && html[j] == '#') ++j;
    const std::size_t start = j;
    while (j < html.size() && IsLetter(html[j])) ++j;
    return j > start && j < html.size() && html[j] == ';';
  };
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '&') {
      if (!entityAt(i)) return false;
      continue;
    }
    if (html[i] == '>') return false;
    if (html[i] != '<') continue;
    if (html.substr(i).starts_with("<!DOCTYPE html>")) {
      i += 14;
      continue;
    }
    const bool closing = i + 1 < html.size() && html[i + 1] == '/';
    std::size_t j = i + (closing ? 2 : 1);
    const std::size_t nameStart = j;
    while (j < html.size() && IsLetter(html[j])) ++j;
    const std::string name(html.substr(nameStart, j - nameStart));
    if (name.empty()) return false;
    // Attributes: name="value", values without '"' or '<'.
    while (j < html.size() && html[j] != '>') {
      if (html[j] == '<') return false;
      if (html[j] == '"') {
        const std::size_t end = html.find('"', j + 1);
        if (end == std::string_view::npos) return false;
        for (std::size_t k = j + 1; k < end; ++k) {
          if (html[k] == '<' || html[k] == '>') return false;
          if (html[k] == '&' && !entityAt(k)) return false;
        }
        j = end;
      }
      ++j;
    }
    if (j == html.size()) return false;
    if (closing) {
      if (open.empty() || open.back() != name) return false;
      open.pop_back();
    } else if (name != "meta") {
      open.push_back(name);
    }
    i = j;
  }
  return open.empty();
}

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
  const std::vector<std::string> keys = {"verdicts", "rows", "answers", "first_error", "counts"};
  const std::vector<std::string> sizedKeys = {"size", "verdicts", "rows", "answers", "first_error", "counts"};
  return v && v->type == jsoncheck::Value::Type::kObject && (v->keys == keys || v->keys == sizedKeys);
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

void FuzzRaw(std::string_view table, numtext::DecimalSeparator separator) {
  const std::string input(table);
  for (const char* format : kFormats) {
    const Run run = Check(input, {"--format", format}, separator);
    FUZZ_CHECK(run.status == 0 || run.status == 1 || run.status == 2);
    FUZZ_CHECK((run.status == 2) == !run.err.empty());
    FUZZ_CHECK(WellFormedUtf8(run.err) && !HoldsTerminalControls(run.err, /*tabAllowed=*/true));
    FUZZ_CHECK(WellFormedUtf8(run.out) && !HoldsTerminalControls(run.out, /*tabAllowed=*/true));
    if (run.status == 2) {
      FUZZ_CHECK(run.out.empty());
      continue;
    }
    const std::string_view f = format;
    if (f == "html") FUZZ_CHECK(WellFormedHtml(run.out));
    if (f == "markdown") FUZZ_CHECK(WellFormedMarkdown(run.out));
    if (f == "json") FUZZ_CHECK(ValidMarkingJson(run.out));
  }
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

void FuzzOwn(const std::uint8_t* data, std::size_t size, int n, numtext::DecimalSeparator separator) {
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

  std::vector<std::string> withFields = {"--format", "json", "-"};
  withFields.insert(withFields.end(), fields.begin(), fields.end());
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--format", "json"}, withFields}) {
    const Run check = Check(input, args, separator);
    if (check.status != 0) {
      std::fprintf(stderr, "%s\n--\n%s\n--\n%s\n", input.c_str(), check.err.c_str(), check.out.c_str());
    }
    FUZZ_CHECK(check.status == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  numtext::ResetFloatingPoint();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const numtext::DecimalSeparator separator = *numtext::DecimalSeparator::FromText(kSeparators[data[0] & 3]);
  if (data[0] & 4) {
    const int k = (data[0] >> 3) & 7;
    FuzzOwn(data + 1, size - 1, k == 0 ? 3 : k == 1 ? 2 : k + 2, separator);
    return 0;
  }
  FuzzRaw(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), separator);
  return 0;
}
