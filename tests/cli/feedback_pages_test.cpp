// The names of the students' own pages (check --class --feedback): safe as file names, and one
// page per student when names repeat.
#include "cli/feedback_pages.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// `times` copies of `text` after `prefix`; built in place, since GCC 12 warns wrongly
// (-Wrestrict) on "x" + a string here.
std::string Repeat(const std::string& text, int times, const std::string& prefix = "") {
  std::string repeated = prefix;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

TEST(FeedbackPages, NamesAreSafeAsFileNames) {
  const struct {
    std::string name;
    std::string file;
  } cases[] = {
      {"Иванова Анна", "Иванова Анна"},
      {"../../etc/passwd", "_.._etc_passwd"},  // no way out of the folder
      {"a/b\\c", "a_b_c"},
      {"..", "ученик"},
      {".hidden", "hidden"},  // no hidden file
      {" . ", "ученик"},
      {"", "ученик"},
      {"Анна.", "Анна"},  // Windows drops a trailing dot
      {"что? <да>: \"нет\" | *", "что_ _да__ _нет_ _ _"},
      {"tab\there\x1b[2J", "tab_here_[2J"},
      {"bad\xff byte", "bad_ byte"},
      {Repeat("ж", 50, "x"), Repeat("ж", 49, "x")},  // 101 bytes: the last "ж" would split
      // At most 100 bytes, cut between characters: 50 "ж" are 100 bytes, the 51st does not fit.
      {Repeat("ж", 51), Repeat("ж", 50)},
  };
  for (const auto& c : cases) EXPECT_EQ(cli::SafeFileName(c.name), c.file) << c.name;
}

TEST(FeedbackPages, RepeatedNamesAreNumbered) {
  cli::FeedbackNames names;
  EXPECT_EQ(names.Next("Иванова Анна"), "Иванова Анна.html");
  EXPECT_EQ(names.Next("Петров Пётр"), "Петров Пётр.html");
  EXPECT_EQ(names.Next("Иванова Анна"), "Иванова Анна (2).html");
  EXPECT_EQ(names.Next("ИВАНОВА АННА"), "ИВАНОВА АННА (3).html");  // one file on a case-blind disk
  EXPECT_EQ(names.Next("a/b"), "a_b.html");
  EXPECT_EQ(names.Next("a\\b"), "a_b (2).html");
  EXPECT_EQ(names.Next(".."), "ученик.html");
  EXPECT_EQ(names.Next(""), "ученик (2).html");
}

}  // namespace
