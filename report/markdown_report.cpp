/*
 * Writes a run's table as a Markdown pipe table, with row 0 as its header, then, only for a solved
 * run, the answer heading in bold and each answer line as a bullet item.
 */
#include "report/markup.h"
#include "report/report.h"

namespace report {

namespace {

void AppendRow(const SystemRun& run, int row, std::string& out) {
  out += '|';
  for (int c = 0; c < run.Columns(); ++c) {
    out += ' ';
    AppendMarkdownText(run.Cell(c, row), out);
    out += " |";
  }
  out += '\n';
}

}  // namespace

void AppendMarkdownReport(const SystemRun& run, std::string& out) {
  // Row 0 holds the headings, so it is the pipe table's header row.
  AppendRow(run, 0, out);
  out += '|';
  // One "---|" per column: the separator row needs as many cells as the header row.
  for (int c = 0; c < run.Columns(); ++c) out += "---|";
  out += '\n';
  for (int r = 1; r < run.Rows(); ++r) AppendRow(run, r, out);

  if (run.outcome != Outcome::kSolved) return;
  out += "\n**";
  AppendMarkdownText(run.AnswerHeading(), out);
  out += "**\n\n";
  for (const std::string& line : run.AnswerLines()) {
    out += "- ";
    AppendMarkdownText(line, out);
    out += '\n';
  }
}

}  // namespace report
