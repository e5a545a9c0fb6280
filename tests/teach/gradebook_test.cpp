// The gradebook's cells as a spreadsheet would take them: texts that it would run as a formula
// are made plain text, numbers stay numbers, bytes that would not print are shown, not written.
#include <gtest/gtest.h>

#include "report/gradebook_report.h"

namespace {

TEST(Gradebook, CellsThatASpreadsheetWouldRunArePlainText) {
  const struct {
    std::string_view text;
    std::string_view cell;
  } cases[] = {
      {"=HYPERLINK(\"http://x\";\"y\")", "'=HYPERLINK(\"http://x\";\"y\")"},
      {"+1+2", "'+1+2"},
      {"-1+2", "'-1+2"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"-cmd", "'-cmd"},
      {"-", "'-"},
      {"-,5", "'-,5"},
      {"1-", "1-"},
      // A tab or CR at the start would let the next character start a formula; shown instead.
      {"\t=1", "\\x09=1"},
      {"\r=1", "\\x0D=1"},
      {"a\x1b[2Jb", "a\\x1B[2Jb"},
      {"ivanov\xff.csv", "ivanov\\xFF.csv"},
      {"Иванов", "Иванов"},
      // Numbers, negative ones included, stay numbers.
      {"100", "100"},
      {"-3", "-3"},
      {"-0,5", "-0,5"},
      {"-12.25", "-12.25"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(report::GradebookCell(c.text), c.cell) << c.text;
}

}  // namespace
