// `check --class` on folders as they come: entries that are not a student's table, links,
// students of the same name in different folders, a folder that cannot be read, and file names
// and "Вариант" lines that a spreadsheet would run.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/run_tool.h"

namespace {

using clitest::Lines;
using clitest::RunTool;
using clitest::ToolRun;

namespace fs = std::filesystem;

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "trivekta_class_" + std::to_string(getpid()) + "_" + name;
}

// The program's own table of the example system: a faultless student.
std::string ExampleCsv() {
  return RunTool({"--separator", ",", "--format", "csv", "1,14", "-2,15", "-5,11", "-4,16", "-0,71", "0,81", "-0,02",
                  "-0,17", "0,42", "-1,13", "7,05", "6,15"})
      .out;
}

// After the byte-order mark that makes Excel read the file as UTF-8.
constexpr std::string_view kHeading =
    "\xEF\xBB\xBF"
    "файл;имя;вариант;баллы;ответ верен;верно;верно по своим числам;верно, но не из ваших чисел;ошибка округления;"
    "неверно;не число;не заполнено;первая ошибка;не проверено, потому что";
constexpr std::string_view kFaultless = ";;;100;да;53;0;0;0;0;0;0;;";
// No score: a file not marked is no piece of work worth 0.
constexpr std::string_view kNotMarked = ";;;;;;;;;;;;;";

// A folder removed with everything in it, whatever the test left.
struct Folder {
  explicit Folder(const std::string& name) : path(TempPath(name)) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, ignored);
    fs::remove_all(path, ignored);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

// Every entry of a folder is accounted for, in the order of the names: a table is marked; a
// named pipe, a link (unless followed), a link that leads nowhere get a row that says why; a
// sub-folder and a hidden file a message. Nothing waits on the pipe.
TEST(ClassFolder, EveryEntryGetsARowOrAMessage) {
  const std::string table = ExampleCsv();
  const Folder folder("entries");
  std::ofstream(folder / "a.csv") << table;
  ASSERT_EQ(mkfifo((folder / "b.csv").c_str(), 0600), 0);
  fs::create_symlink("a.csv", folder / "c.csv");
  fs::create_symlink("d.csv", folder / "d.csv");  // a loop
  fs::create_directory(folder / "e");
  std::ofstream(folder / "e/inner.csv") << table;
  std::ofstream(folder / "f\xff.csv") << table;  // a name that is not UTF-8
  std::ofstream(folder / ".hidden.csv") << table;

  const struct {
    std::vector<std::string> options;
    std::vector<std::string> rows;
  } cases[] = {
      {{},
       {std::string(kHeading), "a.csv" + std::string(kFaultless),
        "b.csv" + std::string(kNotMarked) + "именованный канал, а не файл таблицы",
        "c.csv" + std::string(kNotMarked) + "символическая ссылка, не открыта (--follow-links открывает такие)",
        "d.csv" + std::string(kNotMarked) + "символическая ссылка, не открыта (--follow-links открывает такие)",
        "f\\xFF.csv" + std::string(kFaultless)}},
      {{"--follow-links"},
       {std::string(kHeading), "a.csv" + std::string(kFaultless),
        "b.csv" + std::string(kNotMarked) + "именованный канал, а не файл таблицы", "c.csv" + std::string(kFaultless),
        "d.csv" + std::string(kNotMarked) +
            "символическая ссылка никуда не ведёт: ссылки замыкаются в круг или их слишком много подряд",
        "f\\xFF.csv" + std::string(kFaultless)}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"check", "--class", "--separator", ","};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(folder.path);
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 2) << run.err;  // some entries could not be marked
    EXPECT_EQ(Lines(run.out), c.rows) << run.out;
    EXPECT_NE(run.err.find("/e: папка; вложенные папки не проверяются"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("/.hidden.csv: скрытый файл, не проверяется"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("/b.csv: не проверено: именованный канал"), std::string::npos) << run.err;
  }
}

// A named pipe given as the one table to mark: read as far as its writer goes, and with no
// writer found empty at once, never waited on. (Should the tool wait, the test itself writes
// to the pipe after a while to let it go, and fails.)
TEST(ClassFolder, NamedPipeWithoutWriterIsNotWaitedOn) {
  const Folder folder("pipe");
  const std::string pipe = folder / "table.csv";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check", pipe}, std::vector<std::string>{"check", "--class", pipe}}) {
    std::atomic<bool> done = false, released = false;
    std::thread watchdog([&] {
      for (int tick = 0; tick < 200 && !done; ++tick) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (done) return;
      released = true;
      const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    });
    const ToolRun run = RunTool(args);
    done = true;
    watchdog.join();
    EXPECT_FALSE(released) << "the tool waited for a writer: " << args[1];
    EXPECT_EQ(run.status, 2) << run.err;
  }
}

// Students of the same name in two folders, and two files of one student's name: each its own
// row, named by its path.
TEST(ClassFolder, StudentsAreNamedByTheirPath) {
  const std::string table = ExampleCsv();
  const Folder a("a"), b("b");
  std::ofstream(a / "ivanov.csv") << table;
  std::ofstream(a / "ivanov.txt") << table;
  std::ofstream(b / "ivanov.csv") << table;
  const ToolRun one = RunTool({"check", "--class", "--separator", ",", a.path});
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(Lines(one.out), (std::vector<std::string>{std::string(kHeading), "ivanov.csv" + std::string(kFaultless),
                                                      "ivanov.txt" + std::string(kFaultless)}));
  const ToolRun both = RunTool({"check", "--class", "--separator", ",", a.path, b.path + "/"});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(Lines(both.out),
            (std::vector<std::string>{std::string(kHeading), a / "ivanov.csv" + std::string(kFaultless),
                                      a / "ivanov.txt" + std::string(kFaultless),
                                      b / "ivanov.csv" + std::string(kFaultless)}));
}

// File names that are not UTF-8, as a Windows zip leaves them (cp1251): each file is read from
// its own name and its row names it by its bytes, in a folder and named on the command line.
// "Иванов" and "Петров" are six bytes each, which a decoder that replaces each with U+FFFD would
// make one name; the third name holds the UTF-8 form of a lone surrogate, which a name must not
// be mistaken for either.
TEST(ClassFolder, NamesThatAreNotUtf8KeepTheirBytes) {
  const std::string table = ExampleCsv();
  std::string slipped = table;
  const std::size_t cell = slipped.find("-1,8860");
  ASSERT_NE(cell, std::string::npos);
  slipped.replace(cell, 7, "-1,8861");
  const std::string slippedRow = ";;;99;да;50;0;2;1;0;0;0;строка 4, столбец x2: ошибка округления;";

  const Folder folder("cp1251");
  const std::string ivanov = "\xC8\xE2\xE0\xED\xEE\xE2.csv", petrov = "\xCF\xE5\xF2\xF0\xEE\xE2.csv",
                    surrogate = "\xED\xB3\x88.csv";
  std::ofstream(folder / ivanov) << table;
  std::ofstream(folder / petrov) << slipped;
  std::ofstream(folder / surrogate) << slipped;

  const struct {
    std::vector<std::string> paths;
    std::vector<std::string> rows;
  } cases[] = {
      {{folder.path},
       {std::string(kHeading), "\\xC8\\xE2\\xE0\\xED\\xEE\\xE2.csv" + std::string(kFaultless),
        "\\xCF\\xE5\\xF2\\xF0\\xEE\\xE2.csv" + slippedRow, "\\xED\\xB3\\x88.csv" + slippedRow}},
      {{folder / petrov, folder / ivanov},
       {std::string(kHeading), folder.path + "/\\xCF\\xE5\\xF2\\xF0\\xEE\\xE2.csv" + slippedRow,
        folder.path + "/\\xC8\\xE2\\xE0\\xED\\xEE\\xE2.csv" + std::string(kFaultless)}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"check", "--class", "--separator", ","};
    args.insert(args.end(), c.paths.begin(), c.paths.end());
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(Lines(run.out), c.rows) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

// Runs the tool as the user "nobody" when the test runs as root, whose right to read any folder
// would otherwise hide the folder's own permissions.
ToolRun RunToolUnprivileged(const std::vector<std::string>& args) {
  if (geteuid() != 0) return RunTool(args);
  const std::string out = TempPath("unprivileged.out"), err = TempPath("unprivileged.err");
  std::vector<std::string> strings = {clitest::ToolUnderTest()};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(126);
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ToolRun run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = clitest::ReadWholeFile(out);
  run.err = clitest::ReadWholeFile(err);
  unlink(out.c_str());
  unlink(err.c_str());
  return run;
}

// A folder that cannot be read is an error, not an empty class that passes; so is a file in it
// that cannot be read.
TEST(ClassFolder, UnreadableFolderOrFileIsAnError) {
  const Folder parent("unreadable");
  fs::permissions(parent.path, fs::perms::all);  // let "nobody" in
  const std::string shut = parent / "shut";
  fs::create_directory(shut);
  std::ofstream(parent / "shut.csv") << ExampleCsv();
  fs::permissions(shut, fs::perms::none);
  fs::permissions(parent / "shut.csv", fs::perms::none);

  const ToolRun folder = RunToolUnprivileged({"check", "--class", "--separator", ",", shut});
  EXPECT_EQ(folder.status, 2) << folder.err;
  EXPECT_EQ(Lines(folder.out), std::vector<std::string>{std::string(kHeading)});
  EXPECT_NE(folder.err.find("папка " + shut + " не читается: нет прав"), std::string::npos) << folder.err;

  const ToolRun file = RunToolUnprivileged({"check", "--class", "--separator", ",", parent / "shut.csv"});
  EXPECT_EQ(file.status, 2) << file.err;
  EXPECT_EQ(Lines(file.out),
            (std::vector<std::string>{std::string(kHeading),
                                      parent / "shut.csv" + std::string(kNotMarked) + "не читается: нет прав"}));
}

// Cells that come from the students' files (the file's name, its "Вариант" line) cannot make a
// spreadsheet run a formula or a terminal obey an escape sequence.
TEST(ClassFolder, GradebookCellsAreInert) {
  const std::string table = ExampleCsv();
  const Folder folder("inert");
  std::ofstream(folder / "=HYPERLINK(1).csv") << table;
  std::ofstream(folder / "@SUM(1).csv") << table;
  std::ofstream(folder / "-2+3.csv") << table;
  std::ofstream(folder / "x.csv") << "Вариант =cmd|x\n" << table;
  std::ofstream(folder / "y.csv") << "Вариант \x1b[2J-1\n" << table;
  const ToolRun run = RunTool({"check", "--class", "--separator", ",", folder.path});
  EXPECT_EQ(run.status, 2) << run.err;
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 6u) << run.out;
  EXPECT_EQ(rows[1], "'-2+3.csv" + std::string(kFaultless));
  EXPECT_EQ(rows[2], "'=HYPERLINK(1).csv" + std::string(kFaultless));
  EXPECT_EQ(rows[3], "'@SUM(1).csv" + std::string(kFaultless));
  EXPECT_TRUE(rows[4].starts_with("x.csv;;'=cmd|x;;;")) << rows[4];
  EXPECT_TRUE(rows[5].starts_with("y.csv;;\\x1B[2J-1;;;")) << rows[5];
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
}

// Submissions as students make them: a name line goes into the name column; the tool's own text
// output, saved by a student, marks as the key; a file that is not a table gets no score.
TEST(ClassFolder, NamesTextOutputAndUnmarkableFiles) {
  const Folder folder("forms");
  std::ofstream(folder / "a.csv") << "Ученик: Иванова Анна\n\n" << ExampleCsv();
  std::ofstream(folder / "b.txt") << RunTool({"--separator", ",", "--format", "text", "1,14", "-2,15", "-5,11", "-4,16",
                                              "-0,71", "0,81", "-0,02", "-0,17", "0,42", "-1,13", "7,05", "6,15"})
                                         .out;
  std::ofstream(folder / "c.jpg") << "\xFF\xD8\xFF\xE0 not a table at all";
  const ToolRun run = RunTool({"check", "--class", "--separator", ",", folder.path});
  EXPECT_EQ(run.status, 2) << run.err;
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 4u) << run.out;
  EXPECT_EQ(rows[1], "a.csv;Иванова Анна;;100;да;53;0;0;0;0;0;0;;");
  EXPECT_EQ(rows[2], "b.txt" + std::string(kFaultless));
  EXPECT_TRUE(rows[3].starts_with("c.jpg" + std::string(kNotMarked))) << rows[3];
  EXPECT_GT(rows[3].size(), ("c.jpg" + std::string(kNotMarked)).size()) << "the reason is given";
  EXPECT_NE(run.err.find("c.jpg: не проверено: "), std::string::npos) << run.err;

  // Alone, it is said not to be marked, with exit status 2.
  const ToolRun alone = RunTool({"check", "--separator", ",", folder / "c.jpg"});
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("c.jpg: не проверено: "), std::string::npos) << alone.err;
  EXPECT_EQ(alone.out, "");
}

}  // namespace
