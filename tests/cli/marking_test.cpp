// Marking a student's table: reading the CSV layout, the five verdicts with error carried
// forward, the control-sum check, and what makes input unreadable.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "teach/generate.h"
#include "cli/marking.h"
#include "cli/marking_report.h"
#include "cli/report.h"
#include "cli/student_table.h"
#include "numtext/number_text.h"
#include "numtext/parse.h"
#include "solver/cell_formula.h"
#include "solver/cell_hint.h"

namespace {

using cli::Verdict;
using numtext::kComma;

const entry::FieldTexts& Example() { return entry::kExampleSystem; }

solver::Table KeyTable() { return cli::RunSystem(Example(), kComma).calculation.Table(); }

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

// A student who slips at one cell and then works every later cell correctly with their own
// numbers: each later cell is its formula on the student's values, written as the solve writes.
solver::Table WithCarriedSlip(int column, int row, const std::string& slip) {
  solver::Table table = KeyTable();
  table.SetCell(column, row, slip);
  entry::Coefficients matrix;
  for (int k = 1; k <= 12; ++k) matrix[k] = numtext::ParseToDouble(table.Cell((k - 1) % 4 + 1, (k - 1) / 4 + 1), kComma);
  solver::KeptValues kept{};
  bool after = false;
  for (const solver::CellFormula& f : solver::CellFormulas()) {
    if (f.kind == solver::CellKind::kGiven) continue;
    if (after) {
      const double value = solver::Evaluate(f, matrix, kept);
      table.SetCell(f.column, f.row,
                    f.kind == solver::CellKind::kCommittedShort ? numtext::ShortGeneralText(value, kComma)
                                                                : numtext::FixedText(value, kComma));
    }
    after = after || (f.column == column && f.row == row);
    kept[solver::KeptIndex(f.column, f.row)] = numtext::ParseToDouble(table.Cell(f.column, f.row), kComma);
  }
  return table;
}

cli::Marking Mark(const std::string& csv, const std::optional<entry::FieldTexts>& fields = std::nullopt) {
  cli::ReadError error;
  const auto table = cli::ReadStudentTable(csv, error);
  EXPECT_TRUE(table) << error.Text();
  if (!table) return {};
  const auto marking = cli::MarkTable(*table, fields, kComma, error);
  EXPECT_TRUE(marking) << error.Text();
  return marking ? *marking : cli::Marking{};
}

Verdict VerdictOf(const cli::Marking& marking, int column, int row) {
  const cli::CellMark* mark = marking.Find(column, row);
  EXPECT_NE(mark, nullptr) << column << "," << row;
  return mark ? mark->verdict : Verdict::kMissing;
}

TEST(StudentTable, HeadingsPresentOrAbsent) {
  const solver::Table key = KeyTable();
  for (const bool headingRow : {true, false})
    for (const bool headingColumn : {true, false}) {
      SCOPED_TRACE(testing::Message() << "heading row " << headingRow << ", heading column " << headingColumn);
      cli::ReadError error;
      const auto table = cli::ReadStudentTable(Csv(key, headingRow, headingColumn), error);
      ASSERT_TRUE(table) << error.Text();
      EXPECT_EQ(table->headingRow, headingRow);
      EXPECT_EQ(table->headingColumn, headingColumn);
      EXPECT_EQ(table->cells.Cell(2, 5), "-0,5291");
      EXPECT_EQ(table->cells.Cell(7, 12), "-0,0003");
      const cli::Marking marking = Mark(Csv(key, headingRow, headingColumn));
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
  cli::ReadError error;
  const auto table = cli::ReadStudentTable(crlf, error);
  ASSERT_TRUE(table) << error.Text();
  EXPECT_EQ(table->cells.Cell(2, 5), "-0,5291");
  EXPECT_EQ(table->cells.Cell(7, 12), "-0,0003");

  // Spreadsheets drop trailing empty cells: a short row is filled with blanks.
  std::string shortRows = Csv(key);
  const std::size_t row10 = shortRows.find("B;;;1,0000;0,8604;1,8604;;0,0000");
  shortRows.replace(row10, 32, "B;;;1,0000;0,8604;1,8604");
  const cli::Marking marking = Mark(shortRows);
  EXPECT_EQ(VerdictOf(marking, 7, 10), Verdict::kMissing);
  EXPECT_EQ(marking.counts[static_cast<int>(Verdict::kMissing)], 1);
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
      {replaced("A1;;-0,5291;", "A1;;-0,5291;;;;;;;9;"), 6, 18, "more than 8 cells"},
      {replaced("A1;;-0,5291;", "A1;;\"-0,5291;"), 6, 5, "no closing quote"},
      {replaced("A1;;-0,5291;", "A1;;\"-0,5291\"x;"), 6, 14, "after a quoted cell"},
      {good.substr(0, good.rfind("\n;", good.size() - 2) + 1), 13, 1, "11 rows below its heading row"},  // the last row lost
      {"", 1, 1, "0 rows"},
      {"1;2;3\n", 2, 1, "1 rows"},
      // Cyrillic before the cell: columns count characters, not bytes.
      {replaced("A1;;-0,5291;", "A1;;-0,52x1;"), 6, 5, "(2,5) '-0,52x1' is not a number"},
      {replaced("A1;;-0,5291;", "A1;;  1.5;"), 6, 7, "'1.5' is not a number"},
      {replaced("A;1,14;", "A;;"), 2, 3, "(1,1) of the given system is blank"},
      {replaced("свободные", "свободные;x;y;z"), 1, 27, "more than 8 cells"},
  };
  for (const auto& c : cases) {
    cli::ReadError error;
    auto table = cli::ReadStudentTable(c.input, error);
    if (table) {
      EXPECT_FALSE(cli::MarkTable(*table, std::nullopt, kComma, error)) << c.says;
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
  ASSERT_EQ(slipped.Cell(6, 5), "-6,5026");   // -0,5391 - 3,2026 - 2,7609
  ASSERT_EQ(slipped.Cell(3, 7), "5,9406");    // -3,2026 / -0,5391 = 5,94064…
  const cli::Marking marking = Mark(Csv(slipped));
  const solver::Table key = KeyTable();
  bool after = false;
  for (const cli::CellMark& mark : marking.marks) {
    SCOPED_TRACE(testing::Message() << "cell " << mark.column << "," << mark.row);
    if (mark.column == 2 && mark.row == 5) {
      EXPECT_EQ(mark.verdict, Verdict::kWrong);
      EXPECT_EQ(mark.carried, "-0,5291");  // its own formula on the student's numbers gives the key
      after = true;
    } else if (!after || slipped.Cell(mark.column, mark.row) == key.Cell(mark.column, mark.row)) {
      EXPECT_EQ(mark.verdict, Verdict::kCorrect);
    } else {
      EXPECT_EQ(mark.verdict, Verdict::kCarried) << mark.student << " vs " << mark.expected;
    }
  }
  EXPECT_EQ(VerdictOf(marking, 3, 7), Verdict::kCarried);
  EXPECT_EQ(VerdictOf(marking, 3, 5), Verdict::kCorrect);  // written before the slip
  ASSERT_TRUE(marking.firstError);
  const cli::CellMark& first = marking.marks[*marking.firstError];
  EXPECT_EQ(first.column, 2);
  EXPECT_EQ(first.row, 5);
  const solver::CellRecord& record = marking.firstErrorRecord;
  EXPECT_EQ(solver::FormulaText(*record.formula), "a22 − a21·v(2,4)");
  EXPECT_EQ(solver::FormulaText(*record.formula, record.operands), "0,81 − (-0,71)·(-1,8860)");
  EXPECT_EQ(solver::CellHint(record, kComma), "Строка 5, столбец x2: a22 − a21·v(2,4) = 0,81 − (-0,71)·(-1,8860) = "
                                              "-0,5290600000… → -0,5291 (дальше в расчёте используется -0,5291)");

  // E of row 5 comes from row 2 and S from the student's cells: the slip shows in row 5 only,
  // and the rows after it inherit it without being flagged.
  std::vector<int> flagged;
  for (const cli::RowCheck& row : marking.rows)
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
    Verdict verdict;
  } cases[] = {
      {"one unit below the key", 3, 5, "-3,2027", Verdict::kRounding},
      {"one unit above the key", 4, 9, "0,8605", Verdict::kRounding},
      {"two units off", 4, 9, "0,8606", Verdict::kWrong},
      {"more decimals, the same number", 4, 9, "0,86040", Verdict::kCorrect},
      {"the short text of (6,4) written in full", 6, 4, "-9,0176000", Verdict::kCorrect},
      {"blank", 4, 8, "", Verdict::kMissing},
      {"a residual one unit off", 7, 2, "0,0001", Verdict::kRounding},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    solver::Table table = KeyTable();
    table.SetCell(c.column, c.row, c.text);
    const cli::Marking marking = Mark(Csv(table));
    EXPECT_EQ(VerdictOf(marking, c.column, c.row), c.verdict);
    // Nothing else changed, so every other cell is correct.
    EXPECT_EQ(marking.counts[static_cast<int>(Verdict::kCorrect)], static_cast<int>(marking.marks.size()) - (c.verdict != Verdict::kCorrect));
    EXPECT_EQ(marking.marks.size(), 53u);  // 65 written cells less the 12 of the given system
    const bool slip = c.verdict == Verdict::kRounding || c.verdict == Verdict::kWrong;
    EXPECT_EQ(marking.firstError.has_value(), slip);
  }
}

TEST(Marking, GivenFieldsMarkTheCopiedSystemToo) {
  solver::Table table = KeyTable();
  table.SetCell(2, 2, "0,18");  // 0,81 copied as 0,18
  const cli::Marking marking = Mark(Csv(table), Example());
  EXPECT_EQ(marking.marks.size(), 65u);
  EXPECT_EQ(VerdictOf(marking, 1, 1), Verdict::kCorrect);
  EXPECT_EQ(VerdictOf(marking, 2, 2), Verdict::kWrong);
  // The rest was worked from the right system, so it matches the key.
  EXPECT_EQ(VerdictOf(marking, 2, 5), Verdict::kCorrect);
  ASSERT_TRUE(marking.firstError);
  EXPECT_EQ(marking.marks[*marking.firstError].row, 2);
}

// The first error reads as the hint of its cell: where the student's numbers are the key's, the
// very hint that the solve's own record gives, in every format, followed by the key and the
// student's text.
TEST(Marking, FirstErrorReadsAsTheCellsHint) {
  const cli::SystemRun explained = cli::RunSystem(Example(), kComma, /*explain=*/true);
  auto keyHint = [&explained](int column, int row) {
    for (const solver::CellRecord& record : explained.record.cells)
      if (record.Column() == column && record.Row() == row) return solver::CellHint(record, kComma);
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
      {"a coefficient copied wrong", 2, 2, "0,18", true, "неверно"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    solver::Table table = KeyTable();
    const std::string expected = table.Cell(c.column, c.row);
    table.SetCell(c.column, c.row, c.slip);
    const std::string csv = Csv(table);
    const cli::Marking marking = c.fields ? Mark(csv, Example()) : Mark(csv);
    ASSERT_TRUE(marking.firstError);
    const std::string hint = keyHint(c.column, c.row);
    EXPECT_EQ(solver::CellHint(marking.firstErrorRecord, kComma), hint);

    cli::ReadError error;
    const auto student = cli::ReadStudentTable(csv, error);
    ASSERT_TRUE(student) << error.Text();
    const std::string line = "Первая ошибка: клетка (" + std::to_string(c.column) + "," + std::to_string(c.row) + ") (" +
                             c.label + "). " + hint + ". В ключе " + expected + ", у вас " + c.slip + ".\n";
    for (const auto format : {cli::MarkingFormat::kText, cli::MarkingFormat::kMarkdown, cli::MarkingFormat::kHtml,
                              cli::MarkingFormat::kJson}) {
      std::string out;
      cli::AppendMarking(marking, *student, format, kComma, out);
      EXPECT_NE(out.find(hint), std::string::npos) << out;
      if (format == cli::MarkingFormat::kText) EXPECT_NE(out.find(line), std::string::npos) << out;
      if (format == cli::MarkingFormat::kJson) EXPECT_NE(out.find("\"hint\": \"" + hint + "\""), std::string::npos) << out;
    }
  }

  // The numbers are the student's own texts, not the key's: (2,4) written with three decimals.
  solver::Table table = KeyTable();
  table.SetCell(2, 4, "-1,886");
  table.SetCell(2, 5, "-0,5391");
  const cli::Marking marking = Mark(Csv(table));
  ASSERT_TRUE(marking.firstError);
  EXPECT_NE(solver::CellHint(marking.firstErrorRecord, kComma).find("= 0,81 − (-0,71)·(-1,886) = "), std::string::npos);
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
      const cli::Marking marking = Mark(Csv(system.calculation.Table()));
      ASSERT_TRUE(marking.AllCorrect());
      ASSERT_EQ(marking.rows.size(), 6u);
      for (const cli::RowCheck& row : marking.rows)
        ASSERT_FALSE(row.flagged) << "row " << row.row << ": remainder " << row.remainder << ", bound " << row.bound
                                  << "\n" << Csv(system.calculation.Table());
    }
  }
}

TEST(Marking, JsonHasOneVerdictPerCellAndTheCounts) {
  const cli::Marking marking = Mark(Csv(WithCarriedSlip(2, 5, "-0,5391")));
  cli::ReadError error;
  const auto table = cli::ReadStudentTable(Csv(KeyTable()), error);
  std::string json;
  cli::AppendMarking(marking, *table, cli::MarkingFormat::kJson, kComma, json);
  EXPECT_TRUE(json.starts_with("{\"verdicts\": [{\"cell\": [5, 1], \"verdict\": \"correct\", \"expected\": \"-10,2800\", "
                               "\"student\": \"-10,2800\", \"carried\": \"-10,2800\"}, "))
      << json.substr(0, 200);
  EXPECT_NE(json.find("\"first_error\": {\"cell\": [2, 5], \"verdict\": \"wrong\", \"formula\": \"a22 − a21·v(2,4)\""),
            std::string::npos);
  EXPECT_NE(json.find("{\"row\": 5, \"e_minus_s\": \"0,0102\", \"bound\": "), std::string::npos) << json;
  EXPECT_TRUE(json.ends_with("\"counts\": {\"correct\": 31, \"carried\": 21, \"rounding\": 0, \"wrong\": 1, \"missing\": 0}}\n"))
      << json.substr(json.size() - 200);
  std::size_t verdicts = 0;
  for (std::size_t at = json.find("\"verdict\": "); at != std::string::npos; at = json.find("\"verdict\": ", at + 1))
    ++verdicts;
  EXPECT_EQ(verdicts, 53u + 1u);  // and the one in first_error
}

}  // namespace
