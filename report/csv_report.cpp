#include "report/report.h"

namespace report {

namespace {

constexpr char kDelimiter = ';';

// RFC 4180 quoting: only a field that holds the delimiter, a quote or a line break is quoted,
// with its quotes doubled. With the decimal separator ";" every fractional number is quoted.
void AppendCsvField(std::string_view text, std::string& out) {
  if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void AppendCsvReport(const SystemRun& run, std::string& out) {
  for (int r = 0; r < run.Rows(); ++r) {
    for (int c = 0; c < run.Columns(); ++c) {
      if (c > 0) out += kDelimiter;
      AppendCsvField(run.Cell(c, r), out);
    }
    out += '\n';
  }
  if (run.outcome != Outcome::kSolved) return;
  for (const std::string& line : run.AnswerLines()) {
    AppendCsvField(line, out);
    out += '\n';
  }
}

}  // namespace report
