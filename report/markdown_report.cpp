#include "report/markup.h"
#include "report/report.h"

namespace report {

namespace {

void AppendRow(const solver::Table& table, int row, std::string& out) {
  out += '|';
  for (int c = 0; c < solver::kColumns; ++c) {
    out += ' ';
    AppendMarkdownText(table.Cell(c, row), out);
    out += " |";
  }
  out += '\n';
}

}  // namespace

void AppendMarkdownReport(const SystemRun& run, std::string& out) {
  const solver::Table& table = run.calculation.Table();
  // Row 0 holds the headings, so it is the pipe table's header row.
  AppendRow(table, 0, out);
  out += '|';
  for (int c = 0; c < solver::kColumns; ++c) out += "---|";
  out += '\n';
  for (int r = 1; r < solver::kRows; ++r) AppendRow(table, r, out);

  if (run.outcome != Outcome::kSolved) return;
  const solver::Answer& answer = run.calculation.LastAnswer();
  out += "\n**";
  AppendMarkdownText(answer.heading, out);
  out += "**\n\n";
  for (const std::string* line : {&answer.x1Line, &answer.x2Line, &answer.x3Line}) {
    out += "- ";
    AppendMarkdownText(*line, out);
    out += '\n';
  }
}

}  // namespace report
