// Marking a student's table: reading the CSV layout, the five verdicts with error carried
// forward, the control-sum check, and what makes input unreadable.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "teach/generate.h"
#include "numtext/number_text.h"
#include "numtext/parse.h"
#include "report/report.h"
#include "solver/cell_formula.h"
#include "solver/cell_hint.h"
#include "solver/cell_hint.h"
#include "teach/cell_rule.h"
#include "teach/marking.h"
#include "report/marking_report.h"
#include "teach/student_table.h"

namespace {

using numtext::kComma;
using teach::Verdict;

const entry::FieldTexts& Example() { return entry::kExampleSystem; }

solver::Table KeyTable() { return solver::RunSystem(Example(), kComma).calculation.Table(); }

// The table as `--format csv` writes it, with or without the heading row and column.
std::string Csv(const solver::Table& table, bool headingRow = true, bool headingColumn = true) {
  std::string csv;
  for (int r = headingRow ? 0 : 1; r < solver::kRows; ++r) {
    for (int c = headingColumn ? 0 : 1; c < solver::kColumns; ++c) {
      if (c > (headingColumn ? 0 : 1)) csv += ';';
      csv += table.Cell(c, r);
    }
    csv += '\n';
  }
  return csv;
}

// The answer lines that --format csv writes after the table.
std::string AnswerLines(const solver::Calculation& calculation) {
  const solver::Answer& answer = calculation.LastAnswer();
  return answer.lines[0] + "\n" + answer.lines[1] + "\n" + answer.lines[2] + "\n";
}

// A student who slips at one cell and then works every later cell correctly with their own
// numbers: each later cell is its formula on the student's values, written as the solve writes.
solver::Table WithCarriedSlip(int column, int row, const std::string& slip) {
  solver::Table table = KeyTable();
  table.SetCell(column, row, slip);
  const solver::SchemeLayout layout = table.Layout();
  std::vector<double> elements(12);
  for (int k = 1; k <= 12; ++k)
    elements[static_cast<std::size_t>(k - 1)] =
        numtext::ParseToDouble(table.Cell((k - 1) % 4 + 1, (k - 1) / 4 + 1), kComma);
  std::vector<double> kept(static_cast<std::size_t>(layout.Cells()));
  bool after = false;
  for (const solver::CellFormula& f : solver::CellFormulas(3)) {
    if (f.kind == solver::CellKind::kGiven) continue;
    if (after) {
      const double value = solver::Evaluate(f, elements, kept);
      table.SetCell(f.column, f.row,
                    f.kind == solver::CellKind::kCommittedShort ? numtext::ShortGeneralText(value, kComma)
                                                                : numtext::FixedText(value, kComma));
    }
    after = after || (f.column == column && f.row == row);
    kept[table.Index(f.column, f.row)] = numtext::ParseToDouble(table.Cell(f.column, f.row), kComma);
  }
  return table;
}

teach::Marking Mark(const std::string& csv, const std::optional<entry::FieldTexts>& fields = std::nullopt) {
  teach::ReadError error;
  const auto table = teach::ReadStudentTable(csv, error);
  EXPECT_TRUE(table) << error.Text();
  if (!table) return {};
  const auto marking = teach::MarkTable(
      *table, fields ? std::span<const std::string>(*fields) : std::span<const std::string>(), kComma, error);
  EXPECT_TRUE(marking) << error.Text();
  return marking ? *marking : teach::Marking{};
}

teach::Verdict VerdictOf(const teach::Marking& marking, int column, int row) {
  const teach::CellMark* mark = marking.Find(column, row);
  EXPECT_NE(mark, nullptr) << column << "," << row;
  return mark ? mark->verdict : teach::Verdict::kMissing;
}

TEST(StudentTable, HeadingsPresentOrAbsent) {
  const solver::Table key = KeyTable();
  for (const bool headingRow : {true, false})
    for (const bool headingColumn : {true, false}) {
      SCOPED_TRACE(testing::Message() << "heading row " << headingRow << ", heading column " << headingColumn);
      teach::ReadError error;
      const auto table = teach::ReadStudentTable(Csv(key, headingRow, headingColumn), error);
      ASSERT_TRUE(table) << error.Text();
      EXPECT_EQ(table->headingRow, headingRow);
      EXPECT_EQ(table->headingColumn, headingColumn);
      EXPECT_EQ(table->Cell(2, 5), "-0,5291");
      EXPECT_EQ(table->Cell(7, 12), "-0,0003");
      const teach::Marking marking =
          Mark(Csv(key, headingRow, headingColumn) + AnswerLines(solver::RunSystem(Example(), kComma).calculation));
      EXPECT_TRUE(marking.AllCorrect());
    }
}

TEST(StudentTable, CsvDetails) {
  solver::Table key = KeyTable();
  // What --format csv adds after the table, Windows line ends, a byte-order mark, blanks, quotes.
  std::string csv = "\xEF\xBB\xBF" + Csv(key) + "x1= 0,2266\nx2= 0,0100\nx3= 0,8604\n\n";
  std::string crlf;
  for (char c : csv) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::size_t at = crlf.find("-0,5291");
  crlf.replace(at, 7, " \"-0,5291\" ");
  teach::ReadError error;
  const auto table = teach::ReadStudentTable(crlf, error);
  ASSERT_TRUE(table) << error.Text();
  EXPECT_EQ(table->Cell(2, 5), "-0,5291");
  EXPECT_EQ(table->Cell(7, 12), "-0,0003");

  // Spreadsheets drop trailing empty cells: a short row is filled with blanks.
  std::string shortRows = Csv(key);
  const std::size_t row10 = shortRows.find("B;;;1,0000;0,8604;1,8604;;0,0000");
  shortRows.replace(row10, 32, "B;;;1,0000;0,8604;1,8604");
  const teach::Marking marking = Mark(shortRows);
  EXPECT_EQ(VerdictOf(marking, 7, 10), teach::Verdict::kMissing);
  EXPECT_EQ(marking.counts[static_cast<int>(teach::Verdict::kMissing)], 1);
}

// The program's own table as spreadsheets and people hand it back: each reads as the same table
// and marks correct.
TEST(StudentTable, ForgivingInput) {
  const solver::SystemRun run = solver::RunSystem(Example(), kComma);
  const std::string csv = Csv(run.calculation.Table()) + AnswerLines(run.calculation);
  auto each = [&csv](auto change) {
    std::istringstream lines(csv);
    std::string out;
    for (std::string line; std::getline(lines, line);) out += change(line) + "\n";
    return out;
  };
  auto replaceAll = [](std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    return text;
  };
  // LibreOffice's default CSV: "," between cells, numbers with a decimal comma quoted.
  auto libreOffice = [](const std::string& line) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t end; start <= line.size(); start = end + 1) {
      end = std::min(line.find(';', start), line.size());
      const std::string cell = line.substr(start, end - start);
      if (start > 0) out += ',';
      out += cell.find(',') != std::string::npos ? "\"" + cell + "\"" : cell;
    }
    return out;
  };
  const struct {
    const char* name;
    std::string input;
  } cases[] = {
      {"tab-separated, as pasted from a spreadsheet", replaceAll(csv, ";", "\t")},
      {"LibreOffice's default CSV", each(libreOffice)},
      {"empty cells after every row", each([](const std::string& line) { return line + ";;;"; })},
      {"empty rows after the table", csv + ";;;;;;;\n;;;;;;;\n\n"},
      {"the minus sign U+2212", replaceAll(csv, ";-", ";\xE2\x88\x92")},
      {"a blank after the minus", replaceAll(csv, ";-", ";- ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const teach::Marking marking = Mark(c.input);
    EXPECT_TRUE(marking.AllCorrect()) << c.input;
    EXPECT_EQ(marking.marks.size(), 53u);
  }
}

TEST(StudentTable, DecimalSeparatorFromTheNumbers) {
  teach::ReadError error;
  const auto comma = teach::ReadStudentTable(Csv(KeyTable()), error);
  ASSERT_TRUE(comma);
  EXPECT_EQ(teach::DecimalSeparatorOf(*comma)->Text(), ",");
  std::string pointCsv = Csv(KeyTable());
  std::replace(pointCsv.begin(), pointCsv.end(), ',', '.');
  const auto point = teach::ReadStudentTable(pointCsv, error);
  ASSERT_TRUE(point);
  EXPECT_EQ(teach::DecimalSeparatorOf(*point)->Text(), ".");
  solver::Table mixed = KeyTable();
  mixed.SetCell(2, 5, "-0.5291");
  const auto both = teach::ReadStudentTable(Csv(mixed), error);
  ASSERT_TRUE(both);
  EXPECT_FALSE(teach::DecimalSeparatorOf(*both));
}

TEST(StudentTable, UnreadableWithLineAndColumn) {
  const std::string good = Csv(KeyTable());
  auto replaced = [&good](std::string_view from, std::string_view to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    std::string input;
    int line;
    int column;
    std::string_view says;
  } cases[] = {
      {replaced("A1;;-0,5291;", "A1;;-0,5291;;;;;;;9;"), 6, 18, "больше 8 клеток"},
      {replaced("A1;;-0,5291;", "A1;;\"-0,5291;"), 6, 5, "нет закрывающей кавычки"},
      {replaced("A1;;-0,5291;", "A1;;\"-0,5291\"x;"), 6, 14, "после закрывающей кавычки"},
      {good.substr(0, good.rfind("\n;", good.size() - 2) + 1), 13, 1,
       "строк под строкой заголовков: 11"},  // the last row lost
      {"", 1, 1, "строк: 0"},
      {"1;2;3\n", 2, 1, "строк: 1"},
      // An answer line alone: no heading row is left to read (it was once read after it was freed).
      {"x2= 1\n", 1, 1, "в таблице строк: 0, а нужно"},
      // Cyrillic before the cell: columns count characters, not bytes.
      {replaced("A;1,14;", "A;1,1x4;"), 2, 3, "(строка 1, столбец x1) «1,1x4» — не число"},
      {replaced("A;1,14;", "A;  1.14;"), 2, 5, "«1.14» — не число"},
      {replaced("A;1,14;", "A;;"), 2, 3, "(строка 1, столбец x1) не заполнена"},
      {replaced("свободные", "свободные;x;y;z"), 1, 27, "больше 8 клеток"},
  };
  for (const auto& c : cases) {
    teach::ReadError error;
    auto table = teach::ReadStudentTable(c.input, error);
    if (table) {
      EXPECT_FALSE(teach::MarkTable(*table, {}, kComma, error)) << c.says;
    }
    EXPECT_EQ(error.line, c.line) << error.Text();
    EXPECT_EQ(error.column, c.column) << error.Text();
    EXPECT_NE(error.message.find(c.says), std::string::npos) << error.Text();
  }
}

TEST(Marking, PlantedSlipIsCarriedForward) {
  // The pivot of row 5 miscomputed: -0,5391 for -0,5291. Every later cell is then worked right
  // from the student's own numbers.
  const solver::Table slipped = WithCarriedSlip(2, 5, "-0,5391");
  // Two of them by hand: S of row 5 sums the student's row; (3,7) divides by their pivot.
  ASSERT_EQ(slipped.Cell(6, 5), "-6,5026");  // -0,5391 - 3,2026 - 2,7609
  ASSERT_EQ(slipped.Cell(3, 7), "5,9406");   // -3,2026 / -0,5391 = 5,94064…
  const teach::Marking marking = Mark(Csv(slipped));
  const solver::Table key = KeyTable();
  bool after = false;
  for (const teach::CellMark& mark : marking.marks) {
    SCOPED_TRACE(testing::Message() << "cell " << mark.column << "," << mark.row);
    if (mark.column == 2 && mark.row == 5) {
      EXPECT_EQ(mark.verdict, teach::Verdict::kWrong);
      EXPECT_EQ(mark.carried, "-0,5291");  // its own formula on the student's numbers gives the key
      after = true;
    } else if (!after || slipped.Cell(mark.column, mark.row) == key.Cell(mark.column, mark.row)) {
      EXPECT_EQ(mark.verdict, teach::Verdict::kCorrect);
    } else {
      EXPECT_EQ(mark.verdict, teach::Verdict::kCarried) << mark.student << " vs " << mark.expected;
    }
  }
  EXPECT_EQ(VerdictOf(marking, 3, 7), teach::Verdict::kCarried);
  EXPECT_EQ(VerdictOf(marking, 3, 5), teach::Verdict::kCorrect);  // written before the slip
  ASSERT_TRUE(marking.firstError);
  const teach::CellMark& first = marking.marks[*marking.firstError];
  EXPECT_EQ(first.column, 2);
  EXPECT_EQ(first.row, 5);
  const solver::CellRecord& record = marking.firstErrorRecord;
  EXPECT_EQ(solver::FormulaText(*record.formula, marking.layout), "a22 − a21·v(2,4)");
  EXPECT_EQ(solver::FormulaText(*record.formula, record.operands), "0,81 − (-0,71)·(-1,8860)");
  EXPECT_EQ(solver::CellHint(record, marking.layout, kComma),
            "Строка 5 (блок A1, уравнение 2 без x1), столбец x2: a′22 = a22 − a21·a′12 = 0,81 − (-0,71)·(-1,8860) = "
            "-0,52906 → -0,5291 (дальше в расчёте используется -0,5291)");

  // E of row 5 comes from row 2 and S from the student's cells: the slip shows in row 5 only,
  // and the rows after it inherit it without being flagged.
  std::vector<int> flagged;
  for (const teach::RowCheck& row : marking.rows)
    if (row.flagged) flagged.push_back(row.row);
  EXPECT_EQ(flagged, std::vector<int>{5});
  EXPECT_EQ(marking.rows.size(), 6u);
}

TEST(Marking, RoundingSlipMissingCellAndCorrectTable) {
  const struct {
    const char* name;
    int column;
    int row;
    const char* text;  // what the student wrote there
    teach::Verdict verdict;
  } cases[] = {
      {"one unit below the key", 3, 5, "-3,2027", teach::Verdict::kRounding},
      {"one unit above the key", 4, 9, "0,8605", teach::Verdict::kRounding},
      {"two units off", 4, 9, "0,8606", teach::Verdict::kWrong},
      {"more decimals, the same number", 4, 9, "0,86040", teach::Verdict::kCorrect},
      {"the short text of (6,4) written in full", 6, 4, "-9,0176000", teach::Verdict::kCorrect},
      {"blank", 4, 8, "", teach::Verdict::kMissing},
      {"a residual one unit off", 7, 2, "0,0001", teach::Verdict::kRounding},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    solver::Table table = KeyTable();
    table.SetCell(c.column, c.row, c.text);
    const teach::Marking marking = Mark(Csv(table));
    EXPECT_EQ(VerdictOf(marking, c.column, c.row), c.verdict);
    EXPECT_EQ(marking.marks.size(), 53u);  // 65 written cells less the 12 of the given system
    const bool slip = c.verdict == teach::Verdict::kRounding || c.verdict == teach::Verdict::kWrong;
    EXPECT_EQ(marking.firstError.has_value(), slip);
    if (slip) {
      EXPECT_EQ(marking.marks[*marking.firstError].row, c.row);
    }
    // Every cell before it is correct.
    for (const teach::CellMark& mark : marking.marks) {
      if (mark.column == c.column && mark.row == c.row) break;
      EXPECT_EQ(mark.verdict, teach::Verdict::kCorrect) << mark.column << "," << mark.row;
    }
  }
}

// Each rule for a correct cell on the smallest change that shows it: one number of the program's
// own table rewritten as a student might write it; the verdict of that cell.
TEST(Marking, RuleForACorrectCell) {
  const entry::FieldTexts seed77task12 = {"-0,39", "-4,91", "5,24", "-1,18", "-9,03", "0,13",
                                          "-1,62", "8,89",  "3,78", "5,62",  "9,4",   "5,53"};
  const entry::FieldTexts shortSum = {"3", "40", "2", "5", "2", "1", "1", "1", "1", "2", "5", "1"};
  const entry::FieldTexts tie = {"2", "0,0001", "1", "3", "1", "3", "1", "2", "1", "1", "4", "5"};
  const struct {
    const char* name;
    const entry::FieldTexts* fields;
    int column;
    int row;
    const char* text;
    Verdict verdict;
  } cases[] = {
      // The key keeps six significant digits, "-122,9460"; the exact value is -122,9461770…
      {"a value of 100 and more rounded to four decimals", &seed77task12, 3, 5, "-122,9462", Verdict::kCorrect},
      {"the same one unit off", &seed77task12, 3, 5, "-122,9463", Verdict::kRounding},
      {"the key's own six digits", &seed77task12, 3, 5, "-122,946", Verdict::kCorrect},
      // (6,4) = 1 + 13,3333 + 0,6667 + 1,6667, which the key writes "16,667".
      {"(6,4) with four decimals", &shortSum, 6, 4, "16,6667", Verdict::kCorrect},
      {"(6,4) with five significant digits", &shortSum, 6, 4, "16,667", Verdict::kCorrect},
      {"(6,4) one unit off in the fourth decimal", &shortSum, 6, 4, "16,6668", Verdict::kRounding},
      // a12 / a11 = -2,15 / 1,14 = -1,8859649…
      {"more decimals than four", &Example(), 2, 4, "-1,88596", Verdict::kCorrect},
      {"more decimals, the last one off by one", &Example(), 2, 4, "-1,88597", Verdict::kRounding},
      {"fewer decimals, still the rounding", &Example(), 2, 4, "-1,886", Verdict::kCorrect},
      {"one unit off in the fourth decimal", &Example(), 2, 4, "-1,8861", Verdict::kRounding},
      {"two units off", &Example(), 2, 4, "-1,8862", Verdict::kWrong},
      // a12 / a11 = 0,0001 / 2 = 0,00005 exactly: a tie, either neighbour right.
      {"a tie rounded up", &tie, 2, 4, "0,0001", Verdict::kCorrect},
      {"a tie rounded down", &tie, 2, 4, "0,0000", Verdict::kCorrect},
      {"a tie's E, 6,0001 / 2, rounded up", &tie, 5, 4, "3,0001", Verdict::kCorrect},
      {"a tie's E, rounded down as the key does", &tie, 5, 4, "3,0000", Verdict::kCorrect},
      {"not a number", &Example(), 2, 4, "-1,88б", Verdict::kUnreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    solver::Table table = solver::RunSystem(*c.fields, kComma).calculation.Table();
    table.SetCell(c.column, c.row, c.text);
    const teach::Marking marking = Mark(Csv(table));
    EXPECT_EQ(VerdictOf(marking, c.column, c.row), c.verdict);
  }
}

// A number that matches the key but not the student's own numbers after a slip is its own
// verdict; the answer lines are judged by the same rule.
TEST(Marking, KeyCopiedAfterASlipAndTheAnswerLines) {
  solver::Table slipped = WithCarriedSlip(2, 5, "-0,5391");
  slipped.SetCell(3, 7, KeyTable().Cell(3, 7));
  const teach::Marking copied = Mark(Csv(slipped));
  EXPECT_EQ(VerdictOf(copied, 3, 7), Verdict::kFromKey);
  EXPECT_EQ(VerdictOf(copied, 2, 7), Verdict::kCorrect);  // 1,0000 whatever the pivot

  const struct {
    const char* x1;
    Verdict verdict;
  } answers[] = {
      {"0,2266", Verdict::kCorrect},    {"0,22660", Verdict::kCorrect}, {"0,2267", Verdict::kRounding},
      {"0,2269", Verdict::kWrong},      {"9,9999", Verdict::kWrong},    {"", Verdict::kMissing},
      {"0,22б6", Verdict::kUnreadable},
  };
  for (const auto& a : answers) {
    SCOPED_TRACE(a.x1);
    const std::string csv =
        Csv(KeyTable()) + (*a.x1 ? std::string("x1= ") + a.x1 + "\n" : "") + "x2= 0,0100\nx3= 0,8604\n";
    const teach::Marking marking = Mark(csv);
    EXPECT_EQ(marking.answers[0].verdict, a.verdict);
    EXPECT_EQ(marking.answers[0].expected, "0,2266");
    EXPECT_EQ(marking.answers[1].verdict, Verdict::kCorrect);
    EXPECT_EQ(marking.AllCorrect(), a.verdict == Verdict::kCorrect);
    // Every cell is right: the summary says so only when the answer is too.
    teach::ReadError error;
    std::string text;
    report::AppendMarking(marking, *teach::ReadStudentTable(csv, error), report::MarkingFormat::kText, kComma, text);
    EXPECT_EQ(text.find("Ошибок нет.") != std::string::npos, a.verdict == Verdict::kCorrect) << text;
  }
}

// A blank table is never "no errors": its blanks are counted, and the rows whose E or S is blank
// say that their control check was not made.
TEST(Marking, BlankCellsAreCountedAndSaidSo) {
  solver::Table table = KeyTable();
  for (const solver::CellFormula& f : solver::CellFormulas(3))
    if (f.kind != solver::CellKind::kGiven) table.SetCell(f.column, f.row, "");
  const teach::Marking marking = Mark(Csv(table));
  EXPECT_EQ(marking.counts[static_cast<int>(Verdict::kMissing)], 53);
  EXPECT_FALSE(marking.AllCorrect());
  teach::ReadError error;
  const auto student = teach::ReadStudentTable(Csv(table), error);
  std::string text;
  report::AppendMarking(marking, *student, report::MarkingFormat::kText, kComma, text);
  EXPECT_EQ(text.find("Ошибок нет."), std::string::npos) << text;
  EXPECT_NE(text.find("не заполнено клеток: 53, строк ответа: 3."), std::string::npos) << text;
  EXPECT_EQ(text.find("расхождений E и S сверх округления нет"), std::string::npos) << text;  // none was checked
  EXPECT_NE(text.find("x1 — — не заполнено"), std::string::npos) << text;
  EXPECT_NE(text.find("Контрольная проверка не сделана в строках 4 (E или S не заполнены), 5 "), std::string::npos)
      << text;
}

TEST(Marking, GivenFieldsMarkTheCopiedSystemAndRefuseAnotherSystem) {
  // A faithful copy: the given cells are marked too.
  const teach::Marking marking =
      Mark(Csv(KeyTable()) + AnswerLines(solver::RunSystem(Example(), kComma).calculation), Example());
  EXPECT_EQ(marking.marks.size(), 65u);
  EXPECT_EQ(VerdictOf(marking, 1, 1), teach::Verdict::kCorrect);
  EXPECT_TRUE(marking.AllCorrect());

  // Two numbers miscopied: slips in their cells, marked on the student's copy, not another system.
  solver::Table table = KeyTable();
  table.SetCell(2, 2, "0,18");  // 0,81 in the task
  table.SetCell(4, 3, "6,5");   // 6,15 in the task
  const teach::Marking miscopied = Mark(Csv(table), Example());
  EXPECT_EQ(VerdictOf(miscopied, 2, 2), Verdict::kWrong);
  EXPECT_EQ(VerdictOf(miscopied, 4, 3), Verdict::kWrong);
  EXPECT_EQ(VerdictOf(miscopied, 1, 1), Verdict::kCorrect);

  // A table for another system, most of its given numbers not the task's: refused, naming each
  // cell that differs, not marked on its own numbers as if it were this task's.
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 4; ++c) table.SetCell(c, r, "1,5" + std::to_string(c + 4 * r));
  teach::ReadError error;
  const auto student = teach::ReadStudentTable(Csv(table), error);
  ASSERT_TRUE(student);
  EXPECT_FALSE(teach::MarkTable(*student, Example(), kComma, error));
  EXPECT_NE(error.message.find("другую систему"), std::string::npos) << error.message;
  EXPECT_NE(error.message.find("строка 2, столбец x2 (строка файла 3): «1,510», а в системе «0,81»"), std::string::npos)
      << error.message;
  EXPECT_NE(error.message.find("строка 3, столбец свободные"), std::string::npos) << error.message;
}

// The first error reads as the hint of its cell: where the student's numbers are the key's, the
// very hint that the solve's own record gives, in every format, followed by the key and the
// student's text.
TEST(Marking, FirstErrorReadsAsTheCellsHint) {
  const solver::SystemRun explained = solver::RunSystem(Example(), kComma, /*explain=*/true);
  auto keyHint = [&explained](int column, int row) {
    for (const solver::CellRecord& record : explained.record.cells)
      if (record.Column() == column && record.Row() == row)
        return solver::CellHint(record, solver::SchemeLayout{3}, kComma);
    ADD_FAILURE() << "no record of " << column << "," << row;
    return std::string();
  };
  const struct {
    const char* name;
    int column;
    int row;
    const char* slip;
    bool fields;  // the system given as fields, so the copied system is marked too
    const char* label;
  } cases[] = {
      {"a quotient", 2, 4, "-1,8870", false, "неверно"},
      {"an S cell, with E − S of its row", 6, 5, "-6,4927", false, "ошибка округления"},
      {"the short text of (6,4)", 6, 4, "-9,0186", false, "неверно"},
      {"a residual, its unrounded value going on", 7, 1, "-0,0003", false, "неверно"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    solver::Table table = KeyTable();
    const std::string expected = table.Cell(c.column, c.row);
    table.SetCell(c.column, c.row, c.slip);
    const std::string csv = Csv(table);
    const teach::Marking marking = c.fields ? Mark(csv, Example()) : Mark(csv);
    ASSERT_TRUE(marking.firstError);
    const std::string hint = keyHint(c.column, c.row);
    EXPECT_EQ(solver::CellHint(marking.firstErrorRecord, marking.layout, kComma), hint);

    teach::ReadError error;
    const auto student = teach::ReadStudentTable(csv, error);
    ASSERT_TRUE(student) << error.Text();
    const std::string line = "Первая ошибка: " + teach::CellInWords(marking.layout, c.column, c.row) + " (" + c.label +
                             "). " + hint + ". В ключе " + expected + ", у вас " + c.slip + ".\n";
    for (const auto format : {report::MarkingFormat::kText, report::MarkingFormat::kMarkdown,
                              report::MarkingFormat::kHtml, report::MarkingFormat::kJson}) {
      std::string out;
      report::AppendMarking(marking, *student, format, kComma, out);
      EXPECT_NE(out.find(hint), std::string::npos) << out;
      if (format == report::MarkingFormat::kText) {
        EXPECT_NE(out.find(line), std::string::npos) << out;
      }
      if (format == report::MarkingFormat::kJson) {
        EXPECT_NE(out.find("\"hint\": \"" + hint + "\""), std::string::npos) << out;
      }
    }
  }

  // The numbers are the student's own texts, not the key's: (2,4) written with three decimals.
  solver::Table table = KeyTable();
  table.SetCell(2, 4, "-1,886");
  table.SetCell(2, 5, "-0,5391");
  const teach::Marking marking = Mark(Csv(table));
  ASSERT_TRUE(marking.firstError);
  EXPECT_NE(solver::CellHint(marking.firstErrorRecord, marking.layout, kComma).find("= 0,81 − (-0,71)·(-1,886) = "),
            std::string::npos);
}

// The bound on E − S must hold for the program's own tables: there every difference is rounding.
TEST(Marking, ProgramsOwnTablesAreNeverFlagged) {
  const struct {
    std::uint64_t seed;
    int decimals;
    int range;
  } settings[] = {{5, 2, 10}, {6, 4, 2}, {7, 0, 300}, {8, 3, 1000}};
  for (const auto& s : settings) {
    teach::GenerateOptions options;
    options.count = 250;
    options.seed = s.seed;
    options.decimals = s.decimals;
    options.range = s.range;
    std::string error;
    for (const teach::GeneratedSystem& system : teach::GenerateSystems(options, error)) {
      const teach::Marking marking = Mark(Csv(system.calculation.Table()) + AnswerLines(system.calculation));
      ASSERT_TRUE(marking.AllCorrect());
      ASSERT_EQ(marking.rows.size(), 6u);
      for (const teach::RowCheck& row : marking.rows)
        ASSERT_FALSE(row.flagged) << "row " << row.row << ": remainder " << row.remainder << ", bound " << row.bound
                                  << "\n"
                                  << Csv(system.calculation.Table());
    }
  }
}

// A slip in S just inside the bound on E − S passes, one unit more is flagged, in each row, on a
// system with control sums above 100 (where the program's texts keep fewer than four
// decimals, so the bound is wider than four decimals alone would give).
TEST(Marking, ControlSumBoundJustUnderAndJustOver) {
  teach::GenerateOptions options;
  options.count = 40;
  options.seed = 9;
  options.decimals = 0;
  options.range = 300;
  std::string error;
  const std::vector<teach::GeneratedSystem> systems = teach::GenerateSystems(options, error);
  const teach::GeneratedSystem* large = nullptr;
  for (const teach::GeneratedSystem& system : systems) {
    int above = 0;
    for (int r = 4; r <= 9; ++r)
      above += std::fabs(numtext::ParseToDouble(system.calculation.Table().Cell(5, r), kComma)) > 100;
    if (above >= 3) {
      large = &system;
      break;
    }
  }
  ASSERT_NE(large, nullptr) << "no system with three E of rows 4 to 9 above 100";
  const solver::Table key = large->calculation.Table();
  const teach::Marking own = Mark(Csv(key));
  for (int r = 4; r <= 9; ++r) {
    SCOPED_TRACE(testing::Message() << "row " << r);
    const teach::RowCheck* check = nullptr;
    for (const teach::RowCheck& row : own.rows)
      if (row.row == r) check = &row;
    ASSERT_TRUE(check && check->made);
    // S written k units of the fourth decimal higher moves the remainder by -k·0,0001.
    const double unit = 0.0001;
    const int inside = static_cast<int>(std::floor((check->bound + check->remainder) / unit - 1e-6));
    for (const auto& [k, flagged] : {std::pair{inside, false}, std::pair{inside + 1, true}}) {
      solver::Table table = key;
      const mpq_class s = solver::ExactFieldValue(key.Cell(6, r), kComma) + mpq_class(k, 10000);
      table.SetCell(6, r, teach::FixedExactText(s, 4, kComma));
      const teach::Marking marking = Mark(Csv(table));
      for (const teach::RowCheck& row : marking.rows)
        EXPECT_EQ(row.flagged, row.row == r && flagged) << "S " << table.Cell(6, r) << " (" << k << " units), row "
                                                        << row.row << ": " << row.remainder << " vs " << row.bound;
    }
  }
}

TEST(Marking, JsonHasOneVerdictPerCellAndTheCounts) {
  const teach::Marking marking = Mark(Csv(WithCarriedSlip(2, 5, "-0,5391")));
  teach::ReadError error;
  const auto table = teach::ReadStudentTable(Csv(KeyTable()), error);
  std::string json;
  report::AppendMarking(marking, *table, report::MarkingFormat::kJson, kComma, json);
  EXPECT_TRUE(
      json.starts_with("{\"verdicts\": [{\"cell\": [5, 1], \"verdict\": \"correct\", \"expected\": \"-10,2800\", "
                       "\"student\": \"-10,2800\", \"carried\": \"-10,2800\"}, "))
      << json.substr(0, 200);
  EXPECT_NE(json.find("\"first_error\": {\"cell\": [2, 5], \"verdict\": \"wrong\", \"formula\": \"a22 − a21·v(2,4)\""),
            std::string::npos);
  EXPECT_NE(json.find("{\"row\": 5, \"checked\": true, \"e_minus_s\": \"0,0102\", \"bound\": "), std::string::npos)
      << json;
  EXPECT_TRUE(
      json.ends_with("\"counts\": {\"correct\": 31, \"carried\": 21, \"from_key\": 0, \"rounding\": 0, "
                     "\"wrong\": 1, \"unreadable\": 0, \"missing\": 0}, "
                     // 70·52/53 for the cells, no answer lines, 5 off for row 5 left disagreeing
                     "\"score\": {\"total\": 64, \"cells\": 68.7, \"answer\": 0, \"control_penalty\": 5, "
                     "\"first_flagged_row\": 5}}\n"))
      << json.substr(json.size() - 200);
  std::size_t verdicts = 0;
  for (std::size_t at = json.find("\"verdict\": "); at != std::string::npos; at = json.find("\"verdict\": ", at + 1))
    ++verdicts;
  EXPECT_EQ(verdicts, 53u + 3u + 1u);  // the answer lines, and the one in first_error
}

}  // namespace
