// The content of a worksheet, apart from its markup: which texts it prints, which systems go on
// which page, and what a blank table for a task looks like. The tool writes these pages as
// markdown, HTML, LaTeX or PDF (report/worksheet_report.h); nothing here knows a markup language.
//
// A worksheet has two parts, either of which may be left out so that tasks and key can be
// printed apart:
//   tasks  the lines for name, group and date, the heading, the rules of marking, then each task
//          under "Задача n" with its variant code and its equations; with blank tables,
//          each task is a sheet of its own (lines, rules, task, an empty table of its shape), to
//          be handed to one student;
//   guide  a page of its own after the tasks (after each sheet with blank tables): how the table
//          is worked by hand, teach/hand_guide.h;
//   key    "Ответы", then each task's whole table and answer, KeysPerPage(n) a page: the hand
//          table of teach/hand_rule.h, or the program's own (KeyKind).
// A worksheet's systems all have the same number of equations n (2 … 9, three unless chosen); the
// pages hold fewer tasks and keys as n grows.
// Pages are cut here, whole blocks at a time, so that no heading is left at the bottom of a page
// without its task, and a long worksheet is made one page at a time from the seed (the systems
// are drawn again for the key rather than kept).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "solver/table.h"
#include "teach/generate.h"
#include "teach/variant.h"

namespace teach {

// The true minus sign, printed for every negative number of a worksheet: in the equations, the
// key's cells and its answer lines alike.
inline constexpr std::string_view kMinus = "\xE2\x88\x92";  // U+2212

inline constexpr std::string_view kTasksTitle = "Решите системы уравнений методом Гаусса (схема единственного деления)";
inline constexpr std::string_view kKeyTitle = "Ответы";
inline constexpr std::string_view kRulesTitle = "Как проверяется работа";
// The lines a student fills in at the top of a sheet.
inline constexpr std::array<std::string_view, 3> kHeaderLines = {"Фамилия, имя", "Группа", "Дата"};

// Tasks on a page: the first page also carries the header lines and the rules (about 5 cm). A
// task (heading and three equations) takes about 2,6 cm of the 26 cm of A4 inside the margins,
// six on the first page and nine on the next; a key (13-row table and answer) a little under
// half, two a page. For n equations a task is about 0,8 cm of heading and 0,6 cm an equation,
// so the 15,6 cm and 23,4 cm that six and nine tasks of three take hold
//   n:             2   3   4   5   6   7   8   9
//   first page:    7   6   4   4   3   3   2   2
//   next pages:   11   9   7   6   5   4   4   3
// A key is its table of 1 + n(n+1)/2 + 2n rows and about five rows more of heading and answer;
// a page holds two keys of 13 rows, so a key of more than three equations has a page of its
// own (the 43 to 64 rows of seven to nine equations are printed smaller to fit it).
int TasksOnFirstPage(int equations);
int TasksPerPage(int equations);
int KeysPerPage(int equations);

std::string TaskHeading(std::size_t task);         // "Задача 3"
std::string VariantLabel(const Variant& variant);  // "Вариант 2026-3-d1"

// The rules of marking and what the work must hold, a paragraph each, as printed on the sheet;
// the answer it asks for names the unknowns of n equations ("x1, x2, x3" for three).
const std::vector<std::string>& MarkingRules();
std::vector<std::string> MarkingRules(int equations);

// A number text as printed: each "-" as the true minus.
//   "-0,5291" -> "−0,5291"      "x1= -0,6673" -> "x1= −0,6673"      "1,0000" -> "1,0000"
std::string PrintedNumber(std::string_view text);

// One term of an equation: its sign and the magnitude's text, as typed into the field.
struct Term {
  bool negative = false;
  std::string_view magnitude;
};
// The four terms of equation `row` (1 to 3): x1, x2, x3 and the free term.
std::array<Term, 4> EquationTerms(const entry::FieldTexts& fields, int row);
// The n + 1 terms of equation `row` (1 to n) of the n(n+1) fields of n equations.
std::vector<Term> EquationTerms(std::span<const std::string> fields, int equations, int row);

// One equation in plain text, with true minus signs and subscripts ₁ … ₉:
//   row 1 of the example system -> "1,14·x₁ − 2,15·x₂ − 5,11·x₃ = −4,16"
//   {"1", "-2", "3", "4", "5", "6"}, 2 equations, row 1 -> "1·x₁ − 2·x₂ = 3"
std::string EquationText(const entry::FieldTexts& fields, int row);
std::string EquationText(std::span<const std::string> fields, int equations, int row);

// A table of a worksheet, the key's or a blank one, of the shape of n equations, its texts as the
// solve wrote them (the markup writers print the minus).
struct WorksheetTable {
  int columns = 0;
  int rows = 0;
  std::vector<std::string> cells;  // row by row

  const std::string& Cell(int column, int row) const {
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)];
  }
};

// Which table a key prints: the faultless hand table (teach/hand_rule.h), which is what the
// guide's rule gives, or the program's own solve (six significant digits in some cells, ties as
// the binary value falls, residuals from unrounded values).
enum class KeyKind { kHand, kProgram };

// The system's key by `kind`: its table and its answer lines "x1= …", worked once.
struct WorksheetKey {
  WorksheetTable table;
  std::vector<std::string> answerLines;
};
WorksheetKey KeyOf(const GeneratedSystem& system, KeyKind kind = KeyKind::kHand);
WorksheetTable KeyTable(const GeneratedSystem& system, KeyKind kind = KeyKind::kHand);
std::vector<std::string> KeyAnswerLines(const GeneratedSystem& system, KeyKind kind = KeyKind::kHand);
// The answer lines under a blank table, "x1 = " for each of the n unknowns; the markup writers
// add the room to write in.
std::vector<std::string> BlankAnswerLines(int equations);
// The table a student fills in: the key's headings, block labels and given rows (rows 1 … n,
// columns 1 … n+1), every cell that the student works out left empty.
WorksheetTable BlankTable(const GeneratedSystem& system);
// The same table with every "-" as the true minus (PrintedNumber).
WorksheetTable WithTrueMinus(WorksheetTable table);

struct WorksheetOptions {
  GenerateOptions generate;
  bool tasks = true;         // print the tasks part
  bool key = true;           // print the key part
  bool blankTables = false;  // each task a sheet of its own with an empty table
  KeyKind keyKind = KeyKind::kHand;
  bool guide = true;  // the guide (teach/hand_guide.h) a page after the tasks, or after each sheet
};

// What a page holds, in order.
struct Block {
  enum class Kind { kHeaderLines, kTasksTitle, kRules, kTask, kGuide, kKeyTitle, kKey };
  Kind kind;
  std::size_t system = 0;  // for kTask and kKey: an index into Page::systems
};

struct Page {
  bool firstOfPart = false;           // the first page of the tasks or of the key
  int equations = kDefaultEquations;  // of every system of the worksheet
  std::vector<Block> blocks;
  // The systems of the page's tasks or keys, with their task numbers and variants.
  std::vector<GeneratedSystem> systems;
  std::vector<std::size_t> tasks;
  std::vector<Variant> variants;
};

// The pages of a worksheet, one at a time.
class WorksheetPages {
 public:
  explicit WorksheetPages(const WorksheetOptions& options);

  // The next page; false at the end, or when the settings keep no system (`error` says so).
  bool Next(Page& page, std::string& error);

 private:
  enum class Part { kTasks, kKey, kDone };
  void StartPart(Part part);

  WorksheetOptions options_;
  Part part_;
  SystemSource source_;
  int done_ = 0;               // systems placed in the current part
  bool guidePending_ = false;  // the guide's page comes next
};

}  // namespace teach
