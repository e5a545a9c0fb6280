#include <algorithm>
#include <array>

#include "report/report.h"
#include "report/utf8.h"

namespace report {

namespace {

constexpr std::string_view kColumnGap = "  ";

void AppendPadded(std::string_view text, std::size_t width, std::string& out) {
  out += text;
  out.append(width - std::min(width, DisplayWidth(text)), ' ');
}

void TrimTrailingBlanks(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

}  // namespace

void AppendTextReport(const SystemRun& run, std::string& out) {
  const solver::Table& table = run.calculation.Table();
  std::array<std::size_t, solver::kColumns> width{};
  for (int r = 0; r < solver::kRows; ++r)
    for (int c = 0; c < solver::kColumns; ++c) width[c] = std::max(width[c], DisplayWidth(table.Cell(c, r)));

  std::string line;
  for (int r = 0; r < solver::kRows; ++r) {
    line.clear();
    for (int c = 0; c < solver::kColumns; ++c) {
      if (c > 0) line += kColumnGap;
      AppendPadded(table.Cell(c, r), width[c], line);
    }
    TrimTrailingBlanks(line);
    out += line;
    out += '\n';
  }

  if (run.outcome != Outcome::kSolved) return;
  // As the window stacks them: the heading to the left of the x1 line, x2 and x3 below x1.
  const solver::Answer& answer = run.calculation.LastAnswer();
  const std::string indent(DisplayWidth(answer.heading) + 1, ' ');
  out += answer.heading + " " + answer.x1Line + "\n";
  out += indent + answer.x2Line + "\n";
  out += indent + answer.x3Line + "\n";
}

}  // namespace report
