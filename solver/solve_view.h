// What a solve shows outside the table's texts. The main window implements it to switch its
// controls; the command-line tool needs none of it.
#pragma once

#include <string>

namespace solver {

// The answer block: the heading and the three lines, "x1= " … followed by fixed texts.
struct Answer {
  std::string heading;  // "ОТВЕТ:"
  std::string x1Line;
  std::string x2Line;
  std::string x3Line;
};

class SolveView {
 public:
  virtual ~SolveView() = default;

  // The first thing a solve does: make the table visible, then the back button.
  virtual void ShowTable() {}

  // A cell has just been written; the table already holds its new text.
  virtual void CellWritten(int /*column*/, int /*row*/) {}

  // The last thing a complete solve does: make the answer heading, the x3, x2 and x1 lines and
  // the table caption visible (in that order), then set the heading and the x3, x2, x1 texts.
  virtual void ShowAnswer(const Answer& /*answer*/) {}
};

}  // namespace solver
