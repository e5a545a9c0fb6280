#include "teach/worksheet.h"

#include "teach/cell_rule.h"

namespace teach {

namespace {

constexpr std::string_view kSubscripts[3] = {"\xE2\x82\x81", "\xE2\x82\x82", "\xE2\x82\x83"};  // ₁ ₂ ₃

}  // namespace

std::string TaskHeading(std::size_t task) { return "Задача " + std::to_string(task); }

std::string VariantLabel(const Variant& variant) { return "Вариант " + VariantCode(variant); }

const std::vector<std::string>& MarkingRules() {
  static const std::vector<std::string> rules = {
      "Заполните всю таблицу: контрольные суммы (столбцы E и S) в каждой строке, шаг уточнения "
      "(невязки и поправки в последнем столбце) и ответ — x1, x2, x3 с четырьмя знаками после запятой.",
      std::string(RuleText()),
  };
  return rules;
}

std::string PrintedNumber(std::string_view text) {
  std::string printed;
  for (const char c : text) {
    if (c == '-')
      printed += kMinus;
    else
      printed += c;
  }
  return printed;
}

std::array<Term, 4> EquationTerms(const entry::FieldTexts& fields, int row) {
  std::array<Term, 4> terms;
  for (std::size_t j = 0; j < 4; ++j) {
    // A generated field has at most one leading "-".
    std::string_view text = fields[static_cast<std::size_t>(4 * (row - 1)) + j];
    terms[j].negative = !text.empty() && text.front() == '-';
    if (terms[j].negative) text.remove_prefix(1);
    terms[j].magnitude = text;
  }
  return terms;
}

std::string EquationText(const entry::FieldTexts& fields, int row) {
  const std::array<Term, 4> terms = EquationTerms(fields, row);
  std::string text;
  for (std::size_t j = 0; j < 3; ++j) {
    if (j > 0) {
      text += ' ';
      text += terms[j].negative ? kMinus : std::string_view("+");
      text += ' ';
    } else if (terms[j].negative) {
      text += kMinus;
    }
    text += terms[j].magnitude;
    text += "·x";
    text += kSubscripts[j];
  }
  text += " = ";
  if (terms[3].negative) text += kMinus;
  text += terms[3].magnitude;
  return text;
}

solver::Table BlankTable(const solver::Table& key) {
  solver::Table blank;
  for (int row = 0; row < solver::kRows; ++row) {
    for (int column = 0; column < solver::kColumns; ++column) {
      const bool given = row >= 1 && row <= 3 && column >= 1 && column <= 4;
      if (row == 0 || column == 0 || given) blank.SetCell(column, row, key.Cell(column, row));
    }
  }
  return blank;
}

WorksheetPages::WorksheetPages(const WorksheetOptions& options)
    : options_(options), part_(Part::kDone), source_(options.generate) {
  StartPart(options_.tasks ? Part::kTasks : options_.key ? Part::kKey : Part::kDone);
}

void WorksheetPages::StartPart(Part part) {
  part_ = part;
  done_ = 0;
  // Each part draws the seed's systems from the start again.
  source_ = SystemSource(options_.generate);
}

bool WorksheetPages::Next(Page& page, std::string& error) {
  if (part_ == Part::kTasks && done_ == options_.generate.count) StartPart(options_.key ? Part::kKey : Part::kDone);
  if (part_ == Part::kDone) return false;

  page = Page();
  page.firstOfPart = done_ == 0;
  using Kind = Block::Kind;
  int room;
  if (part_ == Part::kTasks) {
    // With blank tables every sheet goes to one student and carries all a student needs.
    if (options_.blankTables || page.firstOfPart) {
      page.blocks.push_back({Kind::kHeaderLines});
      page.blocks.push_back({Kind::kTasksTitle});
      page.blocks.push_back({Kind::kRules});
    }
    room = options_.blankTables ? 1 : page.firstOfPart ? kTasksOnFirstPage : kTasksPerPage;
  } else {
    if (page.firstOfPart) page.blocks.push_back({Kind::kKeyTitle});
    room = kKeysPerPage;
  }
  for (; room > 0 && done_ < options_.generate.count; --room) {
    GeneratedSystem system;
    if (!source_.Next(system, error)) return false;
    ++done_;
    page.blocks.push_back({part_ == Part::kTasks ? Kind::kTask : Kind::kKey, page.systems.size()});
    page.systems.push_back(std::move(system));
    page.tasks.push_back(static_cast<std::size_t>(done_));
    const GenerateOptions& g = options_.generate;
    page.variants.push_back({g.seed, done_, g.decimals, g.range, g.equations});
  }
  if (part_ == Part::kKey && done_ == options_.generate.count) part_ = Part::kDone;
  return true;
}

}  // namespace teach
