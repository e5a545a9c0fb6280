// Reading a class list as spreadsheets and learning platforms save it, and matching the files
// handed in to its students.
#include "teach/roster.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using teach::ReadRoster;
using teach::Roster;

// "name|identifier|variant" for each student, then "line: problem" for each problem.
std::vector<std::string> Summary(const Roster& roster) {
  std::vector<std::string> lines;
  for (const teach::RosterStudent& s : roster.students)
    lines.push_back(std::to_string(s.line) + " " + s.name + "|" + s.identifier + "|" + s.variant);
  for (const teach::RosterProblem& p : roster.problems) lines.push_back(p.Text());
  return lines;
}

// The same list in the forms it comes in: each must read as the same students.
TEST(Roster, ReadsTheFormsAListComesIn) {
  const std::vector<std::string> students = {"2 Иванова Анна|ivanova@school.ru|2026-1",
                                             "3 Петров Пётр|petrov@school.ru|2026-2"};
  const std::vector<std::string> withoutHeading = {"1 Иванова Анна|ivanova@school.ru|2026-1",
                                                   "2 Петров Пётр|petrov@school.ru|2026-2"};
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> expected;
  } cases[] = {
      {"semicolons, a heading, a byte-order mark, CRLF",
       "\xEF\xBB\xBF"
       "ФИО;e-mail;вариант\r\nИванова Анна;ivanova@school.ru;2026-1\r\nПетров Пётр;petrov@school.ru;2026-2\r\n",
       students},
      {"commas, no heading", "Иванова Анна,ivanova@school.ru,2026-1\nПетров Пётр,petrov@school.ru,2026-2",
       withoutHeading},
      {"tabs, blanks around the cells",
       "Ученик\tПочта\tВариант\n  Иванова Анна \t ivanova@school.ru\t2026-1\nПетров Пётр\tpetrov@school.ru\t 2026-2 \n",
       students},
      // "Иванова Анна" and "Пётр" in Windows-1251, as a Russian Excel saves CSV.
      {"Windows-1251",
       "\xD4\xC8\xCE;\xCF\xEE\xF7\xF2\xE0;\xC2\xE0\xF0\xE8\xE0\xED\xF2\n"
       "\xC8\xE2\xE0\xED\xEE\xE2\xE0 \xC0\xED\xED\xE0;ivanova@school.ru;2026-1\n"
       "\xCF\xE5\xF2\xF0\xEE\xE2 \xCF\xB8\xF2\xF0;petrov@school.ru;2026-2\n",
       students},
      {"quoted cells, a comma inside quotes, a blank line, extra cells ignored",
       "\"Иванова Анна\",\"ivanova@school.ru\",2026-1,10А\n\n\"Петров Пётр\",petrov@school.ru,\"2026-2\"\n",
       {"1 Иванова Анна|ivanova@school.ru|2026-1", "3 Петров Пётр|petrov@school.ru|2026-2"}},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<Roster> roster = ReadRoster(c.bytes, error);
    ASSERT_TRUE(roster) << c.what << ": " << error;
    EXPECT_EQ(Summary(*roster), c.expected) << c.what;
  }
}

// A wrong line is reported with its number and left out; the rest is used. A list with no
// student at all is an error.
TEST(Roster, WrongLinesAreReportedByNumber) {
  std::string error;
  const std::optional<Roster> roster = ReadRoster(
      "Имя;Почта;Вариант\n"
      "Иванова Анна;ivanova@school.ru;2026-1\n"
      "Петров Пётр;;2026-2\n"
      ";sidorov@school.ru;2026-3\n"
      "Кузнецов Иван;kuznetsov@school.ru;2026\n"
      "Анна Иванова;IVANOVA@school.ru;2026-4\n"
      "\"Смирнова Ольга;smirnova@school.ru;2026-5\n"
      "Орлова Вера;orlova@school.ru;\n",
      error);
  ASSERT_TRUE(roster) << error;
  // Each problem begins with its line's number; the variant's says what is wrong with the code.
  const std::vector<std::string> expected = {
      "2 Иванова Анна|ivanova@school.ru|2026-1",
      "8 Орлова Вера|orlova@school.ru|",  // no variant: the file's own tells
      "строка 3: нет идентификатора (например, адреса электронной почты)",
      "строка 4: нет имени ученика",
      "строка 5: вариант «2026»: ",
      "строка 6: идентификатор IVANOVA@school.ru уже есть в строке 2",
      "строка 7: кавычка не закрыта",
  };
  const std::vector<std::string> got = Summary(*roster);
  ASSERT_EQ(got.size(), expected.size()) << ::testing::PrintToString(got);
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(got[i] == expected[i] ||
                (expected[i].ends_with(": ") && got[i].starts_with(expected[i]) && got[i].size() > expected[i].size()))
        << got[i];

  for (const std::string bytes : {"", "\n\n", "ФИО;e-mail;вариант\n", "Иванова Анна;;2026-1\n"}) {
    EXPECT_FALSE(ReadRoster(bytes, error)) << bytes;
    EXPECT_NE(error.find("в списке класса нет"), std::string::npos) << error;
  }
}

TEST(Roster, MatchKeyFoldsWhatPeopleWriteDifferently) {
  const struct {
    const char* text;
    const char* key;
  } cases[] = {
      {" Семёнов__Пётр ", "семенов петр"},
      {"ИВАНОВА  АННА", "иванова анна"},
      {"Ivanova.Anna", "ivanova.anna"},
      {"ЁЛКИНА", "елкина"},
      {"Ѓ", "ѓ"},
      {"Петрова-Водкина", "петрова-водкина"},
  };
  for (const auto& c : cases) EXPECT_EQ(teach::MatchKey(c.text), c.key) << c.text;
}

// Which student a file is: by its name (the identifier, its part before "@", the student's
// name) or by its name line; none when nothing fits or several students would.
TEST(Roster, FilesAreMatchedByIdentifierOrName) {
  std::string error;
  const std::optional<Roster> roster = ReadRoster(
      "Иванова Анна;anna.ivanova@school.ru;2026-1\n"
      "Семёнов Пётр;psemenov;2026-2\n"
      "Орлов Олег;orlov@school.ru;2026-3\n"
      "Орлов Олег;orlov2@school.ru;2026-4\n"
      "Кузнецов Иван;ivan@school.ru;2026-5\n"
      "Кузнецова Анна;ivan@gym.ru;2026-6\n",
      error);
  ASSERT_TRUE(roster) << error;
  const struct {
    const char* file;
    std::optional<std::size_t> student;
  } cases[] = {
      {"anna.ivanova.csv", 0},            // the identifier's part before "@"
      {"anna.ivanova@school.ru.csv", 0},  // the identifier whole
      {"ANNA.IVANOVA.xlsx", 0},           // any case
      {"psemenov", 1},                    // no extension
      {"Семенов_Пётр.csv", 1},            // the name, "_" for a blank, "е" for "ё"
      {"семёнов петр.txt", 1},
      {"Орлов Олег.csv", std::nullopt},  // two students of that name
      {"orlov2.csv", 3},                 // but their addresses differ
      {"ivan.csv", std::nullopt},        // "ivan@" of two students
      {"ivan@gym.ru.csv", 5},
      {"stranger.csv", std::nullopt},
      {".csv", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(roster->MatchFileName(c.file), c.student) << c.file;
  EXPECT_EQ(roster->MatchName("иванова  анна"), 0u);
  EXPECT_EQ(roster->MatchName("Орлов Олег"), std::nullopt);
  EXPECT_EQ(roster->MatchName(""), std::nullopt);
}

}  // namespace
