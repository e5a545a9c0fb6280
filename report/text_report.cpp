/*
 * Prints a SystemRun's table as plain aligned text, followed by the answer for a solved run. A
 * first pass finds each column's widest cell by display width, so a Cyrillic letter counts once. A
 * second pass pads each cell to that width, puts two blanks between columns and trims the trailing
 * blanks.
 */
#include <algorithm>
#include <vector>

#include "report/report.h"
#include "report/utf8.h"

namespace report {

namespace {

constexpr std::string_view kColumnGap = "  ";

void AppendPadded(std::string_view text, std::size_t width, std::string& out) {
  out += text;
  // A text wider than width gets no padding, not an underflowed count.
  out.append(width - std::min(width, DisplayWidth(text)), ' ');
}

void TrimTrailingBlanks(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

}  // namespace

void AppendTextReport(const SystemRun& run, std::string& out) {
  // Each width starts at 0; cells "x1" and "-0,2266" in one column give it a width of 7.
  std::vector<std::size_t> width(static_cast<std::size_t>(run.Columns()));
  for (int r = 0; r < run.Rows(); ++r)
    for (int c = 0; c < run.Columns(); ++c) width[c] = std::max(width[c], DisplayWidth(run.Cell(c, r)));

  std::string line;
  for (int r = 0; r < run.Rows(); ++r) {
    line.clear();
    for (int c = 0; c < run.Columns(); ++c) {
      if (c > 0) line += kColumnGap;
      AppendPadded(run.Cell(c, r), width[c], line);
    }
    TrimTrailingBlanks(line);
    out += line;
    out += '\n';
  }

  // A refused or stopped run prints the table alone.
  if (run.outcome != Outcome::kSolved) return;
  // As the window stacks them: the heading to the left of the x1 line, the others below x1.
  const std::string& heading = run.AnswerHeading();
  // The indent is one blank wider than the heading, so a heading 6 wide gives 7 blanks and the
  // later lines align under the first answer line.
  const std::string indent(DisplayWidth(heading) + 1, ' ');
  const std::vector<std::string> lines = run.AnswerLines();
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i == 0 ? heading + " " : indent) + lines[i] + "\n";
}

}  // namespace report
