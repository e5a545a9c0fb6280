// `check --class` with a class list (--roster) and the students' own pages (--feedback): each
// file marked against its student's variant, those who handed nothing still listed, files of
// nobody on the list still marked, the gradebook ready for a spreadsheet and a learning platform,
// and a page that shows where the class went wrong.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/run_tool.h"

namespace {

using clitest::Lines;
using clitest::RunTool;
using clitest::ToolRun;
using clitest::WorksheetTables;

namespace fs = std::filesystem;

// A folder removed with everything in it, whatever the test left.
struct Folder {
  explicit Folder(const std::string& name)
      : path(::testing::TempDir() + "trivekta_roster_" + std::to_string(getpid()) + "_" + name) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

mode_t Umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kRosterHeading =
    "ученик;идентификатор;файл;имя;вариант;баллы;ответ верен;верно;верно по своим числам;"
    "верно, но не из ваших чисел;ошибка округления;неверно;не число;не заполнено;первая ошибка;"
    "не проверено, потому что;примечание";

// A class as it comes: files named by address, by name or anyhow, one saying whose it is by its
// name line, one with a wrong "Вариант" line, one that is no table, one of nobody on the list,
// two students who handed nothing (one of them with a name and an address that a spreadsheet
// would run) and a list line without an address.
TEST(ClassRoster, EveryStudentAndEveryFileIsListed) {
  const std::vector<std::string> tables = WorksheetTables(3);
  ASSERT_EQ(tables.size(), 3u);
  const Folder folder("class"), work("work");
  std::ofstream(folder / "anna.ivanova.csv") << tables[0];
  std::ofstream(folder / "work7.csv") << "Ученик: Петров Пётр\n" << tables[1];
  std::ofstream(folder / "SIDOROV@school.ru.txt") << "Вариант 2026-9\n" << tables[2];
  std::ofstream(folder / "kuznetsov.csv") << "hello\n";
  std::ofstream(folder / "stranger.csv") << tables[0];
  std::ofstream(folder / "Иванова Анна.txt") << tables[0];  // a second work of hers
  const std::string roster = work / "roster.csv";
  std::ofstream(roster) << kBom
                        << "ФИО;e-mail;вариант\n"
                           "Иванова Анна;anna.ivanova@school.ru;2026-1\n"
                           "Петров Пётр;petrov@school.ru;2026-2\n"
                           "Сидоров Олег;sidorov@school.ru;2026-3\n"
                           "Кузнецов Иван;kuznetsov@school.ru;2026-4\n"
                           "Смирнова Ольга;smirnova@school.ru;2026-5\n"
                           "\"@Злой Ученик\";=1+1@x.ru;2026-6\n"
                           "Без Адреса;;2026-1\n";
  const std::string pages = work / "pages";

  const ToolRun run =
      RunTool({"check", "--class", "--separator", ",", "--roster", roster, "--feedback", pages, folder.path});
  EXPECT_EQ(run.status, 2) << run.err;  // kuznetsov.csv could not be marked
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 9u) << run.out;
  EXPECT_EQ(rows[0], std::string(kBom) + std::string(kRosterHeading));
  // The list's order: each student's files (in the order of their names) against the student's
  // variant from the list, or "не сдано" with no score (not 0); then the files of nobody.
  EXPECT_EQ(rows[1], "Иванова Анна;anna.ivanova@school.ru;anna.ivanova.csv;;2026-1;100;да;65;0;0;0;0;0;0;;;");
  EXPECT_EQ(rows[2],
            "Иванова Анна;anna.ivanova@school.ru;Иванова Анна.txt;;2026-1;100;да;65;0;0;0;0;0;0;;;"
            "ещё одна работа этого ученика");
  // Matched by its name line alone.
  EXPECT_EQ(rows[3], "Петров Пётр;petrov@school.ru;work7.csv;Петров Пётр;2026-2;100;да;65;0;0;0;0;0;0;;;");
  EXPECT_EQ(rows[4],
            "Сидоров Олег;sidorov@school.ru;SIDOROV@school.ru.txt;;2026-3;100;да;65;0;0;0;0;0;0;;;"
            "в файле вариант 2026-9, проверено по варианту из списка 2026-3");
  EXPECT_TRUE(rows[5].starts_with("Кузнецов Иван;kuznetsov@school.ru;kuznetsov.csv;;2026-4;;;;;;;;;;;строка файла"))
      << rows[5];
  EXPECT_EQ(rows[6], "Смирнова Ольга;smirnova@school.ru;;;2026-5;;;;;;;;;;;;не сдано");
  EXPECT_EQ(rows[7], "'@Злой Ученик;'=1+1@x.ru;;;2026-6;;;;;;;;;;;;не сдано");
  // Nobody on the list: marked all the same, on its own given rows.
  EXPECT_EQ(rows[8], ";;stranger.csv;;;100;да;53;0;0;0;0;0;0;;;нет в списке класса");
  EXPECT_NE(run.err.find("roster.csv: строка 8: нет идентификатора (например, адреса электронной почты); строка "
                         "пропущена"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("kuznetsov.csv: не проверено: "), std::string::npos) << run.err;

  // A page for each file that was marked, named after its student (the file's own name for one
  // of nobody), with the mode of the umask; none for the file that is no table.
  const std::set<std::string> expected = {"Иванова Анна.html", "Иванова Анна (2).html", "Петров Пётр.html",
                                          "Сидоров Олег.html", "stranger.html"};
  EXPECT_EQ(FilesIn(pages), expected);
  EXPECT_EQ(fs::status(pages).permissions(), static_cast<fs::perms>(0777 & ~Umask()));
  for (const std::string& name : expected) {
    EXPECT_EQ(fs::status(pages + "/" + name).permissions(), static_cast<fs::perms>(0666 & ~Umask())) << name;
    const std::string page = clitest::ReadWholeFile(pages + "/" + name);
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << name;
    EXPECT_NE(page.find("<h2>Проверка таблицы</h2>"), std::string::npos) << name;
  }

  // The page of the gradebook links each student to the page, and runs again into the same
  // folder without numbering the pages anew.
  const ToolRun html = RunTool({"check", "--class", "--separator", ",", "--format", "html", "--roster", roster,
                                "--feedback", pages, folder.path});
  EXPECT_EQ(html.status, 2) << html.err;
  EXPECT_EQ(FilesIn(pages), expected);
  EXPECT_NE(html.out.find("<td><a href=\"" + pages +
                          "/%D0%98%D0%B2%D0%B0%D0%BD%D0%BE%D0%B2%D0%B0%20%D0%90%D0%BD%D0%BD%D0%B0.html\">"
                          "Иванова Анна</a></td>"),
            std::string::npos)
      << html.out;
  // One of nobody is linked by its file's name.
  EXPECT_NE(html.out.find("<td></td><td><a href=\"" + pages + "/stranger.html\">stranger.csv</a></td>"),
            std::string::npos)
      << html.out;
  EXPECT_NE(html.out.find("<td>Смирнова Ольга</td><td></td><td>2026-5</td>"), std::string::npos) << html.out;
  // The page's rows in the same order as the CSV's.
  std::vector<std::size_t> places;
  for (const std::string key : {">anna.ivanova.csv<", ">Иванова Анна.txt<", ">work7.csv<", ">SIDOROV@school.ru.txt<",
                                ">kuznetsov.csv<", ">Смирнова Ольга<", ">&#39;@Злой Ученик<", ">stranger.csv<"})
    places.push_back(html.out.find(key));
  EXPECT_TRUE(std::is_sorted(places.begin(), places.end()) && places.back() != std::string::npos) << html.out;
}

// A student of the list who handed nothing is work not done (1), unless a file could not be marked
// (2) or the gradebook or a page could not be written (3).
TEST(ClassRoster, StudentWhoHandedNothingIsWorkNotDone) {
  const std::vector<std::string> tables = WorksheetTables(2);
  const Folder folder("handed"), empty("handed_empty"), broken("handed_broken"), work("handed_work");
  std::ofstream(folder / "anna.csv") << tables[0];
  std::ofstream(folder / "petrov.csv") << tables[1];
  std::ofstream(broken / "anna.csv") << tables[0];
  std::ofstream(broken / "petrov.csv") << "hello\n";
  const std::string both = work / "both.csv", three = work / "three.csv";
  std::ofstream(both) << "Иванова Анна;anna@school.ru;2026-1\nПетров Пётр;petrov@school.ru;2026-2\n";
  std::ofstream(three) << "Иванова Анна;anna@school.ru;2026-1\nПетров Пётр;petrov@school.ru;2026-2\n"
                          "Смирнова Ольга;smirnova@school.ru;2026-3\n";
  const struct {
    std::vector<std::string> args;
    const char* output;
    int status;
  } cases[] = {
      {{"--roster", both, folder.path}, nullptr, 0},
      {{"--roster", three, folder.path}, nullptr, 1},
      {{"--roster", three, "--format", "html", folder.path}, nullptr, 1},
      {{"--roster", both, empty.path}, nullptr, 1},
      {{"--roster", three, broken.path}, nullptr, 2},
      {{"--roster", three, folder.path}, "/dev/full", 3},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"check", "--class", "--separator", ","};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = RunTool(args, {}, {}, c.output);
    std::string line;
    for (const std::string& arg : c.args) line += arg + " ";
    EXPECT_EQ(run.status, c.status) << line << (c.output ? c.output : "") << "\n" << run.err;
  }
}

// A list that cannot be used stops the run before any gradebook; so does a wrong command line.
TEST(ClassRoster, ListOrFolderThatCannotBeUsed) {
  const Folder folder("unusable");
  std::ofstream(folder / "a.csv") << "hello\n";
  std::ofstream(folder / "bad.csv") << "ФИО;e-mail;вариант\nИванова Анна;;2026-1\n";
  std::ofstream(folder / "empty.csv") << "\n\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"--class", "--roster", folder / "missing.csv", folder / "a.csv"},
       2,
       "missing.csv: список класса не прочитан: не читается: нет такого файла или папки"},
      {{"--class", "--roster", folder / "bad.csv", folder / "a.csv"},
       2,
       "bad.csv: список класса не прочитан: в списке класса нет ни одной верной строки ученика (первая ошибка: "
       "строка 2: нет идентификатора"},
      {{"--class", "--roster", folder / "empty.csv", folder / "a.csv"},
       2,
       "empty.csv: список класса не прочитан: в списке класса нет ни одного ученика"},
      {{"--class", "--roster", folder.path, folder / "a.csv"}, 2, "список класса не прочитан: папка"},
      {{"--class", "--roster=", folder / "a.csv"}, 2, "--roster: нужно имя файла"},
      {{"--roster", folder / "bad.csv", folder / "a.csv"}, 2, "--roster — для папок класса (--class)"},
      {{"--feedback", folder.path, folder / "a.csv"}, 2, "--feedback — для папок класса (--class)"},
      {{"--class", "--feedback", folder / "a.csv", folder / "a.csv"}, 3, "a.csv: это не папка"},
      {{"--class", "--feedback", folder / "no/such", folder / "a.csv"}, 3, "папка не создана: нет такого файла"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"check"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, c.status) << c.message << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.message;
  }
}

// A small class planted with slips in cells that nothing else depends on (S of rows 4 and 5):
// the page's table of the class shows the share of students wrong in each cell, and only there.
TEST(ClassRoster, GradebookPageShowsWhereTheClassWentWrong) {
  const std::string table = WorksheetTables(1).at(0);
  // Cell S (column 6) of `row`, as the line row + 1 of the table (after its heading row) has it.
  const auto slip = [](std::string text, std::initializer_list<int> rows) {
    std::vector<std::string> lines = Lines(text);
    for (const int row : rows) {
      std::string& line = lines.at(static_cast<std::size_t>(row));
      std::size_t start = 0;
      for (int c = 0; c < 6; ++c) start = line.find(';', start) + 1;
      line.replace(start, line.find(';', start) - start, "123,4");
    }
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    return joined;
  };
  const Folder folder("heat");
  std::ofstream(folder / "a.csv") << table;
  std::ofstream(folder / "b.csv") << table;
  std::ofstream(folder / "c.csv") << slip(table, {4});
  std::ofstream(folder / "d.csv") << slip(table, {4, 5});
  const ToolRun run = RunTool({"check", "--class", "--separator", ",", "--format", "html", folder.path});
  EXPECT_EQ(run.status, 1) << run.err;

  // Every cell of the class's table: its words, how many were wrong of how many, its shade and
  // its text.
  static const std::regex cell(R"rx(<td class="(heat\d)" title="([^"]*): ошибка у (\d+) из (\d+)">([^<]*)</td>)rx");
  std::vector<std::string> wrong;
  int cells = 0;
  for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), cell); it != std::sregex_iterator(); ++it) {
    ++cells;
    EXPECT_EQ((*it)[4], "4") << it->str();
    if ((*it)[3] != "0")
      wrong.push_back((*it)[2].str() + " " + (*it)[1].str() + " " + (*it)[5].str());
    else
      EXPECT_EQ((*it)[1].str() + " " + (*it)[5].str(), "heat0 0\u00A0%") << it->str();
  }
  EXPECT_EQ(cells, 53) << "every cell that marking marks (without a variant, not the given rows 1 to 3)";
  EXPECT_EQ(wrong,
            (std::vector<std::string>{"строка 4, столбец S heat3 50\u00A0%", "строка 5, столбец S heat2 25\u00A0%"}));
  EXPECT_NE(run.out.find("<li>неверно — у 2 из 4 учеников (50\u00A0%), ячеек: 3</li>"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("<li>строка 4, столбец S — ошибка у 2 из 4 (50\u00A0%)</li>"), std::string::npos) << run.out;
  // Its look is a style sheet: a page's content security policy may refuse style attributes.
  EXPECT_EQ(run.out.find("style="), std::string::npos);
  EXPECT_NE(run.out.find("@page { size: A4"), std::string::npos);
}

// A right number that the student's own numbers do not give (from_key: copied from the key or a
// neighbour?) earns its cell, so it is not where the class went wrong: the slip before it is shaded,
// and the copied cells are listed apart. Two of four students write 4,7636 for 4,6636 in row 4,
// column x2 and copy the key after it (six cells from_key each).
TEST(ClassRoster, GradebookPageListsCopiedNumbersApart) {
  const std::string table = WorksheetTables(1).at(0);
  std::vector<std::string> lines = Lines(table);
  const std::size_t at = lines.at(4).find(";4,6636;");
  ASSERT_NE(at, std::string::npos) << table;
  lines[4].replace(at, 8, ";4,7636;");
  std::string copied;
  for (const std::string& line : lines) copied += line + "\n";
  const Folder folder("copied");
  std::ofstream(folder / "a.csv") << table;
  std::ofstream(folder / "b.csv") << table;
  std::ofstream(folder / "c.csv") << copied;
  std::ofstream(folder / "d.csv") << copied;
  const ToolRun run = RunTool({"check", "--class", "--separator", ",", "--format", "html", folder.path});
  EXPECT_EQ(run.status, 1) << run.err;

  static const std::regex cell(R"rx(<td class="(heat\d)" title="([^"]*): ошибка у (\d+) из (\d+)">([^<]*)</td>)rx");
  std::vector<std::string> shaded;
  for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), cell); it != std::sregex_iterator(); ++it)
    if ((*it)[1] != "heat0") shaded.push_back((*it)[2].str() + " " + (*it)[5].str());
  EXPECT_EQ(shaded, std::vector<std::string>{"строка 4, столбец x2 50\u00A0%"});
  const std::size_t kinds = run.out.find("<h3>Виды ошибок");
  const std::size_t apart = run.out.find("<h3>Верно, но не из своих чисел: списано с ключа или у соседа?</h3>");
  ASSERT_NE(kinds, std::string::npos);
  ASSERT_NE(apart, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("<li>верно, но не из ваших чисел"), std::string::npos) << "not a kind of slip";
  EXPECT_NE(run.out.find("<li>неверно — у 2 из 4 учеников (50\u00A0%), ячеек: 2</li>", kinds), std::string::npos);
  const std::string after = run.out.substr(apart);
  EXPECT_NE(after.find("У 2 из 4 учеников (50\u00A0%), ячеек: 12."), std::string::npos) << after;
  EXPECT_NE(after.find("<li>строка 5, столбец x2 — у 2 из 4 (50\u00A0%)</li>"), std::string::npos) << after;
}

// The class list kept in the folder of the students' files is not marked as one of them.
TEST(ClassRoster, ListInTheClassFolderIsNotMarked) {
  const Folder folder("beside");
  std::ofstream(folder / "anna.csv") << WorksheetTables(1).at(0);
  std::ofstream(folder / "roster.csv") << "Иванова Анна;anna@school.ru;2026-1\n";
  const ToolRun run = RunTool({"check", "--class", "--separator", ",", "--roster", folder / "roster.csv", folder.path});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = Lines(run.out);
  ASSERT_EQ(rows.size(), 2u) << run.out;
  EXPECT_EQ(rows[1], "Иванова Анна;anna@school.ru;anna.csv;;2026-1;100;да;65;0;0;0;0;0;0;;;");
  EXPECT_NE(run.err.find("roster.csv: список класса (--roster), не проверяется"), std::string::npos) << run.err;
}

// Students' names are no file names: the pages stay in their folder, hidden files and clashes
// are not made.
TEST(ClassRoster, FeedbackPagesHaveSafeNames) {
  const std::string table = WorksheetTables(1).at(0);
  const Folder folder("names"), work("names_out");
  for (const std::string name : {"p1", "p2", "p3", "p4", "p5"}) std::ofstream(folder / (name + ".csv")) << table;
  const std::string roster = work / "roster.csv";
  std::ofstream(roster) << "../../etc/passwd;p1;2026-1\n"
                           "a/b;p2;2026-1\n"
                           "..;p3;2026-1\n"
                           "Иванова Анна;p4;2026-1\n"
                           "Иванова Анна;p5;2026-1\n";
  const std::string pages = work / "pages";
  const ToolRun run = RunTool({"check", "--class", "--roster", roster, "--feedback", pages, folder.path});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FilesIn(pages), (std::set<std::string>{"_.._etc_passwd.html", "a_b.html", "ученик.html",
                                                   "Иванова Анна.html", "Иванова Анна (2).html"}));
  EXPECT_EQ(FilesIn(work.path), (std::set<std::string>{"roster.csv", "pages"}));
}

}  // namespace
