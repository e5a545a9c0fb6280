// The teacher's subcommands run as a program: marking a table from a file and from standard
// input with the exit status that tells the result, unreadable input, and the printed worksheet.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/run_tool.h"

namespace {

using clitest::RunTool;
using clitest::ToolRun;
using clitest::WorksheetTables;

const std::vector<std::string> kExample = {"--separator", ",",     "--format", "csv",  "1,14",  "-2,15",
                                           "-5,11",       "-4,16", "-0,71",    "0,81", "-0,02", "-0,17",
                                           "0,42",        "-1,13", "7,05",     "6,15"};

std::string ExampleCsv() { return RunTool(kExample).out; }

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "trivekta_" + std::to_string(getpid()) + "_" + name;
}

// The output of a command, or "" when it cannot run.
std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(CheckTool, ExitStatusTellsTheResult) {
  const std::string key = ExampleCsv();
  ASSERT_NE(key.find("A1;;-0,5291;"), std::string::npos);
  std::string slipped = key;
  slipped.replace(slipped.find("A1;;-0,5291;"), 12, "A1;;-0,5391;");
  const std::string path = TempPath("student.csv");
  std::ofstream(path) << slipped;
  // One cell that is not a number gets its own verdict; the rest is marked.
  std::string unreadable = key;
  unreadable.replace(unreadable.find("A1;;-0,5291;"), 12, "A1;;-0,5x91;");

  const struct {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string_view inOutput;
  } cases[] = {
      {{"check", "--separator", ",", "-"}, key, 0, "Ошибок нет."},
      {{"check", "--separator", ","}, key, 0, "не заполнено: 0"},
      {{"check", "--separator", ",", path},
       "",
       1,
       "Первая ошибка: строка 5, столбец x2 (неверно). Строка 5 (блок A1, уравнение 2 без x1), столбец x2: a′22 = a22 − "
       "a21·a′12 = 0,81 − (-0,71)·(-1,8860) = -0,52906 → -0,5291 (дальше в расчёте используется -0,5291). В ключе "
       "-0,5291, у вас -0,5391.\n"},
      {{"check", "--separator", ",", "--format", "json", path}, "", 1, "\"first_error\": {\"cell\": [2, 5]"},
      {{"check", "--separator", ","},
       unreadable,
       1,
       "Первая ошибка: строка 5, столбец x2 (не число). В ключе -0,5291, у вас -0,5x91."},
      {{"check", "--separator", ",", "--format", "html", path},
       "",
       1,
       "<td class=\"wrong\" title=\"неверно; в ключе -0,5291\">-0,5391</td>"},
      {{"check", "--separator", ",", "--format", "markdown", path}, "", 1, "| A1 |  | -0,5391 ✗ |"},
      // The system given as fields: rows 1 to 3 marked as well.
      {{"check", "--separator", ",", "--format", "json", "-", "1,14", "-2,15", "-5,11", "-4,16", "-0,71", "0,81",
        "-0,02", "-0,17", "0,42", "-1,13", "7,05", "6,15"},
       key,
       0,
       "{\"cell\": [1, 1], \"verdict\": \"correct\""},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.args, c.input);
    EXPECT_EQ(run.status, c.status) << c.args.back() << "\n" << run.err;
    EXPECT_NE(run.out.find(c.inOutput), std::string::npos) << run.out;
  }
  std::remove(path.c_str());
}

TEST(CheckTool, UnreadableInput) {
  std::string bad = ExampleCsv();
  bad.replace(bad.find("A;1,14;"), 7, "A;1,1x4;");
  std::string unsolvable = ExampleCsv();
  unsolvable.replace(unsolvable.find("A;1,14;"), 7, "A;0,0;");
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string_view message;
  } cases[] = {
      {{"check", "--separator", ","},
       bad,
       "стандартный ввод: не проверено: строка файла 2, знак 3: клетка заданной системы (строка 1, столбец x1) «1,1x4» — не число"},
      {{"check", "--separator", ","}, "1;2;3\n", "строка файла 2, знак 1: в таблице строк: 1,"},
      // A first pivot of zero: there is no key to mark against.
      {{"check", "--separator", ","},
       unsolvable,
       "программа не может решить эту систему: Floating point division by zero."},
      {{"check", TempPath("does-not-exist.csv")}, "", "не проверено: не читается"},
      {{"check", "--format", "pdf"}, "", "неизвестный формат «pdf»"},
      {{"check", "a.csv", "1", "2"}, "", "аргументов: 3"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.args, c.input);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// Inputs that once took check down or out of its promises, each in its smallest form.
TEST(CheckTool, HostileTablesEndInAReport) {
  const std::string key = ExampleCsv();
  auto with = [&key](std::string_view from, std::string_view to) {
    std::string text = key;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // A pivot written as 0 made the bound on E − S infinite, and its conversion raised SIGFPE.
  const std::string zeroPivot = with("A1;;-0,5291;", "A1;;0;");
  const std::string zeroPivotRow8 = with(";;;10,9779;", ";;;0;");
  // The same with S written equal to E in that row.
  const std::string zeroPivotSEqualsE =
      with("A1;;-0,5291;-3,2026;-2,7609;-6,4924;-6,4926;", "A1;;0;-3,2026;-2,7609;-6,4924;-6,4924;");
  for (const std::string* input : {&zeroPivot, &zeroPivotRow8, &zeroPivotSEqualsE})
    for (const char* format : {"text", "markdown", "html", "json"}) {
      const ToolRun run = RunTool({"check", "--separator", ",", "--format", format}, *input);
      EXPECT_EQ(run.status, 1) << format << "\n" << run.err;
      EXPECT_FALSE(run.out.empty()) << format;
    }
  EXPECT_NE(RunTool({"check", "--separator", ","}, zeroPivot)
                .out.find("Контрольная проверка не сделана в строках 7 (ведущий элемент равен нулю)"),
            std::string::npos);
  EXPECT_NE(RunTool({"check", "--separator", ",", "--format", "json"}, zeroPivot)
                .out.find("{\"row\": 7, \"checked\": false, \"why\": \"zero pivot\"}"),
            std::string::npos);

  // One line of a megabyte of ";" was read in time quadratic in its length (85 s); now once.
  const ToolRun wide = RunTool({"check", "--separator", ","}, std::string((1 << 20) - 1, ';'));
  EXPECT_EQ(wide.status, 2);
  EXPECT_NE(wide.err.find("в таблице строк: 1,"), std::string::npos) << wide.err;
  const ToolRun wideRow =
      RunTool({"check", "--separator", ","}, with("A1;;-0,5291;", "A1;;-0,5291;" + std::string(500000, ';')));
  EXPECT_EQ(wideRow.status, 2);
  EXPECT_NE(wideRow.err.find("строка файла 6, знак 18: в строке больше 8 клеток"), std::string::npos) << wideRow.err;

  // A huge cell is cut in the text table instead of widening its column in every row: only the
  // summary lines that quote it are long.
  const ToolRun huge =
      RunTool({"check", "--separator", ","}, with("A1;;-0,5291;", "A1;;-0,5291" + std::string(500000, '1') + ";"));
  EXPECT_EQ(huge.status, 1) << huge.err;
  std::istringstream lines(huge.out);
  int longLines = 0;
  for (std::string line; std::getline(lines, line);) longLines += line.size() > 1000;
  EXPECT_LE(longLines, 1) << huge.out.substr(0, 300);

  // A write error is not "a cell not correct".
  const ToolRun full = RunTool({"check", "--separator", ","}, key, {}, "/dev/full");
  EXPECT_EQ(full.status, 3);
  EXPECT_NE(full.err.find("не удалось записать вывод"), std::string::npos) << full.err;
}

// A class of a dozen: most faultless, one not a table, one for another variant than it says,
// one left blank, one with a slip. One gradebook lists them all.
TEST(CheckTool, ClassGradebook) {
  const std::vector<std::string> tables = WorksheetTables(12);
  ASSERT_EQ(tables.size(), 12u);
  const std::string folder = TempPath("class");
  std::filesystem::create_directory(folder);
  for (int i = 1; i <= 12; ++i) {
    std::string text = "Вариант 2026-" + std::to_string(i) + "\n" + tables[static_cast<std::size_t>(i - 1)];
    if (i == 3) text = "hello\n";
    if (i == 5) text = "Вариант 2026-5\n" + tables[5];  // task 6's table
    if (i == 7) {                                       // the system copied, nothing worked
      std::istringstream in(tables[6]);
      text = "Вариант 2026-7\n";
      int row = 0;
      for (std::string line; std::getline(in, line) && row < 13; ++row) {
        if (row > 3) line = line.substr(0, line.find(';')) + ";;;;;;;";
        if (row >= 1 && row <= 3) {  // the label and the four given numbers
          std::size_t end = 0;
          for (int k = 0; k < 5; ++k) end = line.find(';', end) + 1;
          line = line.substr(0, end) + ";;";
        }
        text += line + "\n";
      }
    }
    if (i == 9) text.replace(text.find("\nA1;;") + 5, 1, "9");  // a slip in (2,5)
    std::ofstream(folder + "/student" + (i < 10 ? "0" : "") + std::to_string(i) + ".csv") << text;
  }
  const ToolRun run = RunTool({"check", "--class", "--separator", ",", folder});
  EXPECT_EQ(run.status, 2) << run.err;  // two files could not be marked
  std::istringstream book(run.out);
  std::vector<std::string> rows;
  for (std::string line; std::getline(book, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 13u) << run.out;
  EXPECT_TRUE(
      rows[0].starts_with("\xEF\xBB\xBF"
                          "файл;имя;вариант;баллы;ответ верен;верно;"))
      << rows[0];
  // Marked against the variant, the copied system is marked too: 65 cells.
  EXPECT_EQ(rows[1], "student01.csv;;2026-1;100;да;65;0;0;0;0;0;0;;");
  EXPECT_TRUE(rows[3].starts_with("student03.csv;;;;;;;;;;;;;")) << rows[3];
  EXPECT_NE(rows[3].find("в таблице строк под строкой заголовков: 0, а нужно 7, 12, 18"), std::string::npos) << rows[3];
  EXPECT_TRUE(rows[5].starts_with("student05.csv;;2026-5;;;")) << rows[5];
  EXPECT_NE(rows[5].find("другую систему"), std::string::npos) << rows[5];
  EXPECT_EQ(rows[7], "student07.csv;;2026-7;13;нет;12;0;0;0;0;0;53;;");  // 70·12/65 for the copied system
  EXPECT_TRUE(rows[9].starts_with("student09.csv;;2026-9;")) << rows[9];
  EXPECT_NE(rows[9].find(";строка 5, столбец x2: "), std::string::npos) << rows[9];
  EXPECT_EQ(rows[12], "student12.csv;;2026-12;100;да;65;0;0;0;0;0;0;;");
  EXPECT_NE(run.err.find("student03.csv"), std::string::npos) << run.err;

  const ToolRun html = RunTool({"check", "--class", "--format", "html", "--separator", ",", folder});
  EXPECT_NE(
      html.out.find("<tr class=\"correct\"><td>student01.csv</td><td></td><td>2026-1</td><td>100</td><td>верно</td>"),
      std::string::npos)
      << html.out;
  // The faultless ones alone: the whole class correct.
  const ToolRun faultless =
      RunTool({"check", "--class", "--separator", ",", folder + "/student01.csv", folder + "/student12.csv"});
  EXPECT_EQ(faultless.status, 0) << faultless.err << faultless.out;
  std::filesystem::remove_all(folder);
}

// The score's weights are options, for one table and for a class; a weight out of its range is
// a usage error naming the option.
TEST(CheckTool, WeightOptions) {
  const std::vector<std::string> tables = WorksheetTables(1);
  ASSERT_EQ(tables.size(), 1u);
  std::string slipped = "Вариант 2026-1\n" + tables[0];
  slipped.replace(slipped.find("\nA1;;") + 5, 1, "9");  // (2,5) wrong, row 5 left disagreeing
  const std::string path = TempPath("weighed.csv");
  std::ofstream(path) << slipped;
  const struct {
    std::vector<std::string> weights;
    std::string_view score;  // the summary's score line, and the gradebook's score
    std::string_view gradebook;
  } cases[] = {
      // 70·64/65 + 30 − 5 = 93,9 by default
      {{},
       "Баллы: 94 из 100 (клетки 68,9 из 70, ответ 30 из 30, за несошедшиеся контрольные суммы (строк: 1) −5).",
       ";94;да;"},
      {{"--control-penalty", "0"}, "Баллы: 99 из 100 (клетки 68,9 из 70, ответ 30 из 30).", ";99;да;"},
      {{"--cell-points", "50", "--answer-points", "50,5", "--control-penalty", "10"},
       "Баллы: 90 из 100,5 (клетки 49,2 из 50, ответ 50,5 из 50,5, за несошедшиеся контрольные суммы (строк: 1) −10).",
       ";90;да;"},
      {{"--control-penalty", "1000"}, "Баллы: 0 из 100 (", ";0;да;"},  // never below 0
  };
  for (const auto& c : cases) {
    std::vector<std::string> one = {"check", "--separator", ","};
    one.insert(one.end(), c.weights.begin(), c.weights.end());
    std::vector<std::string> classArgs = one;
    classArgs.insert(classArgs.begin() + 1, "--class");
    one.push_back(path);
    classArgs.push_back(path);
    const ToolRun run = RunTool(one);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find(c.score), std::string::npos) << run.out;
    const ToolRun book = RunTool(classArgs);
    EXPECT_NE(book.out.find(c.gradebook), std::string::npos) << book.out;
  }
  for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{{"--rounding-share", "1,5"},
                                                                                      {"--from-key-share", "-1"},
                                                                                      {"--cell-points", "1001"},
                                                                                      {"--answer-points", "abc"},
                                                                                      {"--control-penalty", ""},
                                                                                      {"--cell-points", "1,2,3"}}) {
    const ToolRun run = RunTool({"check", "--separator", ",", option, value, path});
    EXPECT_EQ(run.status, 2) << option << " " << value;
    EXPECT_NE(run.err.find(option.substr(0, 10)), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  std::filesystem::remove(path);
}

// One file and its variant given on the command line.
TEST(CheckTool, VariantOption) {
  const std::vector<std::string> tables = WorksheetTables(5);
  ASSERT_EQ(tables.size(), 5u);
  EXPECT_EQ(RunTool({"check", "--separator", ",", "--variant", "2026-4"}, tables[3]).status, 0);
  const ToolRun other = RunTool({"check", "--separator", ",", "--variant", "2026-4"}, tables[4]);
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.err.find("таблица решает другую систему"), std::string::npos) << other.err;
  const ToolRun unknown = RunTool({"check", "--separator", ",", "--variant", "2026"}, tables[3]);
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("вариант 2026: код варианта пишется как"), std::string::npos) << unknown.err;
  EXPECT_EQ(RunTool({"check", "--class", "--format", "json", "x"}).status, 2);
}

// Without --separator and without regional settings, the decimal separator is the one the
// table's numbers use.
TEST(CheckTool, SeparatorFromTheTable) {
  const ToolRun run = RunTool({"check"}, ExampleCsv());
  EXPECT_EQ(run.status, 0) << run.err;
  // The settings say ".", but the file has commas throughout: read with them, and said so.
  const ToolRun stated = RunTool({"check"}, ExampleCsv(), {{"LANG", "en_US.UTF-8"}});
  EXPECT_EQ(stated.status, 0) << stated.err;
  EXPECT_TRUE(stated.out.starts_with("Числа в файле записаны с десятичным разделителем «,», а не «.»")) << stated.out;
}

// The program's own table of a system with a zero typed "0,0" or "-0,0" (written "0" and "-0"
// in the table) marks as the program's own, without the fields.
TEST(CheckTool, ZeroElementsOfTheProgramsOwnTable) {
  for (const char* zero : {"0,0", "-0,0"}) {
    std::vector<std::string> args = kExample;
    args[6] = zero;  // a13
    const ToolRun csv = RunTool(args);
    ASSERT_EQ(csv.status, 0) << csv.err;
    const ToolRun run = RunTool({"check", "--separator", ","}, csv.out);
    EXPECT_EQ(run.status, 0) << zero << "\n" << run.err << run.out;
    EXPECT_NE(run.out.find("Ошибок нет."), std::string::npos) << run.out;
  }
}

TEST(GenerateTool, LinesFeedTheBatchMode) {
  const ToolRun lines = RunTool({"generate", "--count", "4", "--seed", "5", "--separator", ","});
  ASSERT_EQ(lines.status, 0) << lines.err;
  const ToolRun solved = RunTool({"--separator", ",", "--format", "json"}, lines.out);
  EXPECT_EQ(solved.status, 0) << solved.err;
  EXPECT_EQ(std::count(solved.out.begin(), solved.out.end(), '\n'), 4);
  const struct {
    std::vector<std::string> args;
    std::string_view message;
  } wrong[] = {
      {{"generate", "--count", "0"}, "--count must be"},
      // No task that a variant code could not name in reasonable time.
      {{"generate", "--count", "4001"}, "--count must be a whole number from 1 to 4000 for 3 equations"},
      {{"generate", "--count", "121", "--size", "9"}, "--count must be a whole number from 1 to 120 for 9 equations"},
      {{"generate", "--decimals", "5"}, "--decimals must be"},
      {{"generate", "--separator", ";"}, "would split"},
      {{"generate", "--format", "pdf"}, "needs --output"},
      {{"generate", "--seed", "-1"}, "--seed must be"},
      // Both subcommands refuse a separator that the number texts already use.
      {{"generate", "--separator", "5"}, "the separator '5' cannot be used: it is a digit"},
      {{"check", "--separator", "e", "-"}, "the separator 'e' cannot be used: it is an exponent letter"},
      {{"check", "--separator", "\x1b", "-"}, "the separator '\\x1B' cannot be used"},
  };
  for (const auto& c : wrong) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(GenerateTool, PdfWorksheetPagesAndText) {
  if (CommandOutput("command -v pdfinfo pdftotext").empty())
    GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const std::string path = TempPath("worksheet.pdf");
  const ToolRun run =
      RunTool({"generate", "--count", "5", "--seed", "11", "--separator", ",", "--format", "pdf", "--output", path});
  if (run.status == 1 && run.err.find("no PDF writer") != std::string::npos) GTEST_SKIP() << run.err;
  ASSERT_EQ(run.status, 0) << run.err;
  // One page of tasks, the guide's page, then the key two systems a page: 1 + 1 + 3.
  EXPECT_NE(CommandOutput("pdfinfo '" + path + "'").find("Pages:           5\n"), std::string::npos);
  EXPECT_NE(CommandOutput("pdftotext -f 2 -l 2 '" + path + "' -").find("Как заполнять таблицу"), std::string::npos);
  EXPECT_NE(CommandOutput("pdfinfo '" + path + "'").find("A4"), std::string::npos);
  const std::string text = CommandOutput("pdftotext -layout '" + path + "' -");
  for (const char* expected :
       {"Решите системы уравнений", "Задача 1", "Задача 5", "Ответы", "свободные", "невязки", "ОТВЕТ:"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  // Page breaks: the tasks page holds no table, the key pages no tasks.
  const std::string firstPage = CommandOutput("pdftotext -f 1 -l 1 '" + path + "' -");
  EXPECT_EQ(firstPage.find("Ответы"), std::string::npos);
  EXPECT_NE(firstPage.find("Задача 5"), std::string::npos);
  std::remove(path.c_str());
}

TEST(SolveTool, HtmlAndLatexFormats) {
  std::vector<std::string> args = kExample;
  args[3] = "html";
  const ToolRun html = RunTool(args);
  EXPECT_EQ(html.status, 0);
  EXPECT_TRUE(html.out.starts_with("<table class=\"trivekta\">\n<tr><th></th><th>x1</th>")) << html.out;
  EXPECT_NE(html.out.find("<td>-0,5291</td>"), std::string::npos);
  args[3] = "latex";
  const ToolRun latex = RunTool(args);
  EXPECT_EQ(latex.status, 0);
  EXPECT_NE(latex.out.find("A1 &  & -{}0,5291 & "), std::string::npos) << latex.out;
}

// Every message of check is Russian, the option loop's and the system's words included; the
// other commands keep theirs.
TEST(CheckTool, CommandLineAndSystemErrorsInRussian) {
  const struct {
    std::vector<std::string> args;
    std::string_view message;
  } cases[] = {
      {{"check", "--colour", "red"}, "trivekta-table check: неизвестный параметр «--colour»\n"},
      {{"check", "--class=yes", "."}, "trivekta-table check: параметр «--class» пишется без значения\n"},
      {{"check", "--format"}, "trivekta-table check: параметру «--format» нужно значение\n"},
      {{"check", "no-such-table.csv"},
       "trivekta-table check: no-such-table.csv: не проверено: не читается: нет такого файла или папки\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, 2) << c.args.back();
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.message);
  }
  EXPECT_NE(RunTool({"generate", "--colour", "red"}).err.find("unknown option '--colour'"), std::string::npos);
}

}  // namespace
