/*
 * Writes a run's table as CSV, one line per row with cells joined by semicolons, then, only for a
 * solved run, each answer line as its own one-field line.
 */
#include "report/report.h"

#include "report/markup.h"

namespace report {

namespace {

constexpr char kDelimiter = ';';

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
