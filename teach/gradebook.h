// A class's tables marked at once: one entry per student (report/gradebook_report.h writes them
// out as CSV or as an HTML page).
//
// Each row: the student (the name of the file), the variant, the counts of the verdicts, whether
// the answer is right, the first error in words, and the score out of 100 by the marking's
// weights (teach::MarkWeights: 70 for the cells, 30 for the answer lines near the exact solution,
// 5 off for each control sum left disagreeing, by default). A file that could not be marked (not
// a table, another system, an unknown variant) gets no score at all, only the reason: it is not a
// piece of work worth 0.
//   a faultless table -> 100      a table with every cell blank -> 0
//   one wrong cell of 53 (its row's E − S flagged) and the answer right -> 70·52/53 + 30 − 5 -> 94
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "teach/marking.h"

namespace teach {

struct GradebookEntry {
  std::string student;             // the file's name; "" for a student of the class list who handed nothing
  std::string name;                // the name line of the file, "" when it has none
  std::string variant;             // its variant code, "" when marked against its own system
  std::optional<Marking> marking;  // none when the file could not be marked
  std::string problem;             // why not, one line
  // With a class list (roster.h): the student's name and identifier there ("" for a file that
  // matches nobody), and what the teacher should know of the row: "не сдано", a variant other
  // than the list's, a file that matches nobody.
  std::string rosterName;
  std::string identifier;
  std::string note;
  std::string feedback;  // the address of the student's own marked page, "" when none was written
};

// Where a class went wrong, gathered a marking at a time so that no marking is kept: for each
// size of table, how many students' tables mark each cell, how many of them went astray there
// (WentAstray) and how many hold the key's number where their own numbers give another
// (from_key), and for each verdict how many cells and how many students have it.
struct ClassSummary {
  struct Size {
    solver::SchemeLayout layout;
    int students = 0;
    std::vector<int> marked;  // by StudentTable's cell index: row · columns + column
    std::vector<int> wrong;
    std::vector<int> fromKey;
    std::array<int, kVerdictCount> cells{};
    std::array<int, kVerdictCount> studentsWith{};
  };
  std::vector<Size> sizes;  // in the order first met

  void Add(const Marking& marking);
};

// Where a student's own work went astray: rounding, wrong or unreadable. A blank cell is left
// undone, not a slip; from_key is the right number, but not the one the student's own numbers
// give (copied from the key or a neighbour?), and earns its cell: the slip before it is the one
// that went astray.
bool WentAstray(Verdict verdict);

// The score by the marking's weights (teach::ScoreOf).
int Score(const Marking& marking);

// The answer right: every answer line earns its share (teach::AnswerLineEarns).
bool AnswerRight(const Marking& marking);

}  // namespace teach
