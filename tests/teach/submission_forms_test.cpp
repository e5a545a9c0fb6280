// Tables as students hand them in: every form is written from one table (the key with a slip, a
// blank cell and a wrong answer line) and must read to the same marks as that table's clean CSV.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "entry/entry.h"
#include "report/gradebook_report.h"
#include "report/marking_report.h"
#include "report/report.h"
#include "solver/answer_check.h"
#include "solver/system_run.h"
#include "teach/generate.h"
#include "teach/table_check.h"

namespace {

using numtext::kComma;
using teach::Verdict;

// The table as a grid (heading row and column included) and the answer numbers.
struct Sheet {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> answers;
};

Sheet SheetOf(const solver::SystemRun& run) {
  Sheet sheet;
  for (int r = 0; r < run.Rows(); ++r) {
    auto& row = sheet.rows.emplace_back();
    for (int c = 0; c < run.Columns(); ++c) row.push_back(run.Cell(c, r));
  }
  for (const std::string& line : run.AnswerLines()) sheet.answers.emplace_back(solver::AnswerNumber(line));
  return sheet;
}

// The example system's key with what a student gets wrong: a wrong x2 in row 5, a blank in row 6
// and a wrong x2 answer line.
Sheet StudentSheet() {
  Sheet sheet = SheetOf(solver::RunSystem(entry::kExampleSystem, kComma));
  sheet.rows[5][2] = "9,0000";
  sheet.rows[6][3] = "";
  sheet.answers[1] = "0,0200";
  return sheet;
}

std::string Quoted(const std::string& cell, char delimiter) {
  if (cell.find(delimiter) == std::string::npos) return cell;
  return "\"" + cell + "\"";
}

// The rows with `delimiter` between cells (quoted where they hold it), then "x1= …" lines.
std::string Delimited(const Sheet& sheet, char delimiter, const std::string& lineEnd = "\n") {
  std::string text;
  for (const auto& row : sheet.rows) {
    for (std::size_t c = 0; c < row.size(); ++c)
      text += (c > 0 ? std::string(1, delimiter) : "") + Quoted(row[c], delimiter);
    text += lineEnd;
  }
  for (std::size_t j = 0; j < sheet.answers.size(); ++j)
    text += Quoted("x" + std::to_string(j + 1) + "= " + sheet.answers[j], delimiter) + lineEnd;
  return text;
}

std::size_t Characters(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Columns lined up with blanks, as the text output writes them, the answer after "ОТВЕТ:".
std::string Aligned(const Sheet& sheet) {
  std::vector<std::size_t> width(sheet.rows.front().size());
  for (const auto& row : sheet.rows)
    for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], Characters(row[c]));
  std::string text;
  for (const auto& row : sheet.rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) line += row[c] + std::string(width[c] + 2 - Characters(row[c]), ' ');
    text += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  }
  for (std::size_t j = 0; j < sheet.answers.size(); ++j)
    text += (j == 0 ? "ОТВЕТ: " : "       ") + ("x" + std::to_string(j + 1) + "= ") + sheet.answers[j] + "\n";
  return text;
}

Sheet WithoutColumns(Sheet sheet, std::vector<std::size_t> columns) {
  std::sort(columns.rbegin(), columns.rend());
  for (auto& row : sheet.rows)
    for (const std::size_t c : columns) row.erase(row.begin() + static_cast<std::ptrdiff_t>(c));
  return sheet;
}

Sheet WithBlankColumns(Sheet sheet, std::initializer_list<std::size_t> columns) {
  for (std::size_t r = 1; r < sheet.rows.size(); ++r)
    for (const std::size_t c : columns) sheet.rows[r][c].clear();
  return sheet;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// UTF-8 Cyrillic (and "№") as Windows-1251 bytes, the rest as it is.
std::string AsCp1251(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += utf8[i];
      continue;
    }
    const unsigned char d = static_cast<unsigned char>(utf8[i + 1]);
    const int code = c == 0xE2 ? 0x2116 : ((c & 0x1F) << 6) | (d & 0x3F);
    i += c == 0xE2 ? 2 : 1;
    if (code >= 0x410 && code <= 0x44F)
      out += static_cast<char>(0xC0 + code - 0x410);
    else if (code == 0x401)
      out += '\xA8';
    else if (code == 0x451)
      out += '\xB8';
    else if (code == 0x2116)
      out += '\xB9';
    else
      ADD_FAILURE() << "no Windows-1251 byte for U+" << std::hex << code;
  }
  return out;
}

// What the marks say, cell by cell, answer line by answer line and row by row.
using Marks = std::tuple<std::vector<std::tuple<int, int, Verdict>>, std::vector<Verdict>, std::vector<bool>>;

Marks MarksOf(const teach::Marking& marking) {
  Marks marks;
  for (const teach::CellMark& mark : marking.marks)
    std::get<0>(marks).emplace_back(mark.column, mark.row, mark.verdict);
  for (const teach::AnswerMark& answer : marking.answers) std::get<1>(marks).push_back(answer.verdict);
  for (const teach::RowCheck& row : marking.rows) std::get<2>(marks).push_back(row.flagged);
  return marks;
}

teach::TableCheck Check(const std::string& text, std::optional<numtext::DecimalSeparator> separator = kComma) {
  teach::VariantSystems variants;
  return teach::CheckTable(text, {}, "", separator, variants);
}

TEST(SubmissionForms, ReadToTheMarksOfTheirCleanTwin) {
  const Sheet sheet = StudentSheet();
  const std::string csv = Delimited(sheet, ';');
  const std::size_t E = 6, S = 7, residual = 8;
  Sheet reordered = sheet;  // the residuals before E and S, placed by their heading
  for (auto& row : reordered.rows) std::rotate(row.begin() + E, row.begin() + residual, row.end());
  std::string blankLines;  // an empty line before each block after the first, and before the answer
  for (const auto& row : sheet.rows) {
    if (row[0] == "A1" || row[0] == "A2" || row[0] == "B") blankLines += "\n";
    blankLines += Delimited({{row}, {}}, ';');
  }
  blankLines += "\n" + csv.substr(csv.find("x1="));
  const std::string answers = csv.substr(0, csv.find("x1="));
  const std::string& x1 = sheet.answers[0];
  const std::string& x2 = sheet.answers[1];
  const std::string& x3 = sheet.answers[2];
  struct Case {
    const char* form;
    std::string text;
    std::string twin;  // "" for the clean CSV itself
  };
  const Case cases[] = {
      {"tabs", Delimited(sheet, '\t'), ""},
      {"commas, numbers quoted", Delimited(sheet, ','), ""},
      {"blanks, lined up under the headings", Aligned(sheet), ""},
      {"CRLF line ends", Delimited(sheet, ';', "\r\n"), ""},
      {"byte-order mark", "\xEF\xBB\xBF" + csv, ""},
      {"blank lines between blocks", blankLines, ""},
      {"name line first", "Иванова Анна\n" + csv, ""},
      {"no E and S columns", Delimited(WithoutColumns(sheet, {E, S}), ';'),
       Delimited(WithBlankColumns(sheet, {E, S}), ';')},
      {"no E and S columns, blanks", Aligned(WithoutColumns(sheet, {E, S})),
       Delimited(WithBlankColumns(sheet, {E, S}), ';')},
      {"columns in another order", Delimited(reordered, ';'), ""},
      {"answers X1=", answers + "X1=" + x1 + "\nX2=" + x2 + "\nX3=" + x3 + "\n", ""},
      {"answers x1 = v", answers + "x1 = " + x1 + "\nx2 = " + x2 + "\nx3 = " + x3 + "\n", ""},
      {"answers x1 =v", answers + "x1 =" + x1 + "\nx2 =" + x2 + "\nx3 =" + x3 + "\n", ""},
      {"answers in two cells", answers + "x1=;" + x1 + "\nx2=;" + x2 + "\nx3=;" + x3 + "\n", ""},
      {"answers after ОТВЕТ:", answers + "ОТВЕТ: x1= " + x1 + "\nx2= " + x2 + "\nx3= " + x3 + "\n", ""},
      {"Windows-1251", AsCp1251("Ученик: Иванова Анна\n" + csv), ""},
      {"points where the class writes commas", Replaced(csv, ",", "."), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const teach::TableCheck twin = Check(c.twin.empty() ? csv : c.twin);
    ASSERT_TRUE(twin.marking) << twin.error;
    const teach::TableCheck form = Check(c.text);
    ASSERT_TRUE(form.marking) << form.error << "\n" << c.text;
    EXPECT_EQ(MarksOf(*form.marking), MarksOf(*twin.marking));
    EXPECT_FALSE(form.marking->AllCorrect());
  }
}

TEST(SubmissionForms, NotesSayWhatWasReadOtherwise) {
  const std::string csv = Delimited(StudentSheet(), ';');
  EXPECT_TRUE(Check(csv).table->notes.empty());
  const teach::TableCheck cp1251 = Check(AsCp1251("Ученик: Иванова Анна\n" + csv));
  ASSERT_TRUE(cp1251.marking) << cp1251.error;
  EXPECT_EQ(cp1251.table->name, "Иванова Анна");
  ASSERT_EQ(cp1251.table->notes.size(), 1u);
  EXPECT_NE(cp1251.table->notes[0].find("Windows-1251"), std::string::npos);

  // A file of points marked where the class writes commas: read with points, and said so in every
  // report.
  const teach::TableCheck points = Check(Replaced(csv, ",", "."));
  ASSERT_TRUE(points.marking) << points.error;
  EXPECT_EQ(points.separator, numtext::kPoint);
  ASSERT_EQ(points.table->notes.size(), 1u);
  for (const auto format : {report::MarkingFormat::kText, report::MarkingFormat::kJson}) {
    std::string out;
    report::AppendMarking(*points.marking, *points.table, format, points.separator, out);
    EXPECT_NE(out.find("«.», а не «,»"), std::string::npos) << out;
  }
  // A file that mixes both is read with the class's separator, its point cells not numbers.
  const teach::TableCheck mixed = Check(Replaced(csv, "9,0000", "9.0000"));
  ASSERT_TRUE(mixed.marking) << mixed.error;
  EXPECT_TRUE(mixed.table->notes.empty());
  EXPECT_EQ(mixed.marking->Find(2, 5)->verdict, Verdict::kUnreadable);
}

// The program's own text and CSV outputs, read back, are the key: every cell correct.
TEST(SubmissionForms, OwnOutputsReadBackAsTheKey) {
  std::string error;
  teach::GenerateOptions options;
  options.seed = 2026;
  options.count = 1;
  options.separator = kComma;
  std::vector<std::vector<std::string>> systems = {{entry::kExampleSystem.begin(), entry::kExampleSystem.end()}};
  for (const int n : {2, 4, 6}) {
    options.equations = n;
    const std::vector<teach::GeneratedSystem> generated = teach::GenerateSystems(options, error);
    ASSERT_EQ(generated.size(), 1u) << error;
    systems.push_back(generated[0].FieldList());
  }
  for (const auto& fields : systems) {
    const solver::SystemRun run = solver::RunSystem(fields, kComma);
    for (const auto format : {report::Format::kText, report::Format::kCsv}) {
      SCOPED_TRACE(testing::Message() << fields.size() << " fields, format " << static_cast<int>(format));
      std::string out;
      report::AppendReport(run, format, out);
      const teach::TableCheck check = Check(out);
      ASSERT_TRUE(check.marking) << check.error << "\n" << out;
      EXPECT_TRUE(check.marking->AllCorrect()) << out;
    }
  }
}

TEST(SubmissionForms, VariantAndNameLines) {
  const std::string csv = Delimited(StudentSheet(), ';');
  struct Case {
    std::string line;
    std::string variant;
    std::string name;
  };
  const Case cases[] = {
      {"Вариант 2026-1", "2026-1", ""},
      {"вариант 2026-1", "2026-1", ""},
      {"Вариант № 2026-1", "2026-1", ""},
      {"вариант №2026-1", "2026-1", ""},
      {"Вариант: 2026-1", "2026-1", ""},
      {"Вариант;2026-1", "2026-1", ""},
      {"Ученик: Иванова Анна", "", "Иванова Анна"},
      {"Имя: Пётр Сидоров-Орлов", "", "Пётр Сидоров-Орлов"},
      {"ФИО:;Кузнецов Иван Петрович", "", "Кузнецов Иван Петрович"},
      {"Иванова Анна", "", "Иванова Анна"},
      {"Smith John", "", "Smith John"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    teach::ReadError error;
    const auto table = teach::ReadStudentTable(c.line + "\n" + csv, error);
    ASSERT_TRUE(table) << error.Text();
    EXPECT_EQ(table->variant, c.variant);
    EXPECT_EQ(table->name, c.name);
  }
  // Not names: one word, words in lower case, a word with a digit. Each is read as a row, so the
  // table has one too many.
  for (const std::string line : {"Иванова", "иванова анна", "Иванова Анна2"}) {
    teach::ReadError error;
    EXPECT_FALSE(teach::ReadStudentTable(line + "\n" + csv, error)) << line;
  }
}

TEST(SubmissionForms, GradebookRows) {
  const teach::TableCheck named = Check("Ученик: Иванова Анна\n" + Delimited(StudentSheet(), ';'));
  ASSERT_TRUE(named.marking) << named.error;
  teach::GradebookEntry marked, unmarkable;
  marked.student = "ivanova.csv";
  marked.name = named.table->name;
  marked.marking = named.marking;
  unmarkable.student = "photo.csv";
  unmarkable.problem = "строка файла 1, знак 1: …";
  std::string book;
  report::AppendGradebookCsv({marked, unmarkable}, book);
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < book.size();) {
    const std::size_t end = book.find('\n', at);
    rows.push_back(book.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(rows.size(), 3u) << book;
  // After the byte-order mark that makes Excel read it as UTF-8.
  EXPECT_TRUE(
      rows[0].starts_with("\xEF\xBB\xBF"
                          "файл;имя;вариант;баллы;ответ верен;верно;"))
      << rows[0];
  EXPECT_TRUE(rows[1].starts_with("ivanova.csv;Иванова Анна;;")) << rows[1];
  EXPECT_NE(rows[1].find(";строка 5, столбец x2: неверно;"), std::string::npos) << rows[1];
  // No score, no answer, no counts: a file not marked is no piece of work worth 0.
  EXPECT_EQ(rows[2], "photo.csv;;;;;;;;;;;;;строка файла 1, знак 1: …");
  std::string page;
  report::AppendGradebookHtml({unmarkable}, page);
  EXPECT_NE(page.find("<td>photo.csv</td><td></td><td></td><td></td><td></td>"), std::string::npos) << page;
}

}  // namespace
