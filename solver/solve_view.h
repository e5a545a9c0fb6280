// What a solve shows outside the table's texts. The main window implements it to switch its
// controls; the command-line tool needs none of it.
#pragma once

#include <string>
#include <vector>

namespace solver {

// The answer block: the heading and one line a unknown, "x1= " … followed by fixed texts.
struct Answer {
  std::string heading;             // "ОТВЕТ:"
  std::vector<std::string> lines;  // "x1= …" first; empty before the first complete solve
};

class SolveView {
 public:
  virtual ~SolveView() = default;

  // The first thing a solve does: make the table visible, then the back button.
  virtual void ShowTable() {}

  // A cell has just been written; the table already holds its new text.
  virtual void CellWritten(int /*column*/, int /*row*/) {}

  // The last thing a complete solve does: make the answer heading, the lines from xn up to x1 and
  // the table caption visible (in that order), then set the heading and the texts xn … x1.
  virtual void ShowAnswer(const Answer& /*answer*/) {}
};

}  // namespace solver
