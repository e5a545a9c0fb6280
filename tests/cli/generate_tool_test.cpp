// generate run as a program: where its output goes and what happens when it cannot get there,
// and the worksheet options on the command line.
#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/run_tool.h"

namespace {

using clitest::ReadWholeFile;
using clitest::RunTool;
using clitest::ToolRun;

// A fresh folder of the test's own, so that leftovers can be counted.
std::string Folder(const std::string& name) {
  const std::string path = ::testing::TempDir() + "trivekta_generate_" + std::to_string(getpid()) + "_" + name;
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
  EXPECT_EQ(mkdir(path.c_str(), 0700), 0) << path;
  return path;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir))
    if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..")
      names.emplace_back(entry->d_name);
  closedir(dir);
  return names;
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool HavePdfWriter() {
  const ToolRun run = RunTool({"generate", "--format", "pdf", "--output", "/dev/null"});
  return run.err.find("no PDF writer") == std::string::npos;
}

// Each way the output can fail: exit status 1, a reason, and nothing half-written.
TEST(GenerateOutput, FailuresSayWhy) {
  const std::string folder = Folder("failures");
  const std::string old = folder + "/old.html";
  WriteFile(old, "old text");
  ASSERT_EQ(symlink(old.c_str(), (folder + "/link.html").c_str()), 0);

  const struct {
    std::string format, output, message;
  } cases[] = {
      {"html", "/dev/full", "cannot write '/dev/full': No space left on device"},
      {"pdf", "/dev/full", "cannot write '/dev/full': No space left on device"},
      {"lines", "/dev/full", "cannot write '/dev/full': No space left on device"},
      // A link planted where the output goes must not carry it onto another file.
      {"html", folder + "/link.html", "it is a symbolic link"},
      {"html", folder, "it is a folder"},

      // The name is quoted with its control characters escaped.
      {"html", folder + "/no\x1b[31mfolder/x.html", "/no\\x1B[31mfolder/x.html': No such file or directory"},
  };
  const bool pdf = HavePdfWriter();
  // The Node command's file system (emscripten's) reports the full device as "Invalid argument":
  // there the write must still fail and say so, whatever the reason's words.
  const bool node = std::getenv("TRIVEKTA_TABLE_UNDER_TEST") != nullptr;
  for (const auto& c : cases) {
    if (c.format == "pdf" && !pdf) continue;
    SCOPED_TRACE(c.format + " to " + c.output);
    const ToolRun run = RunTool({"generate", "--count", "3", "--format", c.format, "--output", c.output});
    EXPECT_EQ(run.status, 1);
    const std::string message = node && c.output == "/dev/full" ? "cannot write '/dev/full': " : c.message;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
  }
  EXPECT_EQ(ReadWholeFile(old), "old text");
  EXPECT_EQ(Entries(folder).size(), 2u);  // old.html and the link, no temporary file
  if (!pdf) GTEST_SKIP() << "this build has no PDF writer";
}

// A file that may not be written is not replaced behind its permissions' back, though its folder
// would allow the rename.
TEST(GenerateOutput, ReadOnlyFileIsNotReplaced) {
  const std::string folder = Folder("read-only");
  const std::string path = folder + "/work.html";
  WriteFile(path, "kept");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  if (access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "running with the privilege to write any file";
  const ToolRun run = RunTool({"generate", "--format", "html", "--output", path});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("work.html': Permission denied"), std::string::npos) << run.err;
  EXPECT_EQ(ReadWholeFile(path), "kept");
}

// Past a file-size limit the PDF was cut short with exit status 0; now the write fails, the old
// file stays and no temporary file is left.
TEST(GenerateOutput, FileSizeLimitLeavesTheOldFile) {
  if (!HavePdfWriter()) GTEST_SKIP() << "this build has no PDF writer";
  const std::string folder = Folder("limit");
  const std::string path = folder + "/work.pdf";
  WriteFile(path, "old worksheet");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 20000;  // bytes: a few pages of a PDF, more than this test's own files
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const ToolRun run = RunTool({"generate", "--count", "40", "--format", "pdf", "--output", path});
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write '" + path + "': File too large"), std::string::npos) << run.err;
  EXPECT_EQ(ReadWholeFile(path), "old worksheet");
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"work.pdf"});
}

// Ended by Ctrl+C or kill while writing: the old file stays as it was and the temporary file
// goes with the tool, which still ends by the signal.
TEST(GenerateOutput, InterruptedRunLeavesNoTemporaryFile) {
  for (const int signal : {SIGINT, SIGTERM}) {
    const std::string folder = Folder("interrupted");
    const std::string path = folder + "/work.md";
    WriteFile(path, "old worksheet");
    // Long enough (seconds) to be caught while writing.
    std::vector<std::string> args = {
        clitest::ToolUnderTest(), "generate", "--count", "4000", "--format", "markdown", "--output", path};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    // Until the temporary file is there.
    while (Entries(folder).size() < 2) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) FAIL() << "the tool ended before its temporary file was seen";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"work.md"}) << signal;
    EXPECT_EQ(ReadWholeFile(path), "old worksheet");
    std::filesystem::remove_all(folder);
  }
}

// A name as long as the file system takes (255 bytes here), whatever the temporary name.
TEST(GenerateOutput, LongestNamesWork) {
  const std::string folder = Folder("long");
  const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 8);
  for (const long length : {longest - 7, longest}) {
    const std::string name = std::string(static_cast<std::size_t>(length) - 3, 'w') + ".md";
    const ToolRun run = RunTool({"generate", "--count", "2", "--format", "markdown", "--output", folder + "/" + name});
    EXPECT_EQ(run.status, 0) << length << ": " << run.err;
    EXPECT_EQ(Entries(folder), std::vector<std::string>{name}) << length;
    std::filesystem::remove(folder + "/" + name);
  }
  std::filesystem::remove_all(folder);
}

TEST(GenerateOutput, ReplacesTheFileWholeAndKeepsItsPermissions) {
  const std::string folder = Folder("replace");
  const std::string path = folder + "/work.md";
  WriteFile(path, std::string(100000, 'x'));  // longer than the new text: nothing of it may remain
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  const ToolRun run =
      RunTool({"generate", "--count", "2", "--separator", ",", "--format", "markdown", "--output", path});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const std::string text = ReadWholeFile(path);
  EXPECT_TRUE(text.starts_with("Фамилия, имя: ")) << text.substr(0, 100);
  EXPECT_EQ(text.find('x' + std::string(10, 'x')), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"work.md"});
  // A device is written in place, through its link too.
  const ToolRun device = RunTool({"generate", "--count", "2", "--separator", ",", "--output", "/dev/stdout"});
  EXPECT_EQ(device.status, 0) << device.err;
  EXPECT_EQ(std::count(device.out.begin(), device.out.end(), '\n'), 2);
}

TEST(GenerateOutput, WorksheetOptionsOnTheCommandLine) {
  const struct {
    std::vector<std::string> args;
    std::string_view message;
  } wrong[] = {
      {{"generate", "--part", "answers", "--format", "html"}, "unknown part 'answers' (all, tasks or key)"},
      {{"generate", "--blank-tables=yes", "--format", "html"}, "option '--blank-tables' takes no value"},
      {{"generate", "--part", "key"}, "--part and --blank-tables are for worksheets"},
      {{"generate", "--blank-tables"}, "--part and --blank-tables are for worksheets"},
      {{"generate", "--key", "answers", "--format", "html"}, "unknown key 'answers' (hand or program)"},
      {{"generate", "--no-guide=yes", "--format", "html"}, "option '--no-guide' takes no value"},
      {{"generate", "--key", "program"}, "--key and --no-guide are for worksheets"},
      {{"generate", "--no-guide"}, "--key and --no-guide are for worksheets"},
  };
  for (const auto& c : wrong) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  const std::vector<std::string> base = {"generate", "--count",     "3", "--seed",   "5",   "--decimals",
                                         "1",        "--separator", ",", "--format", "html"};
  auto with = [&base](std::initializer_list<std::string> more) {
    std::vector<std::string> args = base;
    args.insert(args.end(), more);
    return RunTool(args);
  };
  const ToolRun tasks = with({"--part", "tasks"});
  const ToolRun key = with({"--part", "key"});
  const ToolRun sheets = with({"--blank-tables"});
  ASSERT_EQ(tasks.status + key.status + sheets.status, 0) << tasks.err << key.err << sheets.err;
  EXPECT_NE(tasks.out.find("Вариант 5-3-d1"), std::string::npos);
  EXPECT_EQ(tasks.out.find("ОТВЕТ:"), std::string::npos);
  EXPECT_EQ(key.out.find("Фамилия"), std::string::npos);
  EXPECT_NE(key.out.find("ОТВЕТ:"), std::string::npos);
  EXPECT_NE(sheets.out.find("<td class=\"blank\">"), std::string::npos);
  // The key by hand unless --key program (variant 2026-1, row 5's E), and the guide unless --no-guide.
  const std::vector<std::string> first = {"generate", "--seed", "2026", "--separator", ",", "--format", "html"};
  auto firstWith = [&first](std::initializer_list<std::string> more) {
    std::vector<std::string> args = first;
    args.insert(args.end(), more);
    return RunTool(args);
  };
  const ToolRun hand = firstWith({});
  const ToolRun program = firstWith({"--key", "program"});
  const ToolRun handAgain = firstWith({"--key", "hand"});
  const ToolRun noGuide = firstWith({"--no-guide"});
  ASSERT_EQ(hand.status + program.status + handAgain.status + noGuide.status, 0);
  EXPECT_NE(hand.out.find("<td>−123,9005</td>"), std::string::npos);
  EXPECT_EQ(hand.out.find("<td>−123,9010</td>"), std::string::npos);
  EXPECT_NE(program.out.find("<td>−123,9010</td>"), std::string::npos);
  EXPECT_EQ(handAgain.out, hand.out);
  EXPECT_NE(hand.out.find("Как заполнять таблицу"), std::string::npos);
  EXPECT_EQ(noGuide.out.find("Как заполнять таблицу"), std::string::npos);
  EXPECT_NE(noGuide.out.find("<td>−123,9005</td>"), std::string::npos);
}

// --size: a number of equations from 2 to 9, or a usage error that names the bounds.
TEST(GenerateOutput, SizeOnTheCommandLine) {
  for (const char* wrong : {"1", "10", "0", "three", "4.0", "-4", ""}) {
    const ToolRun run = RunTool({"generate", "--size", wrong});
    EXPECT_EQ(run.status, 2) << wrong;
    EXPECT_NE(run.err.find("--size must be a whole number of equations from 2 to 9"), std::string::npos)
        << wrong << ": " << run.err;
    EXPECT_EQ(run.out, "");
  }
  // Each line holds the n(n+1) fields of a system of n equations; three is the default and the
  // same as no --size.
  for (const int n : {2, 3, 4, 9}) {
    const ToolRun run = RunTool({"generate", "--size", std::to_string(n), "--count", "3", "--seed", "5"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3);
    const std::string first = run.out.substr(0, run.out.find('\n'));
    EXPECT_EQ(std::count(first.begin(), first.end(), ';'), n * (n + 1) - 1) << first;
    if (n == 3) {
      EXPECT_EQ(run.out, RunTool({"generate", "--count", "3", "--seed", "5"}).out);
    }
  }
  // The lines solve as a batch, and the variant codes of a worksheet name the size.
  const ToolRun lines = RunTool({"generate", "--size", "4", "--count", "2", "--seed", "5", "--separator", ","});
  ASSERT_EQ(lines.status, 0) << lines.err;
  const ToolRun solved = RunTool({"--separator", ",", "--format", "csv"}, lines.out);
  EXPECT_EQ(solved.status, 0) << solved.err;
  const ToolRun sheet = RunTool({"generate", "--size", "4", "--count", "2", "--seed", "5", "--format", "markdown"});
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  EXPECT_NE(sheet.out.find("Вариант 5-2-n4"), std::string::npos);
}

// The PDF as a teacher gets it: the sheets, the variant codes, the key on its own pages.
TEST(GenerateOutput, PdfSheetsWithBlankTables) {
  if (std::system("command -v pdfinfo >/dev/null && command -v pdftotext >/dev/null") != 0)
    GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  if (!HavePdfWriter()) GTEST_SKIP() << "this build has no PDF writer";
  const std::string folder = Folder("pdf");
  const std::string path = folder + "/sheets.pdf";
  const ToolRun run = RunTool({"generate", "--count", "3", "--seed", "11", "--separator", ",", "--format", "pdf",
                               "--blank-tables", "--output", path});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = clitest::ReadWholeFile(path);
  ASSERT_TRUE(text.starts_with("%PDF-"));
  const int read = std::system(
      ("pdfinfo '" + path + "' > '" + path + ".info' && pdftotext -layout '" + path + "' '" + path + ".txt'").c_str());
  ASSERT_EQ(read, 0) << "pdfinfo and pdftotext (poppler-utils) read the PDF";
  // A sheet a task, each followed by the guide's page, then the key two a page: 3 + 3 + 2.
  EXPECT_NE(ReadWholeFile(path + ".info").find("Pages:           8\n"), std::string::npos);
  const std::string words = ReadWholeFile(path + ".txt");
  for (const char* expected :
       {"Фамилия, имя", "Группа", "Дата", "Как проверяется работа", "Вариант 11-1", "Вариант 11-3", "Ответы", "ОТВЕТ:"})
    EXPECT_NE(words.find(expected), std::string::npos) << expected;
  // Each sheet carries the lines for a name: one on each of the three task pages.
  std::size_t names = 0;
  for (std::size_t at = words.find("Фамилия"); at != std::string::npos; at = words.find("Фамилия", at + 1)) ++names;
  EXPECT_EQ(names, 3u);
  // Each sheet's table has its answer lines on the sheet's own page, and the guide follows it.
  for (int sheet = 1; sheet <= 5; sheet += 2) {
    const std::string page = std::to_string(sheet), next = std::to_string(sheet + 1);
    ASSERT_EQ(std::system(("pdftotext -f " + page + " -l " + next + " '" + path + "' '" + path + ".pages'").c_str()),
              0);
    const std::string pages = ReadWholeFile(path + ".pages");
    const std::size_t answer = pages.find("x3 = ____________");
    const std::size_t guide = pages.find("Как заполнять таблицу");
    const std::size_t pageBreak = pages.find('\f');
    EXPECT_LT(answer, pageBreak) << "sheet " << sheet;
    EXPECT_GT(guide, pageBreak) << "sheet " << sheet;
    EXPECT_NE(guide, std::string::npos) << "sheet " << sheet;
  }
}

// Sheets of other sizes: two sheets (each with its answer lines), their two guide pages and two
// keys of four equations take a page each, and a blank table of nine equations, printed across,
// runs on over two more pages.
TEST(GenerateOutput, PdfPagesOfOtherSizes) {
  if (std::system("command -v pdfinfo >/dev/null && command -v pdftotext >/dev/null") != 0)
    GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  if (!HavePdfWriter()) GTEST_SKIP() << "this build has no PDF writer";
  const std::string folder = Folder("pdf-sizes");
  const struct {
    std::string size, part;
    const char* pages;
  } cases[] = {{"4", "all", "6"}, {"9", "tasks", "8"}, {"9", "key", "2"}, {"2", "all", "5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size + " " + c.part);
    const std::string path = folder + "/sheets" + c.size + c.part + ".pdf";
    const ToolRun run = RunTool({"generate", "--size", c.size, "--count", "2", "--seed", "11", "--separator", ",",
                                 "--format", "pdf", "--blank-tables", "--part", c.part, "--output", path});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        std::system(
            ("pdfinfo '" + path + "' > '" + path + ".info' && pdftotext '" + path + "' '" + path + ".txt'").c_str()),
        0);
    EXPECT_NE(ReadWholeFile(path + ".info").find(std::string("Pages:           ") + c.pages + "\n"), std::string::npos)
        << ReadWholeFile(path + ".info");
    const std::string words = ReadWholeFile(path + ".txt");
    EXPECT_NE(words.find("Вариант 11-2-n" + c.size), std::string::npos) << words.substr(0, 400);
    if (c.part != "tasks") {
      EXPECT_NE(words.find("x" + c.size + "="), std::string::npos);
    }
  }
}

// A blank table's cells leave room for a number of nine characters written by hand, such as
// "−123,9005": at least 19 mm, as four equations' cells are upright. From five equations on their
// n + 4 columns are wider than an upright page's line, so the sheets are printed across (A4
// landscape) and the whole table stays inside the margins; the guide and the key stay upright.
// The widths are read off the PDF: the headings of the table's columns stand right-aligned in
// their cells, so the distance between two headings' right ends is a column's width.
TEST(GenerateOutput, PdfBlankCellsWideEnoughToWriteIn) {
  if (std::system("command -v pdfinfo >/dev/null && command -v pdftotext >/dev/null") != 0)
    GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  if (!HavePdfWriter()) GTEST_SKIP() << "this build has no PDF writer";
  const std::string folder = Folder("pdf-cells");
  constexpr double kMillimetre = 72 / 25.4;  // in PDF points
  constexpr double kMargin = 18 * kMillimetre;
  static const std::regex word(
      R"rx(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)rx");
  static const std::regex pageSize(R"rx(Page +(\d+) size: +([\d.]+) x ([\d.]+) pts)rx");
  for (int n = 4; n <= 9; ++n) {
    SCOPED_TRACE("size " + std::to_string(n));
    const std::string path = folder + "/sheet" + std::to_string(n) + ".pdf";
    const ToolRun run = RunTool({"generate", "--size", std::to_string(n), "--count", "1", "--seed", "11", "--separator",
                                 ",", "--format", "pdf", "--blank-tables", "--output", path});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(std::system(("pdfinfo -f 1 -l 99 '" + path + "' > '" + path + ".info' && pdftotext -f 1 -l 1 -bbox '" +
                           path + "' '" + path + ".html'")
                              .c_str()),
              0);
    // Each page's width and height: the sheet's own pages (the first, and those its table runs on
    // over) across from five equations on; the guide's and the key's pages upright.
    const std::string info = ReadWholeFile(path + ".info");
    std::vector<bool> across;
    for (auto it = std::sregex_iterator(info.begin(), info.end(), pageSize); it != std::sregex_iterator(); ++it)
      across.push_back(std::stod((*it)[2]) > std::stod((*it)[3]));
    ASSERT_GE(across.size(), 3u) << info;
    const std::size_t sheetPages = across.size() - 2;  // then the guide's page and the key's
    for (std::size_t page = 0; page < across.size(); ++page)
      EXPECT_EQ(across[page], n >= 5 && page < sheetPages) << "page " << page + 1 << "\n" << info;
    const double pageWidth = n >= 5 ? 297 * kMillimetre : 210 * kMillimetre;

    // The table's heading row: the words on the line of "x1", from left to right.
    const std::string words = ReadWholeFile(path + ".html");
    struct Word {
      double left, top, right;
      std::string text;
    };
    std::vector<Word> found;
    for (auto it = std::sregex_iterator(words.begin(), words.end(), word); it != std::sregex_iterator(); ++it)
      found.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), (*it)[4]});
    const auto x1 = std::find_if(found.begin(), found.end(), [](const Word& w) { return w.text == "x1"; });
    ASSERT_NE(x1, found.end()) << words;
    std::vector<Word> headings;
    for (const Word& w : found)
      if (std::abs(w.top - x1->top) < 0.5) headings.push_back(w);
    std::sort(headings.begin(), headings.end(), [](const Word& a, const Word& b) { return a.left < b.left; });
    ASSERT_EQ(headings.size(), static_cast<std::size_t>(n + 4)) << words;  // x1 … xn, свободные, E, S, невязки
    EXPECT_EQ(headings.back().text, "невязки");
    for (std::size_t i = 1; i < headings.size(); ++i)
      EXPECT_GE((headings[i].right - headings[i - 1].right) / kMillimetre, 19.0) << headings[i].text;
    EXPECT_LE(headings.back().right, pageWidth - kMargin) << "the last column inside the right margin";
  }
}

// The HTML worksheet printed from a browser: the sheets whose blank table has five or more
// equations are the named page "across" (A4 landscape) of a print style, with cells of 2 · 36 px
// (19 mm); nothing else is, and smaller tables and worksheets without blank tables are as before.
TEST(GenerateOutput, HtmlSheetsOfLargeBlankTablesPrintAcross) {
  const struct {
    std::string size;
    bool blankTables;
    std::size_t across;  // sheets printed across
  } cases[] = {{"4", true, 0}, {"5", true, 2}, {"9", true, 2}, {"9", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size + (c.blankTables ? " blank tables" : ""));
    std::vector<std::string> args = {"generate", "--size", c.size, "--count", "2", "--seed", "11", "--format", "html"};
    if (c.blankTables) args.push_back("--blank-tables");
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& html = run.out;
    EXPECT_EQ(html.find("<style media=\"print\">\n@page { size: A4 portrait; }\n@page across { size: A4 landscape; }\n"
                        "div.across { page: across; }\n") != std::string::npos,
              c.across > 0);
    static const std::regex nineteen(R"rx(td\.blank \{ padding: \d+px 36px; \})rx");
    EXPECT_EQ(std::regex_search(html, nineteen), c.across > 0 || c.size == "4");
    // Each sheet across from its lines for a name to its answer lines, and no more.
    std::size_t sheets = 0;
    for (std::size_t at = html.find("<div class=\"across\">"); at != std::string::npos;
         at = html.find("<div class=\"across\">", at + 1)) {
      ++sheets;
      const std::size_t end = html.find("<div class=\"pagebreak\">", at);
      const std::string sheet = html.substr(at, end - at);
      EXPECT_NE(sheet.find("Фамилия, имя"), std::string::npos);
      EXPECT_NE(sheet.find("ОТВЕТ:"), std::string::npos);
      EXPECT_EQ(sheet.find("Как заполнять таблицу"), std::string::npos) << "the guide stays upright";
    }
    EXPECT_EQ(sheets, c.across);
  }
}

}  // namespace
