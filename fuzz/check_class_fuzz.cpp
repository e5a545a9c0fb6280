// A class folder marked at once (`check --class`), on a small folder made from the input.
//
// Input: byte 0 picks the gradebook's format (bit 0: csv or html), --follow-links (bit 1) and the
// decimal separator (bits 2 and 3). The rest is split at each byte 0xFF into up to eight entries;
// an entry's first byte picks its kind and its name, the rest is its text:
//   kind (bits 0 to 2): 0, 1 a file; 2 a symbolic link to the entry before it (or to itself);
//     3 a link that leads nowhere; 4 a named pipe; 5 a sub-folder holding the text as a file;
//     6 the program's own table of the example system, after the text; 7 a file whose text is
//     the text's bytes as a "Вариант" line, then the example's table
//   name (bits 3 to 7): plain, or beginning with "=", "+", "-", "@", ".", a tab, ESC or a byte
//     that is not UTF-8.
// Properties: the command ends with status 0, 1 or 2 and never waits on a pipe; the gradebook
// and the messages are well-formed UTF-8 without terminal control; the CSV has its heading and
// fourteen cells a row, none of which a spreadsheet would run as a formula; the HTML is well
// formed; every entry has a row (in the order of the names) or a message.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/check_command.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/html_check.h"
#include "fuzz/text_checks.h"
#include "numtext/faults.h"
#include "report/gradebook_report.h"
#include "report/report.h"
#include "report/utf8.h"
#include "solver/system_run.h"
#include "teach/variant.h"

namespace {

namespace fs = std::filesystem;
using fuzzcheck::HoldsTerminalControls;
using fuzzcheck::WellFormedUtf8;

constexpr std::string_view kSeparators[] = {",", ".", ";", "\u066B"};
constexpr std::size_t kMaxEntries = 8;

std::string& Folder() {
  static std::string folder;
  return folder;
}

std::string& ExampleCsv() {
  static std::string csv;
  return csv;
}

// The cells of one CSV line as the gradebook quotes them.
std::vector<std::string> CsvCells(std::string_view line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == ';' && !quoted) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

bool PlainNumber(std::string_view cell) {
  if (cell.starts_with('-')) cell.remove_prefix(1);
  return !cell.empty() && cell.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string Name(unsigned char kind, std::size_t index) {
  static constexpr std::string_view kStarts[] = {"", "=", "+", "-", "@", ".", "\t", "\x1b", "\xff", "-1"};
  return std::string(kStarts[(kind >> 3) % std::size(kStarts)]) + "s" + std::to_string(index) + ".csv";
}

void Clean() {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(Folder(), ignored)) fs::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  numtext::ResetFloatingPoint();
  char pattern[] = "/tmp/trivekta-class-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  Folder() = pattern;
  static const std::vector<std::string> example = {"1,14",  "-2,15", "-5,11", "-4,16", "-0,71", "0,81",
                                                   "-0,02", "-0,17", "0,42",  "-1,13", "7,05",  "6,15"};
  report::AppendCsvReport(solver::RunSystem(std::span<const std::string>(example), numtext::kComma), ExampleCsv());
  numtext::ResetFloatingPoint();
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool html = data[0] & 1, follow = data[0] & 2;
  const numtext::DecimalSeparator separator = *numtext::DecimalSeparator::FromText(kSeparators[(data[0] >> 2) & 3]);
  Clean();
  const std::string& folder = Folder();

  // The entries, each with the name that it must be reported under.
  std::vector<std::string> names;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  while (!rest.empty() && names.size() < kMaxEntries) {
    const std::size_t end = std::min(rest.find('\xff'), rest.size());
    const std::string_view entry = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (entry.empty()) continue;
    const auto kind = static_cast<unsigned char>(entry[0]);
    const std::string text(entry.substr(1));
    const std::string name = Name(kind, names.size());
    const std::string path = folder + "/" + name;
    switch (kind & 7) {
      case 2:
        (void)::symlink(names.empty() ? name.c_str() : names.back().c_str(), path.c_str());
        break;
      case 3:
        (void)::symlink("nowhere", path.c_str());
        break;
      case 4:
        (void)::mkfifo(path.c_str(), 0600);
        break;
      case 5:
        ::mkdir(path.c_str(), 0700);
        std::ofstream(path + "/inner.csv", std::ios::binary) << text;
        break;
      case 6:
        std::ofstream(path, std::ios::binary) << text << ExampleCsv();
        break;
      case 7: {
        // A valid code's task kept small: a late task's draws would take the fuzzer's time
        // from the folder, which is what this target is for.
        std::string code = text, error;
        if (auto variant = teach::ParseVariantCode(text, error); variant && variant->task > 8) {
          variant->task = variant->task % 8 + 1;
          code = teach::VariantCode(*variant);
        }
        std::ofstream(path, std::ios::binary) << "Вариант " << code << '\n' << ExampleCsv();
        break;
      }
      default:
        std::ofstream(path, std::ios::binary) << text;
    }
    names.push_back(name);
  }

  std::vector<std::string> args = {"--class", "--format", html ? "html" : "csv", folder};
  if (follow) args.insert(args.begin(), "--follow-links");
  std::vector<std::string_view> views(args.begin(), args.end());
  std::istringstream in;
  std::ostringstream out, err;
  const int status = cli::RunCheckCommand(views, separator, in, out, err);
  numtext::ResetFloatingPoint();
  const std::string book = out.str(), messages = err.str();

  FUZZ_CHECK(status == 0 || status == 1 || status == 2);
  FUZZ_CHECK(WellFormedUtf8(book) && !HoldsTerminalControls(book));
  FUZZ_CHECK(WellFormedUtf8(messages) && !HoldsTerminalControls(messages));
  if (html) {
    FUZZ_CHECK(fuzzcheck::WellFormedHtml(book));
  } else {
    std::istringstream lines(book);
    std::string line;
    FUZZ_CHECK(std::getline(lines, line) && line.starts_with("\xEF\xBB\xBF"
                                                             "файл;имя;вариант;баллы;"));
    for (; std::getline(lines, line);) {
      const std::vector<std::string> cells = CsvCells(line);
      FUZZ_CHECK(cells.size() == 14);
      for (const std::string& cell : cells)
        FUZZ_CHECK(cell.empty() || std::string_view("=+-@").find(cell.front()) == std::string_view::npos ||
                   PlainNumber(cell));
    }
  }
  // Every entry is named in the gradebook or in a message, in the order of the names.
  if (html) return 0;
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  std::size_t bookAt = 0;
  for (const std::string& name : sorted) {
    const std::string shown = report::GradebookCell(name);
    const std::size_t found = book.find(shown, bookAt);
    if (found != std::string::npos) {
      bookAt = found + shown.size();
      continue;
    }
    FUZZ_CHECK(messages.find(report::PrintableText(folder + "/" + name)) != std::string::npos);
  }
  return 0;
}
