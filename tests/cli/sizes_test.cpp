// Systems of 2 to 9 equations in trivekta-table: n from the number of fields, every format, a
// batch of mixed sizes with a line of a wrong count, --explain and --exact, and check.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/run_tool.h"

namespace {

using clitest::Lines;
using clitest::RunTool;
using clitest::ToolRun;

// 2·x1 + x2 = 5, x1 + 3·x2 = 10: x1 = 1, x2 = 3.
const std::vector<std::string> kTwoFields = {"2", "1", "5", "1", "3", "10"};
constexpr const char* kTwoLine = "2;1;5;1;3;10";
// x = (−2, −1, 2, 1).
constexpr const char* kFourLine = "4;1;3;-2;-5;-2;2;3;-1;7;-2;-3;1;-4;5;2;-3;1;4;5";

// Each format's whole output is compared twice: once with the six fields given as arguments, and
// once with the same system given as one line on standard input. With --separator "," every
// expected text writes its decimals with a comma.
TEST(Sizes, TwoEquationsInEveryFormat) {
  // One format name paired with the exact text the tool must print for the two-equation system.
  struct Case {
    const char* format;
    const char* expected;
  };
  // Worked numbers behind the expected rows: E of row 1 is 2+1+5 = 8 and of row 2 is 1+3+10 = 14.
  // Row 1 divided by 2 gives 0,5, 2,5 and E 4, and S = 1+0,5+2,5 = 4. A1 gives 3−0,5 = 2,5, 10−2,5
  // = 7,5 and E 14−4 = 10. Dividing A1 by 2,5 gives x2 = 3, and then x1 = 2,5−0,5·3 = 1.
  const Case cases[] = {
      {"text",
       "    x1      x2      свободные  E        S        невязки\n"
       "A   2       1       5          8,0000            0,0000\n"
       "    1       3       10         14,0000           0,0000\n"
       "    1,0000  0,5000  2,5000     4,0000   4        0,0000\n"
       "A1          2,5000  7,5000     10,0000  10,0000  0,0000\n"
       "            1,0000  3,0000     4,0000   4,0000   0,0000\n"
       "B           1,0000  3,0000     4,0000            0,0000\n"
       "    1,0000          1,0000     2,0000            0,0000\n"
       "ОТВЕТ: x1= 1,0000\n"
       "       x2= 3,0000\n"},
      {"csv",
       ";x1;x2;свободные;E;S;невязки\n"
       "A;2;1;5;8,0000;;0,0000\n"
       ";1;3;10;14,0000;;0,0000\n"
       ";1,0000;0,5000;2,5000;4,0000;4;0,0000\n"
       "A1;;2,5000;7,5000;10,0000;10,0000;0,0000\n"
       ";;1,0000;3,0000;4,0000;4,0000;0,0000\n"
       "B;;1,0000;3,0000;4,0000;;0,0000\n"
       ";1,0000;;1,0000;2,0000;;0,0000\n"
       "x1= 1,0000\n"
       "x2= 3,0000\n"},
      {"markdown",
       "|  | x1 | x2 | свободные | E | S | невязки |\n"
       "|---|---|---|---|---|---|---|\n"
       "| A | 2 | 1 | 5 | 8,0000 |  | 0,0000 |\n"
       "|  | 1 | 3 | 10 | 14,0000 |  | 0,0000 |\n"
       "|  | 1,0000 | 0,5000 | 2,5000 | 4,0000 | 4 | 0,0000 |\n"
       "| A1 |  | 2,5000 | 7,5000 | 10,0000 | 10,0000 | 0,0000 |\n"
       "|  |  | 1,0000 | 3,0000 | 4,0000 | 4,0000 | 0,0000 |\n"
       "| B |  | 1,0000 | 3,0000 | 4,0000 |  | 0,0000 |\n"
       "|  | 1,0000 |  | 1,0000 | 2,0000 |  | 0,0000 |\n"
       "\n**ОТВЕТ:**\n\n- x1= 1,0000\n- x2= 3,0000\n"},
      {"json",
       "{\"size\": 2, \"cells\": [[\"\", \"x1\", \"x2\", \"свободные\", \"E\", \"S\", \"невязки\"], "
       "[\"A\", \"2\", \"1\", \"5\", \"8,0000\", \"\", \"0,0000\"], [\"\", \"1\", \"3\", \"10\", \"14,0000\", \"\", "
       "\"0,0000\"], [\"\", \"1,0000\", \"0,5000\", \"2,5000\", \"4,0000\", \"4\", \"0,0000\"], [\"A1\", \"\", "
       "\"2,5000\", \"7,5000\", \"10,0000\", \"10,0000\", \"0,0000\"], [\"\", \"\", \"1,0000\", \"3,0000\", \"4,0000\", "
       "\"4,0000\", \"0,0000\"], [\"B\", \"\", \"1,0000\", \"3,0000\", \"4,0000\", \"\", \"0,0000\"], [\"\", \"1,0000\", "
       "\"\", \"1,0000\", \"2,0000\", \"\", \"0,0000\"]], \"answer\": [\"x1= 1,0000\", \"x2= 3,0000\"], \"refused\": "
       "null, \"error\": null, \"table_shown\": true, \"box\": null}\n"},
      {"html",
       "<table class=\"trivekta\">\n"
       "<tr><th></th><th>x1</th><th>x2</th><th>свободные</th><th>E</th><th>S</th><th>невязки</th></tr>\n"
       "<tr><th>A</th><td>2</td><td>1</td><td>5</td><td>8,0000</td><td></td><td>0,0000</td></tr>\n"
       "<tr><th></th><td>1</td><td>3</td><td>10</td><td>14,0000</td><td></td><td>0,0000</td></tr>\n"
       "<tr><th></th><td>1,0000</td><td>0,5000</td><td>2,5000</td><td>4,0000</td><td>4</td><td>0,0000</td></tr>\n"
       "<tr><th>A1</th><td></td><td>2,5000</td><td>7,5000</td><td>10,0000</td><td>10,0000</td><td>0,0000</td></tr>\n"
       "<tr><th></th><td></td><td>1,0000</td><td>3,0000</td><td>4,0000</td><td>4,0000</td><td>0,0000</td></tr>\n"
       "<tr><th>B</th><td></td><td>1,0000</td><td>3,0000</td><td>4,0000</td><td></td><td>0,0000</td></tr>\n"
       "<tr><th></th><td>1,0000</td><td></td><td>1,0000</td><td>2,0000</td><td></td><td>0,0000</td></tr>\n"
       "</table>\n"
       "<p><strong>ОТВЕТ:</strong><br>\nx1= 1,0000<br>\nx2= 3,0000<br>\n</p>\n"},
      {"latex",
       "\\begin{tabular}{l|rrrrrr}\n"
       " & x1 & x2 & свободные & E & S & невязки \\\\ \\hline\n"
       "A & 2 & 1 & 5 & 8,0000 &  & 0,0000 \\\\\n"
       " & 1 & 3 & 10 & 14,0000 &  & 0,0000 \\\\\n"
       " & 1,0000 & 0,5000 & 2,5000 & 4,0000 & 4 & 0,0000 \\\\\n"
       "A1 &  & 2,5000 & 7,5000 & 10,0000 & 10,0000 & 0,0000 \\\\\n"
       " &  & 1,0000 & 3,0000 & 4,0000 & 4,0000 & 0,0000 \\\\\n"
       "B &  & 1,0000 & 3,0000 & 4,0000 &  & 0,0000 \\\\\n"
       " & 1,0000 &  & 1,0000 & 2,0000 &  & 0,0000 \\\\\n"
       "\\end{tabular}\n"
       "\n\\medskip\n\\textbf{ОТВЕТ:}\\\\\nx1= 1,0000\\\\\nx2= 3,0000\\\\\n"},
  };
  // Only the stdin run leaves its status and messages unchecked; its output must still match the
  // arguments' run byte for byte.
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--separator", ",", "--format", c.format};
    // The fields go in as six separate arguments after the options, not as one ";"-joined text.
    args.insert(args.end(), kTwoFields.begin(), kTwoFields.end());
    const ToolRun fromArgs = RunTool(args);
    EXPECT_EQ(fromArgs.status, 0) << c.format;
    EXPECT_EQ(fromArgs.out, c.expected) << c.format;
    EXPECT_EQ(fromArgs.err, "") << c.format;
    // The trailing "\n" ends the line, so the tool sees exactly one system on standard input.
    const ToolRun fromInput = RunTool({"--separator", ",", "--format", c.format}, std::string(kTwoLine) + "\n");
    EXPECT_EQ(fromInput.out, c.expected) << c.format;
  }
}

// Each line's size from its own count of fields; a count that makes no system is refused with
// its count named, and the lines after it are solved.
TEST(Sizes, BatchOfMixedSizesWithALineOfAWrongCount) {
  // The counts the tool accepts are n·(n+1): 6, 12, 20 … 90 for 2 to 9 equations. So 89 separators
  // make 90 fields, which the tool reads as nine equations, and then refuses because every field
  // is empty.
  const std::string nine(89, ';');  // 90 empty fields: a system of nine equations, refused
  // The input holds six lines, with 6, 12, 7, 20, 90 and 6 fields, so the tool should see 2, 3, an
  // invalid count, 4, 9 and 2 equations.
  const std::string input = std::string(kTwoLine) + "\n2;1;-1;8;-3;-1;2;-11;-2;1;2;-3\n1;2;3;4;5;6;7\n" + kFourLine +
                            "\n" + nine + "\n2;1;5;1;3;0\n";
  const ToolRun run = RunTool({"--format", "json", "--separator", ","}, input);
  // Status 1 is expected because some lines fail while the others are still solved.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "line 3: 7 fields separated by \";\" where 6, 12, 20, 30, 42, 56, 72 or 90 are needed (2 to 9 equations); "
            "skipped\n"
            "line 5: Не все поля заполнены!!!\n"
            "line 6: Не все поля заполнены!!!\n");
  // Each input line that yields a result is printed as one JSON object on its own output line.
  const std::vector<std::string> objects = Lines(run.out);
  ASSERT_EQ(objects.size(), 5u);
  EXPECT_TRUE(objects[0].starts_with("{\"size\": 2, \"cells\": [[\"\", \"x1\", \"x2\", \"свободные\"")) << objects[0];
  // Three equations: the window's table, with no size, as always.
  EXPECT_TRUE(objects[1].starts_with("{\"cells\": [[\"\", \"x1\", \"x2\", \"x3\", \"свободные\"")) << objects[1];
  // The three-equation system's answer is 2, 3, −1, and its object ends in the same fields as the
  // other sizes.
  EXPECT_TRUE(objects[1].ends_with(
      "\"answer\": [\"x1= 2,0000\", \"x2= 3,0000\", \"x3= -1,0000\"], \"refused\": null, \"error\": null, "
      "\"table_shown\": true, \"box\": null}"));
  EXPECT_TRUE(objects[2].starts_with("{\"size\": 4, ")) << objects[2];
  EXPECT_TRUE(objects[2].ends_with(
      "\"answer\": [\"x1= -2,0000\", \"x2= -1,0000\", \"x3= 2,0000\", \"x4= 1,0000\"], \"refused\": null, \"error\": null, "
      "\"table_shown\": true, \"box\": null}"));
  // A refused system of nine equations: its 64 rows of 14 empty cells.
  EXPECT_TRUE(objects[3].starts_with(
      "{\"size\": 9, \"cells\": [[\"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"], "));
  // For nine equations the cells have 14 columns (n+5) and 64 arrays: the header plus 63 rows.
  // Following 7, 12, 18 rows for 2, 3, 4 equations, each step adds one more than the last. The
  // test expects one more '[' for the outer cells array, and no other bracket in that object.
  EXPECT_EQ(std::count(objects[3].begin(), objects[3].end(), '['), 1 + 64);
  // The last line, a system of two equations, still comes out as its own object after the
  // refusals.
  EXPECT_TRUE(objects[4].starts_with("{\"size\": 2, ")) << objects[4];
}

// The four-equation system is read from standard input, with both the step-by-step explanation and
// the exact solution requested.
TEST(Sizes, ExplainAndExactForFourEquations) {
  const ToolRun run = RunTool({"--separator", ",", "--explain", "--exact"}, std::string(kFourLine) + "\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  // Lines are matched whole, so each expected explanation line must appear exactly as written,
  // with its primes and arrows.
  const auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  // 20 given cells, 4 control sums, 84 cells of the elimination, block B and the residuals.
  // Rows in words and values by their textbook names, one prime per elimination step.
  EXPECT_TRUE(
      has("1. Строка 1 (блок A, уравнение 1), столбец x1: a11 = 4 (коэффициент системы; дальше в расчёте "
          "используется само это число)"));
  EXPECT_TRUE(
      has("37. Строка 6 (блок A1, уравнение 2 без x1), столбец S: S′2 = ((a′22 + a′23) + a′24) + b′2 = "
          "((2,5000 + 4,5000) + (-2,0000)) + 4,5000 = 9,5 → 9,5000 (дальше в расчёте используется 9,5000); "
          "E′2 − S′2 = 0"));
  EXPECT_TRUE(
      has("71. Строка 13 (блок A3, уравнение 4 без x1, x2 и x3), столбец x4: a‴44 = a″44 − a″43·a‴34 = "
          "2,2000 − 5,8000·(-1,0000) = 8 → 8,0000 (дальше в расчёте используется 8,0000)"));
  EXPECT_TRUE(
      has("89. Строка 18 (блок B, x1), столбец «свободные»: x1 = ((b′1 − a′12·x2) − a′13·x3) − a′14·x4 = "
          "((-1,2500 − 0,2500·(-1,0000)) − 0,7500·2,0000) − (-0,5000)·1,0000 = -2 → -2,0000 (дальше в расчёте "
          "используется -2,0000)"));
  EXPECT_TRUE(
      has("105. Строка 15 (блок B, x4), столбец «невязки»: поправка к x4, δx4 = ε⁽⁴⁾4 = 0 → 0,0000 (только "
          "показывается; дальше в расчёте используется неокруглённое 0)"));
  // The numbered steps must end two lines above the "Точное решение:" heading, and that last step
  // must be number 108.
  EXPECT_TRUE(lines[std::find(lines.begin(), lines.end(), "Точное решение:") - lines.begin() - 2].starts_with("108. "));
  // For the exact solution, x4 comes out as exactly 1 with no error.
  EXPECT_TRUE(has("x4 = 1, погрешность ответа 0"));
  EXPECT_TRUE(has("Все погрешности меньше 0,0001."));
}

// The third equation the sum of the first two: block A2's pivot is 0. The text report shows the
// table as far as it got and no answer; the error box's text goes to standard error.
TEST(Sizes, StoppedSystemOfFourEquations) {
  // The same coefficients as kFourLine, except that the third equation is replaced by the sum of
  // the first two.
  const ToolRun run = RunTool({"--separator", ",", "--explain"}, "4;1;3;-2;-5;-2;2;3;-1;7;2;3;6;-3;2;2;-3;1;4;5\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "line 1: Invalid floating point operation.\n");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_GE(lines.size(), 19u);
  // After elimination, row A2 for the dependent equation holds only zeros, the E and S columns
  // included.
  EXPECT_EQ(lines[10], "A2                   0,0000   0,0000   0,0000     0,0000   0,0000");
  EXPECT_EQ(lines[12], "");  // (3,12), 0 / 0, is where it stopped
  // A stopped calculation prints no answer line at all.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("ОТВЕТ:"); }), 0);
  // The explanation ends at step 66, the division by the zero pivot, and spells out both the
  // divisor and the dividend that are zero.
  EXPECT_EQ(lines.back(),
            "66. Строка 12 (блок A2, строка 10, делённая на a″33), столбец x3: a‴33 = a″33 / a″33 = "
            "0,0000 / 0,0000 — расчёт остановлен: ведущий элемент a″33 (строка 10, столбец x3) равен "
            "нулю, а на нуль делить нельзя; в таблице он записан как 0,0000, и дальше в расчёте "
            "используется это записанное число; делимое тоже равно нулю (0 / 0).");
}

// The system of two equations is given as arguments, and the JSON explanation is checked for how
// its cells and element names appear.
TEST(Sizes, ExplainInJsonNamesTheElementsOfTheSize) {
  std::vector<std::string> args = {"--separator", ",", "--format", "json", "--explain", "--exact"};
  args.insert(args.end(), kTwoFields.begin(), kTwoFields.end());
  const ToolRun run = RunTool(args);
  EXPECT_EQ(run.status, 0) << run.err;
  // A cell is written as [column, row], with x1 as column 1, so [4, 1] is E of row 1, namely (2 +
  // 1) + 5 = 8.
  EXPECT_NE(run.out.find("{\"cell\": [4, 1], \"formula\": \"(a11 + a12) + b1\""), std::string::npos) << run.out;
  // Cell [2, 3] is column x2 of the divided row. It lists its operands by name with their texts,
  // and its value 1/2 = 0.5 appears both as a JSON number and as the text "0,5000".
  EXPECT_NE(
      run.out.find("{\"cell\": [2, 3], \"formula\": \"a12 / a11\", \"operands\": [{\"name\": \"a12\", \"text\": "
                   "\"1\"}, {\"name\": \"a11\", \"text\": \"2\"}], \"value\": 0.5, \"text\": \"0,5000\", "
                   "\"committed\": true, \"hint\": \"Строка 3 (блок A, уравнение 1, делённое на a11), столбец x2: "),
      std::string::npos)
      << run.out;
  // With --exact, the object ends with the exact solution and errors as strings, plus the same
  // lines the text report would print.
  EXPECT_TRUE(
      run.out.ends_with("\"exact\": {\"x\": [\"1\", \"3\"], \"error\": [\"0\", \"0\"], \"within\": true}, "
                        "\"exact_lines\": [\"Точное решение:\", \"x1 = 1, погрешность ответа 0\", "
                        "\"x2 = 3, погрешность ответа 0\", \"Все погрешности меньше 0,0001.\"]}\n"))
      << run.out;
}

// This splits on ';' and keeps empty fields. Unlike Lines, it also keeps the last piece, so ""
// gives one empty field and "a;" gives "a" and "".
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = line.find(';', start)) != std::string::npos; start = end + 1)
    fields.push_back(line.substr(start, end - start));
  fields.push_back(line.substr(start));
  return fields;
}

// check takes tables of any size: the program's own table of four equations is faultless, a
// slip in it is found, and the size, the fields and the table must agree.
TEST(Sizes, CheckMarksTablesOfOtherSizes) {
  // The four-equation system is solved to a csv table, which the check runs below then read back.
  std::vector<std::string> solve = {"--separator", ",", "--format", "csv"};
  const std::vector<std::string> four = Split(kFourLine);
  solve.insert(solve.end(), four.begin(), four.end());
  const ToolRun table = RunTool(solve);
  ASSERT_EQ(table.status, 0) << table.err;

  // check reads the table from standard input when no file is named.
  const ToolRun faultless = RunTool({"check", "--separator", ","}, table.out);
  EXPECT_EQ(faultless.status, 0) << faultless.err << faultless.out;
  EXPECT_NE(faultless.out.find("Ошибок нет."), std::string::npos) << faultless.out;
  // Each of the four answers is marked on its own.
  EXPECT_NE(faultless.out.find("Ответ: x1 -2,0000 — верно; x2 -1,0000 — верно; x3 2,0000 — верно; x4 1,0000 — верно."),
            std::string::npos)
      << faultless.out;

  std::string slipped = table.out;
  // The table's block A1 starts with a row labelled "A1" whose x1 cell is empty, hence the two
  // separators.
  const std::size_t a1 = slipped.find("\nA1;;");
  ASSERT_NE(a1, std::string::npos);
  slipped.insert(a1 + 6, "1");  // the first number of block A1 with a 1 before it
  // The slipped table is checked in JSON to see exactly which cell is reported first.
  const ToolRun slip = RunTool({"check", "--separator", ",", "--format", "json"}, slipped);
  EXPECT_EQ(slip.status, 1) << slip.err;
  EXPECT_TRUE(slip.out.starts_with("{\"size\": 4, \"verdicts\": [")) << slip.out.substr(0, 60);
  // Cell [2, 6] is column x2 of row 6, the first row of block A1.
  EXPECT_NE(slip.out.find("\"first_error\": {\"cell\": [2, 6], \"verdict\": \"wrong\""), std::string::npos) << slip.out;

  // A file, then the system's six fields.
  const std::string path = ::testing::TempDir() + "trivekta_two_" + std::to_string(getpid()) + ".csv";
  std::vector<std::string> solveTwo = {"--separator", ",", "--format", "csv"};
  solveTwo.insert(solveTwo.end(), kTwoFields.begin(), kTwoFields.end());
  // The two-equation table is written to a file, so that check can take a path followed by the
  // system's fields.
  std::ofstream(path) << RunTool(solveTwo).out;
  std::vector<std::string> withFields = {"check", "--separator", ",", path};
  withFields.insert(withFields.end(), kTwoFields.begin(), kTwoFields.end());
  const ToolRun two = RunTool(withFields);
  // The file's table matches all six given fields, so the status is 0.
  EXPECT_EQ(two.status, 0) << two.err << two.out;
  // One field not the table's: the table miscopied it, a slip in its cell, not another system.
  withFields.back() = "11";
  // With only the last field changed, the tool still treats the table as this system and reports a
  // miscopied cell in row 2, column «свободные», with status 1.
  const ToolRun miscopied = RunTool(withFields);
  EXPECT_EQ(miscopied.status, 1) << miscopied.err;
  EXPECT_NE(miscopied.out.find("Первая ошибка: строка 2, столбец свободные (коэффициент системы переписан неверно)."),
            std::string::npos)
      << miscopied.out;
  // Four of six: another system.
  for (std::size_t i = withFields.size() - 4; i < withFields.size(); ++i) withFields[i] = "1" + withFields[i];
  // Once four of the six fields have a "1" put in front, the table no longer counts as a slip. It
  // is reported on standard error as solving another system, with status 2.
  const ToolRun another = RunTool(withFields);
  EXPECT_EQ(another.status, 2);
  EXPECT_NE(another.err.find("таблица решает другую систему: строка 1, столбец свободные"), std::string::npos)
      << another.err;

  // Each of these calls is refused with status 2, and its message on standard error must contain
  // the given text. For example, the four-equation table has 18 rows under its header, while
  // --size 3 needs 12.
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string says;
  } refused[] = {
      {{"check", "--size", "3"}, table.out, "в таблице строк под строкой заголовков: 18, а нужно 12 (уравнений: 3)"},
      {{"check", "--size", "10"}, table.out, "--size — число уравнений от 2 до 9, а не «10»"},
      {{"check", "--size", "4", "2", "1", "5", "1", "3", "10"}, table.out, "--size 4, но текстов полей 6"},
      {{"check", path, "2", "1", "5", "1"}, "", "затем ни одного или все тексты полей системы (6, 12, 20"},
      {{"check", "--variant", "2026-1", path, "2", "1", "5", "1", "3", "10"},
       "",
       "либо --variant, либо тексты полей системы"},
  };
  // Each refusal is run on its own, and no output is compared.
  for (const auto& c : refused) {
    const ToolRun run = RunTool(c.args, c.input);
    EXPECT_EQ(run.status, 2) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }

  // A class whose tables are of different sizes: each marked as its own.
  const std::string fourPath = ::testing::TempDir() + "trivekta_four_" + std::to_string(getpid()) + ".csv";
  // The four-equation table with the slip goes into its own file, next to the faultless
  // two-equation file.
  std::ofstream(fourPath) << slipped;
  // In --class mode, every named file is marked, each by the size of its own table.
  const ToolRun book = RunTool({"check", "--class", "--separator", ",", path, fourPath});
  EXPECT_EQ(book.status, 1) << book.err;
  const std::vector<std::string> rows = Lines(book.out);
  // The output is a header row plus one row per file.
  ASSERT_EQ(rows.size(), 3u) << book.out;
  EXPECT_TRUE(rows[1].starts_with(path + ";")) << rows[1];  // a file named is named as given
  // The two-equation file scores 100 with "да" and no faults in any column.
  EXPECT_NE(rows[1].find(";;;100;да;28;0;0;0;0;0;0;;"), std::string::npos) << rows[1];
  // The four-equation row names the slipped cell in words: row 6, column x2.
  EXPECT_NE(rows[2].find(";строка 6, столбец x2: неверно;"), std::string::npos) << rows[2];
  std::remove(fourPath.c_str());
  std::remove(path.c_str());
}

// A class handed sheets of four equations: each table is marked against its sized variant code.
TEST(Sizes, ClassOfFourEquationVariants) {
  // Two systems of four equations are generated from seed 2026, one per output line, in the
  // ";"-separated field form.
  const ToolRun lines =
      RunTool({"generate", "--size", "4", "--count", "2", "--seed", "2026", "--format", "lines", "--separator", ","});
  ASSERT_EQ(lines.status, 0) << lines.err;
  const std::vector<std::string> systems = Lines(lines.out);
  ASSERT_EQ(systems.size(), 2u);
  const std::string folder = ::testing::TempDir() + "trivekta_class4_" + std::to_string(getpid());
  std::filesystem::create_directory(folder);
  for (int task = 1; task <= 2; ++task) {
    std::vector<std::string> solve = {"--separator", ",", "--format", "csv"};
    const std::vector<std::string> fields = Split(systems[static_cast<std::size_t>(task - 1)]);
    solve.insert(solve.end(), fields.begin(), fields.end());
    const std::string table = RunTool(solve).out;
    // Each sheet begins with a "Вариант" line giving the code 2026-<task>-n4, followed by the
    // table.
    std::ofstream(folder + "/s" + std::to_string(task) + ".csv") << "Вариант 2026-" << task << "-n4\n" << table;
    // The second table also handed in under the first task's code: another system.
    if (task == 2) std::ofstream(folder + "/s3.csv") << "Вариант 2026-1-n4\n" << table;
    // And under a code of nine equations at its costliest settings: refused by its size, before
    // any of its systems is drawn.
    if (task == 2) std::ofstream(folder + "/s4.csv") << "Вариант 79-120-n9-d4-r1000\n" << table;
  }
  // The whole folder is checked as a class. The status is 2 because sheet s4 is refused.
  const ToolRun book = RunTool({"check", "--class", folder});
  EXPECT_EQ(book.status, 2) << book.err;
  const std::vector<std::string> rows = Lines(book.out);
  // The output is a header row plus one row for each of the four files, in file-name order.
  ASSERT_EQ(rows.size(), 5u) << book.out;
  EXPECT_EQ(rows[1], "s1.csv;;2026-1-n4;100;да;108;0;0;0;0;0;0;;");  // the copied system marked too
  EXPECT_EQ(rows[2], "s2.csv;;2026-2-n4;100;да;108;0;0;0;0;0;0;;");
  // The s3 row, handed in under task 1's code, has empty score columns and says the table solves
  // another system.
  EXPECT_TRUE(rows[3].starts_with("s3.csv;;2026-1-n4;;;")) << rows[3];
  EXPECT_NE(rows[3].find("таблица решает другую систему"), std::string::npos) << rows[3];
  // The nine-equation code is refused with every score column empty, naming both sizes.
  EXPECT_EQ(rows[4],
            "s4.csv;;79-120-n9-d4-r1000;;;;;;;;;;;вариант 79-120-n9-d4-r1000 — система из 9 "
            "уравнений, а таблица — из 4");
  // The generated folder and all of its sheets are deleted after the check.
  std::filesystem::remove_all(folder);
}

}  // namespace
