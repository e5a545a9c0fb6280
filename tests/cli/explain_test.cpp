// --explain and --exact of trivekta-table: the records after the table, the exact solution with
// the answer's errors, in text and json, for solved, stopped, singular and refused systems.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/run_tool.h"

namespace {

using clitest::Lines;
using clitest::RunTool;
using clitest::ToolRun;

// The worked example's twelve values, passed as separate arguments after the options, each written
// with a decimal comma to match --separator ",".
const std::vector<std::string> kExample = {"--separator", ",",     "1,14",  "-2,15", "-5,11", "-4,16", "-0,71",
                                           "0,81",        "-0,02", "-0,17", "0,42",  "-1,13", "7,05",  "6,15"};
// Twelve fields, n(n+1) for three equations, that solve to whole numbers. The SolvedWithoutError
// case expects x1 = 2, x2 = 3, x3 = -1 with a zero error for each.
constexpr const char* kWholeLine = "2;1;-1;8;-3;-1;2;-11;-2;1;2;-3\n";
constexpr const char* kSingularLine = "1;2;3;6;2;5;1;8;3;7;4;14\n";  // third row the sum of the first two
// After the first row's step the second pivot is 4 - 2·2 = 0, so the solve stops at the division
// by a′22. The exact solution is still 1, 1, 1: 1+2+3 = 6, 2+4+1 = 7, 1+1+1 = 3.
constexpr const char* kSecondPivotZeroLine = "1;2;3;6;2;4;1;7;1;1;1;3\n";

// Takes front by value, so the caller's vector is untouched and the options in front stay ahead of
// the example's values.
std::vector<std::string> With(std::vector<std::string> front, const std::vector<std::string>& back) {
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// --explain must only append records: the plain run's output is the prefix that the explained run
// is checked against.
TEST(Explain, TextListsEveryCellAfterTheAnswerInWritingOrder) {
  const ToolRun plain = RunTool(kExample);
  const ToolRun run = RunTool(With({"--explain"}, kExample));
  EXPECT_EQ(run.status, 0);
  // The extra "\n" is the empty line between the answer and the first record; substr below skips
  // both, leaving only the records.
  ASSERT_TRUE(run.out.starts_with(plain.out + "\n")) << "the table and answer come first, unchanged";
  const std::vector<std::string> list = Lines(run.out.substr(plain.out.size() + 1));
  ASSERT_EQ(list.size(), 65u);
  EXPECT_EQ(list[0],
            "1. Строка 1 (блок A, уравнение 1), столбец x1: a11 = 1,14 (коэффициент системы; дальше в расчёте "
            "используется само это число)");
  // Record 17 shows the full quotient -1,8859649122807 rounded to four decimals, -1,8860, and says
  // the rounded value is what later steps use.
  EXPECT_EQ(list[16],
            "17. Строка 4 (блок A, уравнение 1, делённое на a11), столбец x2: a′12 = a12 / a11 = -2,15 / 1,14 = "
            "-1,8859649122807 → -1,8860 (дальше в расчёте используется -1,8860)");
  EXPECT_TRUE(list[64].starts_with("65. Строка 12 (блок B, x1), столбец «невязки»: поправка к x1, δx1 = ")) << list[64];
}

TEST(Explain, TextOfAStoppedSolveEndsAtTheFault) {
  // A zero pivot gives exit status 1 and the error on stderr, prefixed with the input's line
  // number. The records still go to stdout, up to the faulting one.
  const ToolRun run = RunTool({"--explain", "--separator", ","}, kSecondPivotZeroLine);
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  // The list ends at the faulting record, 32, which names the 0 / 0 case, not a general division
  // by zero.
  EXPECT_EQ(lines.back(),
            "32. Строка 7 (блок A1, строка 5, делённая на a′22), столбец x2: a″22 = a′22 / a′22 = 0,0000 / 0,0000 — "
            "расчёт остановлен: ведущий элемент a′22 (строка 5, столбец x2) равен нулю, а на нуль делить нельзя; в "
            "таблице он записан как 0,0000, и дальше в расчёте используется это записанное число; делимое тоже равно "
            "нулю (0 / 0).");
  EXPECT_EQ(run.err, "line 1: Invalid floating point operation.\n");
}

TEST(Exact, TextAfterTheAnswer) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* input;
    const char* ending;
  };
  // Each case is checked only by how the output ends, so the table before the exact solution is
  // not compared.
  const Case cases[] = {
      {"Example", With({"--exact"}, kExample), "",
       "       x3= 0,8604\n\nТочное решение:\n"
       "x1 = 0,2265790551…, погрешность ответа 0,00002094491828…\n"
       "x2 = 0,009975245020…, погрешность ответа 0,00002475498007…\n"
       "x3 = 0,8604409679…, погрешность ответа -0,00004096790613…\n"
       "Все погрешности меньше 0,0001.\n"},
      {"SolvedWithoutError",
       {"--exact", "--separator", ","},
       kWholeLine,
       "       x3= -1,0000\n\nТочное решение:\n"
       "x1 = 2, погрешность ответа 0\nx2 = 3, погрешность ответа 0\nx3 = -1, погрешность ответа 0\n"
       "Все погрешности меньше 0,0001.\n"},
      {"StoppedHasNoErrors",
       {"--exact", "--separator", ","},
       kSecondPivotZeroLine,
       "\n\nТочное решение:\nx1 = 1\nx2 = 1\nx3 = 1\n"},
      {"Singular",
       {"--exact", "--separator", ","},
       kSingularLine,
       "\n\nТочного решения нет: определитель системы равен нулю.\n"},
  };
  // A stopped system keeps its exact solution but has no answer, so no errors are listed. A
  // singular one gets only the no-solution line.
  for (const Case& c : cases) {
    const ToolRun run = RunTool(c.args, c.input);
    EXPECT_TRUE(run.out.ends_with(c.ending)) << c.name << "\n" << run.out;
  }
  // A refused system shows no table, so nothing at all.
  EXPECT_EQ(RunTool({"--exact", "--explain", "--separator", ","}, "0;1;1;1;1;1;1;1;1;1;1;1\n").out, "");
}

// An exact value below any field's range (1E-4999 / 10) once stopped the whole batch with an
// uncaught conversion error: its text "1E-5000" was read back to see whether it was exact.
TEST(Exact, ValuesBeyondTheFieldRangeKeepTheBatchGoing) {
  // The first line's rows are [10, 0, 0 | 1E-4999], [0, 1, 0 | 1], [0, 0, 1 | 1], so x1 = 1E-4999
  // / 10 = 1E-5000. The kWholeLine after it shows the batch goes on to its last system.
  const ToolRun run = RunTool({"--exact", "--separator", ","},
                              std::string("10;0,0;0,0;1E-4999;0,0;1;0,0;1;0,0;0,0;1;1\n") + kWholeLine);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(Contains(run.out, "x1 = 1E-5000, погрешность ответа -1E-5000\n")) << run.out;
  EXPECT_TRUE(run.out.ends_with("x3 = -1, погрешность ответа 0\nВсе погрешности меньше 0,0001.\n")) << run.out;
  // With a11 = 3 the same free term gives 1E-4999 / 3, which JSON carries as text to ten
  // significant digits: 3,333333333E-5000.
  const ToolRun json =
      RunTool({"--exact", "--format", "json", "--separator", ","}, "3;0,0;0,0;1E-4999;0,0;1;0,0;1;0,0;0,0;1;1\n");
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_TRUE(Contains(json.out, "\"3,333333333E-5000\"")) << json.out;
}

TEST(ExplainAndExact, JsonMembers) {
  const ToolRun plain = RunTool(With({"--format", "json"}, kExample));
  const ToolRun run = RunTool(With({"--format", "json", "--explain", "--exact"}, kExample));
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(plain.out.ends_with("}\n"));
  // The plain JSON object ends in "}\n". Cutting those two characters leaves the same members,
  // which the explained run must extend with "explain" and its first cell [1, 1].
  ASSERT_TRUE(run.out.starts_with(plain.out.substr(0, plain.out.size() - 2) + ", \"explain\": [{\"cell\": [1, 1], "))
      << run.out.substr(0, 600);
  // In JSON, cell [2, 4] carries the full double as a number, the rounded text, its operands by
  // name, and the same hint text as record 17 of the text list.
  EXPECT_TRUE(
      Contains(run.out,
               "{\"cell\": [2, 4], \"formula\": \"a12 / a11\", \"operands\": [{\"name\": \"a12\", \"text\": "
               "\"-2,15\"}, {\"name\": \"a11\", \"text\": \"1,14\"}], \"value\": -1.8859649122807018, \"text\": "
               "\"-1,8860\", \"committed\": true, \"hint\": \"Строка 4 (блок A, уравнение 1, делённое на a11), "
               "столбец x2: a′12 = a12 / a11 = -2,15 / 1,14 = -1,8859649122807 → -1,8860 (дальше в расчёте "
               "используется -1,8860)\"}"));
  EXPECT_TRUE(Contains(
      run.out,
      "\"value\": -9.0176, \"text\": \"-9,0176\", \"committed\": true, \"e_minus_s\": \"0,0001\", \"hint\": "));
  // A record whose committed is false is still listed with its value, text and hint.
  EXPECT_TRUE(Contains(run.out,
                       "{\"cell\": [3, 10], \"formula\": \"v(3,9)\", \"operands\": [{\"name\": \"v(3,9)\", "
                       "\"text\": \"1,0000\"}], \"value\": 1, \"text\": \"1,0000\", \"committed\": false, "
                       "\"hint\": "));
  // The headings' hints after the list, and each answer line's hint with the exact solution.
  EXPECT_TRUE(Contains(run.out, "\"headings\": [{\"cell\": [0, 0], \"hint\": \"Расчётная таблица схемы"));
  EXPECT_TRUE(Contains(run.out, "{\"cell\": [0, 8], \"hint\": \"Блок A2: x2 исключён из уравнения 3 (строка 8); "));
  EXPECT_TRUE(Contains(run.out,
                       "\"answer_hints\": [\"x1 = x1 из таблицы + поправка δx1 = 0,2269 + "
                       "(-0,000320910204969063) = 0,226579089795031 → 0,2266. Точное решение: x1 = "
                       "0,2265790551…; погрешность ответа 0,00002094491828… — меньше 0,0001.\", "));
  EXPECT_TRUE(Contains(run.out,
                       "\"exact_line\": \"Точное решение: x1 = 0,2265790551…, x2 = 0,009975245020…, "
                       "x3 = 0,8604409679…\", \"exact\": "));
  // The run ends with "exact": each x and error as text, "within" true because every error is
  // below 0,0001, then the text lines of the exact solution.
  EXPECT_TRUE(run.out.ends_with(
      "…\", \"exact\": {\"x\": [\"0,2265790551\", \"0,00997524502\", \"0,8604409679\"], \"error\": [\"0,00002094491828\", "
      "\"0,00002475498007\", \"-0,00004096790613\"], \"within\": true}, \"exact_lines\": [\"Точное решение:\", "
      "\"x1 = 0,2265790551…, погрешность ответа 0,00002094491828…\", "
      "\"x2 = 0,009975245020…, погрешность ответа 0,00002475498007…\", "
      "\"x3 = 0,8604409679…, погрешность ответа -0,00004096790613…\", \"Все погрешности меньше 0,0001.\"]}\n"))
      << run.out.substr(run.out.size() - 300);
}

// The batch has a stopped, a singular and a refused system; each gives one JSON line, in input
// order.
TEST(ExplainAndExact, JsonOfStoppedSingularAndRefusedSystems) {
  const std::string batch = std::string(kSecondPivotZeroLine) + kSingularLine + "0;1;1;1;1;1;1;1;1;1;1;1\n";
  const ToolRun run = RunTool({"--format", "json", "--explain", "--exact", "--separator", ","}, batch);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u);
  // The faulting record has null value and text and a fault message, and the explain list ends
  // with it.
  EXPECT_TRUE(Contains(
      lines[0],
      "{\"cell\": [2, 7], \"formula\": \"v(2,5) / v(2,5)\", \"operands\": [{\"name\": \"v(2,5)\", \"text\": \"0,0000\"}, "
      "{\"name\": \"v(2,5)\", \"text\": \"0,0000\"}], \"value\": null, \"text\": null, \"committed\": true, \"fault\": "
      "\"Invalid floating point operation\", \"hint\": \"Строка 7 (блок A1, строка 5, делённая на a′22), столбец x2: "
      "a″22 = a′22 / a′22 = 0,0000 / 0,0000 — расчёт остановлен: ведущий элемент a′22 (строка 5, столбец x2) "
      "равен нулю, а на нуль делить нельзя; в таблице он записан как 0,0000, и дальше в расчёте используется это "
      "записанное число; делимое тоже равно нулю (0 / 0).\"}], \"headings\": "))
      << lines[0];
  // The stopped system's exact solution is present, but its error is null and within is false,
  // since there is no answer to compare.
  EXPECT_TRUE(
      lines[0].ends_with("\"answer_hints\": null, \"exact_line\": \"Точное решение: x1 = 1, x2 = 1, x3 = 1\", "
                         "\"exact\": {\"x\": [\"1\", \"1\", \"1\"], \"error\": null, \"within\": false}, "
                         "\"exact_lines\": [\"Точное решение:\", \"x1 = 1\", \"x2 = 1\", \"x3 = 1\"]}"))
      << lines[0];
  // A singular system has a null exact object but still carries its no-solution sentence as
  // exact_line and exact_lines.
  EXPECT_TRUE(lines[1].ends_with(
      "\"answer_hints\": null, \"exact_line\": \"Точного решения нет: определитель системы "
      "равен нулю.\", \"exact\": null, \"exact_lines\": [\"Точного решения нет: определитель системы "
      "равен нулю.\"]}"))
      << lines[1];
  // The refused system shows no table and only its message box, so explain is empty and every
  // member after it is null.
  EXPECT_TRUE(Contains(lines[2], "\"table_shown\": false, \"box\": \"Не все поля заполнены!!!\", \"explain\": [], "))
      << lines[2];
  EXPECT_TRUE(
      lines[2].ends_with("\"answer_hints\": null, \"exact_line\": null, \"exact\": null, \"exact_lines\": null}"))
      << lines[2];
}

// The field that stopped the entry, for a front end to point at; null once the table is shown.
TEST(ExplainAndExact, JsonNamesTheFieldTheEntryStoppedAt) {
  // Each line stops at a different field. The JSON must name that field's one-based number, or
  // null when the table was shown.
  const struct {
    const char* line;
    const char* field;
  } cases[] = {
      {"1;2;0;4;5;6;7;8;9;10;11;12", "3"},      // exactly "0"
      {"1;2;0;4;5;;7;8;9;10;11;12", "6"},       // an empty field goes before any "0"
      {"1;2;3;4;5;6;1.5;8;9;10;11;x", "7"},     // the first that does not parse
      {"1;2;3;4;5;6;7;8;9;10;11;1E400", "12"},  // beyond the double range
      {"0,0;1;1;1;1;1;1;1;1;1;1;1", "null"},    // a zero pivot: the table was shown
      {"1,14;-2,15;-5,11;-4,16;-0,71;0,81;-0,02;-0,17;0,42;-1,13;7,05;6,15", "null"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool({"--format", "json", "--explain", "--separator", ","}, std::string(c.line) + "\n");
    // "field" is checked as the last member, right after the closing of the explain list.
    EXPECT_TRUE(run.out.ends_with(std::string("\"}], \"field\": ") + c.field + "}\n"))
        << c.line << "\n"
        << run.out.substr(run.out.size() > 200 ? run.out.size() - 200 : 0);
  }
}

// Any other format is a usage error, exit status 2. --help must mention both options and the JSON
// members they add.
TEST(ExplainAndExact, CommandLine) {
  for (const char* format : {"csv", "markdown"}) {
    const ToolRun run = RunTool(With({"--explain", "--format", format}, kExample));
    EXPECT_EQ(run.status, 2) << format;
    EXPECT_TRUE(run.err.starts_with("trivekta-table: --explain and --exact work with --format text or json"))
        << run.err;
  }
  const ToolRun help = RunTool({"--help"});
  for (const char* word :
       {"--explain", "--exact", "\"explain\"", "\"exact\"", "\"within\"", "\"exact_lines\"", "\"field\""})
    EXPECT_TRUE(Contains(help.out, word)) << word;
}

}  // namespace
