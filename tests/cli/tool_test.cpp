// trivekta-table run as a program: the formats on the example system, batches with refused,
// stopped and malformed lines, exit status, regional settings, and hostile input.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/run_tool.h"
#include "tests/support/example_table.h"

namespace {

using clitest::Lines;
using clitest::RunTool;
using clitest::ToolRun;

using golden::kExampleTable;
const std::vector<std::string> kExampleFields = {"1,14",  "-2,15", "-5,11", "-4,16", "-0,71", "0,81",
                                                 "-0,02", "-0,17", "0,42",  "-1,13", "7,05",  "6,15"};
constexpr const char* kExampleLine = "1,14;-2,15;-5,11;-4,16;-0,71;0,81;-0,02;-0,17;0,42;-1,13;7,05;6,15";
// 2x + y − z = 8, −3x − y + 2z = −11, −2x + y + 2z = −3: whole numbers, so any separator reads it.
constexpr const char* kWholeLine = "2;1;-1;8;-3;-1;2;-11;-2;1;2;-3";

std::vector<std::string> With(std::vector<std::string> front, const std::vector<std::string>& back) {
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

std::string Joined(const std::array<const char*, 8>& row, std::string_view before, std::string_view between,
                   std::string_view after) {
  std::string line(before);
  for (std::size_t c = 0; c < row.size(); ++c) line += std::string(c == 0 ? "" : between) + row[c];
  return line + std::string(after);
}

std::string ExampleJson() {
  std::string json = "{\"cells\": [";
  for (std::size_t r = 0; r < kExampleTable.size(); ++r)
    json += Joined(kExampleTable[r], r == 0 ? "[\"" : ", [\"", "\", \"", "\"]");
  return json +
         "], \"answer\": [\"x1= 0,2266\", \"x2= 0,0100\", \"x3= 0,8604\"], \"refused\": null, \"error\": null, \"table_shown\": true, "
         "\"box\": null}\n";
}

std::string ExampleCsv() {
  std::string csv;
  for (const auto& row : kExampleTable) csv += Joined(row, "", ";", "\n");
  return csv + "x1= 0,2266\nx2= 0,0100\nx3= 0,8604\n";
}

std::string ExampleMarkdown() {
  std::string md = Joined(kExampleTable[0], "| ", " | ", " |\n") + "|---|---|---|---|---|---|---|---|\n";
  for (std::size_t r = 1; r < kExampleTable.size(); ++r) md += Joined(kExampleTable[r], "| ", " | ", " |\n");
  return md + "\n**ОТВЕТ:**\n\n- x1= 0,2266\n- x2= 0,0100\n- x3= 0,8604\n";
}

// Columns line up by characters, not bytes: "свободные" is nine characters in eighteen bytes.
constexpr const char* kExampleText =
    "    x1      x2       x3       свободные  E         S        невязки\n"
    "A   1,14    -2,15    -5,11    -4,16      -10,2800           -0,0001\n"
    "    -0,71   0,81     -0,02    -0,17      -0,0900            0,0000\n"
    "    0,42    -1,13    7,05     6,15       12,4900            0,0004\n"
    "    1,0000  -1,8860  -4,4825  -3,6491    -9,0175   -9,0176  -0,0001\n"
    "A1          -0,5291  -3,2026  -2,7609    -6,4924   -6,4926  0,0000\n"
    "            -0,3379  8,9326   7,6826     16,2773   16,2773  0,0004\n"
    "            1,0000   6,0529   5,2181     12,2706   12,2710  0,0000\n"
    "A2                   10,9779  9,4458     20,4235   20,4237  0,0004\n"
    "                     1,0000   0,8604     1,8604    1,8604   0,0000\n"
    "B                    1,0000   0,8604     1,8604             0,0000\n"
    "            1,0000            0,0102     1,0102             -0,0002\n"
    "    1,0000                    0,2269     1,2269             -0,0003\n"
    "ОТВЕТ: x1= 0,2266\n"
    "       x2= 0,0100\n"
    "       x3= 0,8604\n";

TEST(Formats, ExampleSystemInEachFormat) {
  struct Case {
    const char* format;
    std::string expected;
  };
  const Case cases[] = {
      {"text", kExampleText}, {"csv", ExampleCsv()}, {"markdown", ExampleMarkdown()}, {"json", ExampleJson()}};
  for (const Case& c : cases) {
    // From the arguments, and the same system as a line of standard input.
    const ToolRun fromArgs = RunTool(With({"--format", c.format, "--separator", ","}, kExampleFields));
    EXPECT_EQ(fromArgs.status, 0) << c.format;
    EXPECT_EQ(fromArgs.out, c.expected) << c.format;
    EXPECT_EQ(fromArgs.err, "") << c.format;
    const ToolRun fromInput =
        RunTool({"--format", c.format}, std::string(kExampleLine) + "\n", {{"LC_ALL", "ru_RU.UTF-8"}});
    EXPECT_EQ(fromInput.status, 0) << c.format;
    EXPECT_EQ(fromInput.out, c.expected) << c.format;
  }
}

TEST(Formats, TextIsTheDefault) { EXPECT_EQ(RunTool(With({"--separator=,"}, kExampleFields)).out, kExampleText); }

// A batch where line 2 is refused, line 3 stops at the first division (a11 = 0,0), line 4 has a
// field that is not a number, line 5 has eleven fields, line 6 is blank and line 7 is solved.
constexpr const char* kMixedBatch =
    "1,14;-2,15;-5,11;-4,16;-0,71;0,81;-0,02;-0,17;0,42;-1,13;7,05;6,15\n"
    "1;2;3;4;5;6;0;8;9;10;11;12\n"
    "0,0;2;3;4;5;6;7;8;9;10;11;12\n"
    "1;2;3;4;5;6;7;8;9;10;1.5;12\n"
    "1;2;3;4;5;6;7;8;9;10;11\n"
    "   \n"
    "2;1;-1;8;-3;-1;2;-11;-2;1;2;-3\n";
constexpr const char* kMixedBatchMessages =
    "line 2: Не все поля заполнены!!!\n"
    "line 3: Floating point division by zero.\n"
    "line 4: '1.5' is not a valid floating point value.\n"
    "line 5: 11 fields separated by \";\" where 6, 12, 20, 30, 42, 56, 72 or 90 are needed (2 to 9 equations); "
    "skipped\n";

TEST(Batch, RefusedStoppedAndMalformedLinesInJson) {
  const ToolRun run = RunTool({"--format", "json", "--separator", ","}, kMixedBatch);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, kMixedBatchMessages);
  const std::vector<std::string> objects = Lines(run.out);
  ASSERT_EQ(objects.size(), 5u);  // the malformed and the blank line give none
  EXPECT_EQ(objects[0] + "\n", ExampleJson());

  const std::string emptyCells = "{\"cells\": [[\"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"], ";
  EXPECT_TRUE(objects[1].starts_with(emptyCells)) << objects[1];
  EXPECT_TRUE(objects[1].ends_with(
      "\"answer\": null, \"refused\": \"Не все поля заполнены!!!\", \"error\": null, \"table_shown\": false, "
      "\"box\": \"Не все поля заполнены!!!\"}"))
      << objects[1];

  // Stopped at (2,4): the table as far as it got, no answer, the message without the period.
  EXPECT_TRUE(objects[2].starts_with("{\"cells\": [[\"\", \"x1\", \"x2\", \"x3\", \"свободные\""));
  EXPECT_NE(objects[2].find("[\"\", \"1,0000\", \"\", \"\", \"\", \"\", \"\", \"\"]"), std::string::npos) << objects[2];
  EXPECT_TRUE(
      objects[2].ends_with("\"answer\": null, \"refused\": null, \"error\": {\"class\": \"EZeroDivide\", "
                           "\"message\": \"Floating point division by zero\"}, \"table_shown\": true, "
                           "\"box\": \"Floating point division by zero.\"}"))
      << objects[2];

  // A field that does not parse stops the system before the table: every cell "".
  EXPECT_TRUE(objects[3].starts_with(emptyCells)) << objects[3];
  EXPECT_TRUE(
      objects[3].ends_with("\"error\": {\"class\": \"EConvertError\", "
                           "\"message\": \"'1.5' is not a valid floating point value\"}, \"table_shown\": "
                           "false, \"box\": \"'1.5' is not a valid floating point value.\"}"))
      << objects[3];

  EXPECT_TRUE(objects[4].ends_with(
      "\"answer\": [\"x1= 2,0000\", \"x2= 3,0000\", \"x3= -1,0000\"], \"refused\": null, \"error\": null, "
      "\"table_shown\": true, \"box\": null}"));
}

TEST(Batch, TextShowsATableOnlyWhereTheWindowWould) {
  const ToolRun run = RunTool({"--separator", ","}, kMixedBatch);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, kMixedBatchMessages);
  // Three tables: the example, the stopped one (partial, no answer), the whole-number system.
  const std::vector<std::string> lines = Lines(run.out);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("    x1"); }), 3);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("ОТВЕТ:"); }), 2);
  EXPECT_EQ(lines.size(), 16u + 1 + 13 + 1 + 16);  // tables parted by one empty line
  EXPECT_EQ(lines[17], "    x1      x2  x3  свободные  E        S  невязки");
  EXPECT_EQ(lines[21], "    1,0000");  // (1,4) written, (2,4) is where it stopped
}

TEST(Batch, EmptyInputSolvesNothingAndSucceeds) {
  const ToolRun run = RunTool({}, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

TEST(Batch, WindowsLineEndsAByteOrderMarkAndALastLineWithoutNewline) {
  const std::string input = "\xEF\xBB\xBF" + std::string(kWholeLine) + "\r\n\r\n" + kWholeLine;
  const ToolRun run = RunTool({"--format", "json"}, input, {{"LC_ALL", "ru_RU.UTF-8"}});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Lines(run.out).size(), 2u);
}

TEST(ExitStatus, CommandLines) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* errStart;
  };
  const std::vector<std::string> zeroField = {"1", "2", "3", "4", "5", "6", "7", "0", "9", "10", "11", "12"};
  const Case cases[] = {
      {With({"--separator", ","}, kExampleFields), 0, ""},
      {With({"--separator", "."}, kExampleFields), 1, "'1,14' is not a valid floating point value."},
      {zeroField, 1, "Не все поля заполнены!!!"},
      {{"1", "2", "3"},
       2,
       "trivekta-table: 6, 12, 20, 30, 42, 56, 72 or 90 field texts are needed (2 to 9 equations), 3 given"},
      {With(kExampleFields, {"13"}), 2,
       "trivekta-table: 6, 12, 20, 30, 42, 56, 72 or 90 field texts are needed (2 to 9 equations), 13 given"},
      {With({"--format", "xml"}, kExampleFields), 2, "trivekta-table: unknown format 'xml'"},
      {{"--format"}, 2, "trivekta-table: option '--format' needs a value"},
      {With({"--separator", ",,"}, kExampleFields), 2, "trivekta-table: the separator must be exactly one character"},
      {With({"--separator="}, kExampleFields), 2, "trivekta-table: the separator must be exactly one character"},
      {With({"--separator", "\xFF"}, kExampleFields), 2, "trivekta-table: the separator must be exactly one character"},
      // A separator that the number texts use already would compute wrong tables: with "5",
      // 0.5 is written "055000" and read back as 55000.
      {With({"--separator", "5"}, kExampleFields), 2,
       "trivekta-table: the separator '5' cannot be used: it is a digit"},
      {With({"--separator=0"}, kExampleFields), 2, "trivekta-table: the separator '0' cannot be used: it is a digit"},
      {With({"--separator", "E"}, kExampleFields), 2,
       "trivekta-table: the separator 'E' cannot be used: it is an exponent letter"},
      {With({"--separator", "e"}, kExampleFields), 2,
       "trivekta-table: the separator 'e' cannot be used: it is an exponent letter"},
      {With({"--separator", "+"}, kExampleFields), 2, "trivekta-table: the separator '+' cannot be used: it is a sign"},
      {With({"--separator=-"}, kExampleFields), 2, "trivekta-table: the separator '-' cannot be used: it is a sign"},
      {With({"--separator", " "}, kExampleFields), 2,
       "trivekta-table: the separator ' ' cannot be used: it is a blank"},
      {With({"--separator", "\t"}, kExampleFields), 2,
       "trivekta-table: the separator '\\x09' cannot be used: it is a control character"},
      {With({"--separator", "\xC2\x9B"}, kExampleFields), 2,
       "trivekta-table: the separator '\\xC2\\x9B' cannot be used: it is a control character"},
      {{"--fromat", "json"}, 2, "trivekta-table: unknown option '--fromat'"},
      // An argument quoted in a message cannot drive the terminal.
      {{"--a\x1B[2J"}, 2, "trivekta-table: unknown option '--a\\x1B[2J'"},
      {{"--format", "\xE2\x80\xAEnosj"}, 2, "trivekta-table: unknown format '\\xE2\\x80\\xAEnosj'"},
      {{"-x"}, 2, "trivekta-table: unknown option '-x'"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(c.args, kWholeLine);
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    EXPECT_EQ(run.status, c.status) << shown;
    EXPECT_TRUE(run.err.starts_with(c.errStart)) << shown << "\n" << run.err;
    if (c.status == 2) {
      EXPECT_NE(run.err.find("Usage: trivekta-table"), std::string::npos) << shown;
      EXPECT_EQ(run.out, "") << shown;
    }
  }
}

TEST(CommandLine, FieldTextsThatBeginWithMinusAreFields) {
  // "--2,5" stores 2.5 (two minus signs), "-,5" is -0.5; after "--" even "-h" is a field text.
  std::vector<std::string> fields = kExampleFields;
  fields[0] = "--1,14";
  const ToolRun doubleMinus = RunTool(With({"--separator", ",", "--format", "csv"}, fields));
  EXPECT_EQ(doubleMinus.status, 0) << doubleMinus.err;
  EXPECT_TRUE(doubleMinus.out.starts_with(";x1;x2;x3;свободные;E;S;невязки\nA;1,14;-2,15;")) << doubleMinus.out;

  fields[0] = "-h";
  const ToolRun afterEnd = RunTool(With({"--separator", ",", "--"}, fields));
  EXPECT_EQ(afterEnd.status, 1);
  EXPECT_EQ(afterEnd.err, "'h' is not a valid floating point value.\n");
  EXPECT_EQ(afterEnd.out, "");  // stopped in the fields: the window shows no table
}

TEST(CommandLine, FieldTextsAreTakenVerbatim) {
  std::vector<std::string> fields = kExampleFields;
  fields[0] = "  1,14  ";  // blanks around a number are part of the field and allowed
  fields[4] = "\t-0,71";   // a tab is no blank: the error quotes the field, tab and all
  const ToolRun run = RunTool(With({"--separator", ","}, fields));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "'\\x09-0,71' is not a valid floating point value.\n");
}

TEST(CommandLine, HelpDescribesTheOptionsAndSucceeds) {
  const ToolRun run = RunTool({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  for (const char* word : {"--separator", "--format", "text", "csv", "markdown", "json", "LC_ALL", "LC_NUMERIC", "LANG",
                           "Exit status", "Не все поля заполнены!!!", "line N", "--version"})
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
}

TEST(CommandLine, VersionPrintsTheProjectVersionAndSucceeds) {
  const std::vector<std::string> cases[] = {
      {"--version"},
      {"--format", "json", "--version"},
      {"--version", "1", "2"},  // answered before the field count is checked, as --help is
  };
  for (const std::vector<std::string>& args : cases) {
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 0) << args.size();
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "trivekta-table " TRIVEKTA_VERSION "\n");
  }
  // After "--" it is a field text like any other.
  const ToolRun field = RunTool(With({"--"}, {"--version", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
  EXPECT_EQ(field.status, 1);
  EXPECT_EQ(field.out, "");
}

// Standard output on a full disk: each mode says so rather than exiting 1 in silence.
TEST(ExitStatus, OutputThatCannotBeWrittenIsReported) {
  const struct {
    std::vector<std::string> args;
    std::string input;
  } cases[] = {
      {{"--help"}, ""},
      {{"--version"}, ""},
      {With({"--separator", ","}, kExampleFields), ""},
      {{"--format", "json", "--separator", ","}, std::string(kWholeLine) + "\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.args, c.input, {}, "/dev/full");
    EXPECT_EQ(run.status, 1) << c.args[0];
    EXPECT_EQ(run.err, "trivekta-table: cannot write the output\n") << c.args[0];
  }
}

TEST(RegionalSettings, SeparatorFollowsTheFirstSetOfLcAllLcNumericLang) {
  struct Case {
    std::initializer_list<std::pair<const char*, const char*>> env;
    const char* firstPivotCell;  // (1,4): the constant 1 in fixed text
  };
  const Case cases[] = {
      {{{"LC_ALL", "ru_RU.UTF-8"}}, "1,0000"},
      {{{"LC_ALL", "en_US.UTF-8"}}, "1.0000"},
      {{{"LC_ALL", "de_DE"}}, "1,0000"},
      {{{"LC_ALL", "C"}, {"LANG", "ru_RU.UTF-8"}}, "1.0000"},
      {{{"LC_ALL", "POSIX"}, {"LC_NUMERIC", "de_DE"}}, "1.0000"},
      {{{"LC_ALL", ""}, {"LC_NUMERIC", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "1,0000"},
      {{{"LC_NUMERIC", "en_US.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, "1.0000"},
      {{{"LANG", "ru_RU.UTF-8"}}, "1,0000"},
      {{{"LANG", "ar_EG.UTF-8"}}, "1\u066B0000"},  // a separator of two bytes in UTF-8
      {{{"LANG", "xx_YY"}}, "1.0000"},
      {{}, "1.0000"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool({"--format", "csv"}, kWholeLine, c.env);
    std::string shown;
    for (const auto& [name, value] : c.env) shown += std::string(name) + "=" + value + " ";
    EXPECT_EQ(run.status, 0) << shown << run.err;
    EXPECT_NE(run.out.find(std::string("\n;") + c.firstPivotCell + ";"), std::string::npos) << shown << run.out;
  }
  // The option overrides the regional settings.
  const ToolRun run = RunTool({"--format", "csv", "--separator", "."}, kWholeLine, {{"LC_ALL", "ru_RU.UTF-8"}});
  EXPECT_NE(run.out.find("\n;1.0000;"), std::string::npos) << run.out;
}

// A separator that means something to the output format must come out escaped.
TEST(Formats, OddSeparatorsAreQuotedOrEscaped) {
  struct Case {
    const char* format;
    const char* separator;
    const char* expected;  // part of the output
  };
  const Case cases[] = {
      {"csv", ";", "A;2;1;-1;8;\"10;0000\";;\"0;0000\"\n"},
      {"csv", "\"", "A;2;1;-1;8;\"10\"\"0000\";;\"0\"\"0000\"\n"},
      {"markdown", "|", "| A | 2 | 1 | -1 | 8 | 10\\|0000 |  | 0\\|0000 |\n"},
      {"markdown", "*", "- x3= -1\\*0000\n"},
      {"json", "\"", "[\"A\", \"2\", \"1\", \"-1\", \"8\", \"10\\\"0000\", \"\", \"0\\\"0000\"]"},
      {"json", "\\", "\"x1= 2\\\\0000\""},
      {"text", "?", "ОТВЕТ: x1= 2?0000\n"},
  };
  const std::vector<std::string> fields = {"2", "1", "-1", "8", "-3", "-1", "2", "-11", "-2", "1", "2", "-3"};
  for (const Case& c : cases) {
    const ToolRun run = RunTool(With({"--format", c.format, "--separator", c.separator}, fields));
    EXPECT_EQ(run.status, 0) << c.format << " " << c.separator << "\n" << run.err;
    EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.format << " " << c.separator << "\n" << run.out;
  }
}

TEST(HostileInput, NulBytesControlCharactersAndInvalidUtf8) {
  // Field 1 holds a NUL byte, field 2 an escape sequence, field 3 a byte that is no UTF-8.
  const std::string line = std::string(
                               "1\0"
                               "2;",
                               4) +
                           "\x1B[2J;\xFF\xFE;4;5;6;7;8;9;10;11;12\n";
  const ToolRun json = RunTool({"--format", "json"}, line, {{"LC_ALL", "ru_RU.UTF-8"}});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.err, "line 1: '1\\x002' is not a valid floating point value.\n");
  EXPECT_NE(json.out.find("\"message\": \"'1\\u00002' is not a valid floating point value\""), std::string::npos)
      << json.out;

  const struct {
    int field;
    const char* json;
    const char* err;
  } cases[] = {
      {1, "\"'\\u001b[2J' is not", "'\\x1B[2J' is not"},
      {2, "\"'\xEF\xBF\xBD\xEF\xBF\xBD' is not", "'\\xFF\\xFE' is not"},
  };
  for (const auto& c : cases) {
    std::string shifted = "1;1;1;4;5;6;7;8;9;10;11;12\n";
    const std::string bad = c.field == 1 ? "\x1B[2J" : "\xFF\xFE";
    shifted.replace(2 * static_cast<std::size_t>(c.field), 1, bad);
    const ToolRun run = RunTool({"--format", "json"}, shifted, {{"LC_ALL", "ru_RU.UTF-8"}});
    EXPECT_NE(run.out.find(c.json), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos);
  }
}

TEST(HostileInput, MegabyteLinesAndALineBeyondTheLimit) {
  // A field of a million digits is read and refused as a number; a line of more than 16 MiB is
  // skipped with a message; the line after each is still solved.
  const std::string millionDigits(1'000'000, '7');
  const std::string input = millionDigits + ";2;3;4;5;6;7;8;9;10;11;12\n" + kWholeLine + "\n" +
                            std::string((std::size_t{16} << 20) + 1, ';') + "\n" + kWholeLine + "\n";
  const ToolRun run = RunTool({"--format", "json"}, input, {{"LC_ALL", "ru_RU.UTF-8"}});
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> messages = Lines(run.err);
  ASSERT_EQ(messages.size(), 2u) << run.err.substr(0, 200);
  EXPECT_TRUE(messages[0] == "line 1: '" + millionDigits + "' is not a valid floating point value.")
      << messages[0].substr(0, 80);
  EXPECT_EQ(messages[1], "line 3: longer than 16777216 bytes; skipped");
  const std::vector<std::string> objects = Lines(run.out);
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_NE(objects[0].find("\"class\": \"EConvertError\""), std::string::npos);
  EXPECT_NE(objects[2].find("\"answer\": [\"x1= 2,0000\""), std::string::npos);
}

}  // namespace
