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
  const solver::Table& table = run.calculation.Table();
  for (int r = 0; r < solver::kRows; ++r) {
    for (int c = 0; c < solver::kColumns; ++c) {
      if (c > 0) out += kDelimiter;
      AppendCsvField(table.Cell(c, r), out);
    }
    out += '\n';
  }
  if (run.outcome != Outcome::kSolved) return;
  const solver::Answer& answer = run.calculation.LastAnswer();
  for (const std::string* line : {&answer.x1Line, &answer.x2Line, &answer.x3Line}) {
    AppendCsvField(*line, out);
    out += '\n';
  }
}

}  // namespace report
