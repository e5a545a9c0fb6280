/*
 * Works out a worksheet's content apart from markup: how many tasks and keys fit a page, the
 * marking rules, equations as printed text, key and blank tables, and the walk through the pages.
 * WorksheetPages keeps one SystemSource and restarts it when each part begins, so the key shows
 * the same systems as the tasks without keeping them. Each call to Next fills one page with as
 * many tasks or keys as its room allows, and a pending guide page comes before anything else.
 * KeyOf takes a key from the hand working or cell by cell from the program's solve; BlankTable
 * clears the worked cells of the program's table.
 */
#include "teach/worksheet.h"

#include <algorithm>

#include "solver/scheme_layout.h"
#include "teach/cell_rule.h"
#include "teach/hand_rule.h"

namespace teach {

namespace {

// ₁ … ₉: U+2081 … U+2089, "\xE2\x82" and 0x81 … 0x89.
std::string Subscript(int digit) {
  std::string text = "\xE2\x82";
  // The digit must be 0 to 9 to stay in that range; EquationText passes 1 to n.
  text += static_cast<char>(0x80 + digit);
  return text;
}

// Tenths of a centimetre: a task is a heading of 0,8 cm and 0,6 cm an equation; the room of six
// and of nine tasks of three equations.
constexpr int kTaskHeading = 8;
constexpr int kEquationLine = 6;
// The rooms come to 156 and 234 tenths, that is 15,6 and 23,4 cm.
constexpr int kFirstPageRoom = 6 * (kTaskHeading + 3 * kEquationLine);
constexpr int kPageRoom = 9 * (kTaskHeading + 3 * kEquationLine);

// Rows of a page: two keys of 13 table rows and five more each.
constexpr int kKeyExtraRows = 5;
constexpr int kKeyPageRows = 2 * (13 + kKeyExtraRows);

}  // namespace

// Integer division keeps whole tasks only: for 4 equations 156 / (8 + 24) = 4, for 9 equations 156
// / 62 = 2.
int TasksOnFirstPage(int equations) { return kFirstPageRoom / (kTaskHeading + equations * kEquationLine); }

int TasksPerPage(int equations) { return kPageRoom / (kTaskHeading + equations * kEquationLine); }

int KeysPerPage(int equations) {
  const solver::SchemeLayout layout{equations};
  // A page takes 36 rows; three equations need 13 + 5 = 18 rows a key, so 36 / 18 = 2, and larger
  // tables give 1 or 0, where std::max keeps one key a page.
  return std::max(1, kKeyPageRows / (layout.Rows() + kKeyExtraRows));
}

std::string TaskHeading(std::size_t task) { return "Задача " + std::to_string(task); }

std::string VariantLabel(const Variant& variant) { return "Вариант " + VariantCode(variant); }

const std::vector<std::string>& MarkingRules() {
  // Built once, on first use, for callers that want a reference to the three-equation rules.
  static const std::vector<std::string> rules = MarkingRules(3);
  return rules;
}

std::vector<std::string> MarkingRules(int equations) {
  // "x1, x2, x3"; from five unknowns on "x1, x2, …, x9".
  std::string unknowns;
  for (int j = 1; j <= equations; ++j) {
    // From five unknowns on, the middle ones are left out: for 5 the loop writes "x1", ", x2",
    // skips 3 and 4, then ", …, x5"; for 4 every unknown is listed.
    if (equations > 4 && j > 2 && j < equations) continue;
    if (j > 1) unknowns += equations > 4 && j == equations ? ", …, " : ", ";
    unknowns.append("x").append(std::to_string(j));  // "x" + …: a false -Wrestrict of GCC 12
  }
  std::string work =
      "Заполните всю таблицу: контрольные суммы (столбцы E и S) в каждой строке, шаг уточнения "
      "(невязки и поправки в последнем столбце) и ответ — ";
  work.append(unknowns).append(" с четырьмя знаками после запятой.");
  return {work, std::string(RuleText())};
}

std::string PrintedNumber(std::string_view text) {
  std::string printed;
  for (const char c : text) {
    // Every '-' byte is replaced wherever it stands, not only a leading sign.
    if (c == '-')
      printed += kMinus;
    else
      printed += c;
  }
  return printed;
}

std::array<Term, 4> EquationTerms(const entry::FieldTexts& fields, int row) {
  const std::vector<Term> terms = EquationTerms(fields, 3, row);
  return {terms[0], terms[1], terms[2], terms[3]};
}

std::vector<Term> EquationTerms(std::span<const std::string> fields, int equations, int row) {
  const std::size_t count = static_cast<std::size_t>(equations + 1);
  std::vector<Term> terms(count);
  for (std::size_t j = 0; j < count; ++j) {
    // A generated field has at most one leading "-".
    std::string_view text = fields[count * static_cast<std::size_t>(row - 1) + j];
    terms[j].negative = !text.empty() && text.front() == '-';
    if (terms[j].negative) text.remove_prefix(1);
    terms[j].magnitude = text;
  }
  return terms;
}

std::string EquationText(const entry::FieldTexts& fields, int row) { return EquationText(fields, 3, row); }

std::string EquationText(std::span<const std::string> fields, int equations, int row) {
  const std::vector<Term> terms = EquationTerms(fields, equations, row);
  const std::size_t n = static_cast<std::size_t>(equations);
  std::string text;
  for (std::size_t j = 0; j < n; ++j) {
    if (j > 0) {
      text += ' ';
      // Later terms carry their sign as an operator between spaces; only the first term and the
      // free term have the minus next to their digits.
      text += terms[j].negative ? kMinus : std::string_view("+");
      text += ' ';
    } else if (terms[j].negative) {
      text += kMinus;
    }
    text += terms[j].magnitude;
    text += "·x";
    text += Subscript(static_cast<int>(j) + 1);
  }
  text += " = ";
  if (terms[n].negative) text += kMinus;
  text += terms[n].magnitude;
  return text;
}

WorksheetKey KeyOf(const GeneratedSystem& system, KeyKind kind) {
  const solver::SchemeLayout layout = system.Layout();
  WorksheetKey key{{layout.Columns(), layout.Rows(), {}}, {}};
  if (kind == KeyKind::kHand) {
    // A kept system is worked by hand without a division by zero (generate.h).
    HandTable hand = WorkByHand(system.fields, system.equations, system.separator).value();
    key.table.cells = std::move(hand.cells);
    key.answerLines = std::move(hand.answerLines);
    return key;
  }
  key.table.cells.reserve(static_cast<std::size_t>(layout.Cells()));
  // Row-major order, matching the row × columns + column index of WorksheetTable::Cell.
  for (int row = 0; row < layout.Rows(); ++row)
    for (int column = 0; column < layout.Columns(); ++column) key.table.cells.push_back(system.Cell(column, row));
  key.answerLines = system.AnswerLines();
  return key;
}

// KeyTable and KeyAnswerLines each work the whole key and keep one half; KeyOf gives both from one
// working.
WorksheetTable KeyTable(const GeneratedSystem& system, KeyKind kind) { return KeyOf(system, kind).table; }

std::vector<std::string> KeyAnswerLines(const GeneratedSystem& system, KeyKind kind) {
  return KeyOf(system, kind).answerLines;
}

std::vector<std::string> BlankAnswerLines(int equations) {
  std::vector<std::string> lines;
  // Written with a space before "=", unlike the key's "x1= " lines.
  for (int j = 1; j <= equations; ++j) lines.push_back(std::string("x").append(std::to_string(j)).append(" = "));
  return lines;
}

WorksheetTable WithTrueMinus(WorksheetTable table) {
  for (std::string& text : table.cells) text = PrintedNumber(text);
  return table;
}

WorksheetTable BlankTable(const GeneratedSystem& system) {
  const solver::SchemeLayout layout = system.Layout();
  // The program's key needs no hand working, and only its headings, labels and given rows are
  // kept.
  WorksheetTable table = KeyTable(system, KeyKind::kProgram);
  for (int row = 1; row < table.rows; ++row) {
    for (int column = 1; column < table.columns; ++column) {
      // Row 0 and column 0 are never cleared, keeping headings and block labels; of the rest, only
      // rows 1 to n up to the free-term column keep the system's numbers.
      const bool given = row <= layout.n && column <= layout.FreeColumn();
      if (!given) table.cells[static_cast<std::size_t>(row * table.columns + column)].clear();
    }
  }
  return table;
}

WorksheetPages::WorksheetPages(const WorksheetOptions& options)
    : options_(options), part_(Part::kDone), source_(options.generate) {
  // part_ and source_ get their real values from StartPart; with tasks and key both off, the first
  // Next returns false.
  StartPart(options_.tasks ? Part::kTasks : options_.key ? Part::kKey : Part::kDone);
}

void WorksheetPages::StartPart(Part part) {
  part_ = part;
  done_ = 0;
  // Each part draws the seed's systems from the start again.
  source_ = SystemSource(options_.generate);
}

bool WorksheetPages::Next(Page& page, std::string& error) {
  // Checked before the part switch below, so after the last task page the guide falls between
  // tasks and key.
  if (guidePending_) {
    guidePending_ = false;
    page = Page();
    page.equations = options_.generate.equations;
    page.blocks.push_back({Block::Kind::kGuide});
    return true;
  }
  // The tasks part ends on the call after its last page, leaving room for the guide; the key part
  // ends at once below.
  if (part_ == Part::kTasks && done_ == options_.generate.count) StartPart(options_.key ? Part::kKey : Part::kDone);
  if (part_ == Part::kDone) return false;

  page = Page();
  page.firstOfPart = done_ == 0;
  page.equations = options_.generate.equations;
  using Kind = Block::Kind;
  int room;
  if (part_ == Part::kTasks) {
    // With blank tables every sheet goes to one student and carries all a student needs.
    if (options_.blankTables || page.firstOfPart) {
      page.blocks.push_back({Kind::kHeaderLines});
      page.blocks.push_back({Kind::kTasksTitle});
      page.blocks.push_back({Kind::kRules});
    }
    const int n = options_.generate.equations;
    // With blank tables a sheet holds one task; otherwise the first page has less room for its
    // header lines and rules.
    room = options_.blankTables ? 1 : page.firstOfPart ? TasksOnFirstPage(n) : TasksPerPage(n);
  } else {
    if (page.firstOfPart) page.blocks.push_back({Kind::kKeyTitle});
    room = KeysPerPage(options_.generate.equations);
  }
  for (; room > 0 && done_ < options_.generate.count; --room) {
    GeneratedSystem system;
    if (!source_.Next(system, error)) return false;
    // done_ is raised before use, so task numbers start at 1, and the recorded variant names task
    // done_ of this seed, which VariantSystem redraws to the same system.
    ++done_;
    // The index is taken before the push, so it points at the system added next.
    page.blocks.push_back({part_ == Part::kTasks ? Kind::kTask : Kind::kKey, page.systems.size()});
    page.systems.push_back(std::move(system));
    page.tasks.push_back(static_cast<std::size_t>(done_));
    const GenerateOptions& g = options_.generate;
    page.variants.push_back({g.seed, done_, g.decimals, g.range, g.equations});
  }
  // With blank tables the guide follows every sheet; otherwise only the page that places the last
  // task.
  if (part_ == Part::kTasks && options_.guide) guidePending_ = options_.blankTables || done_ == options_.generate.count;
  // Ending the key here makes the next call return false at once.
  if (part_ == Part::kKey && done_ == options_.generate.count) part_ = Part::kDone;
  return true;
}

}  // namespace teach
