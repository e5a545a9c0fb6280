// Tables handed in as a spreadsheet's own file: an .xlsx and an .ods holding the program's table
// read to the same marks as its CSV, a damaged archive says so.
#include <unistd.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cli/spreadsheet_file.h"
#include "entry/entry.h"
#include "report/report.h"
#include "solver/system_run.h"
#include "teach/table_check.h"

namespace {

using numtext::kComma;

// An archive of the named parts, as its bytes.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& parts) {
  // The archive is written to a temporary file named with the process id, read back as bytes and
  // then removed, so callers get only the bytes and no file is left behind.
  const std::string path = ::testing::TempDir() + "trivekta_sheet_" + std::to_string(getpid()) + ".zip";
  int error = 0;
  // ZIP_TRUNCATE drops anything already at that path, so the archive holds only the given parts.
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  if (archive == nullptr) return {};
  for (const auto& [name, text] : parts) {
    // With freep 0, libzip neither copies nor frees the buffer and reads it at zip_close, so each
    // text must stay alive until the close below; `parts` is held by the caller for the whole
    // call.
    zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
    EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
  }
  // The file on disk is complete only after zip_close, so it must not be read before this line.
  EXPECT_EQ(zip_close(archive), 0);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return bytes;
}

// Only '<' and '&' are replaced, which is enough for element text; no escaped text is put in an
// attribute. For example, "a<b&c" becomes "a&lt;b&amp;c".
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '<' ? "&lt;" : c == '&' ? "&amp;" : std::string(1, c);
  return out;
}

// The table's grid (heading row and column included) and the answer lines below it.
std::vector<std::vector<std::string>> Grid(const solver::SystemRun& run) {
  std::vector<std::vector<std::string>> grid;
  for (int r = 0; r < run.Rows(); ++r) {
    auto& row = grid.emplace_back();
    // The grid is indexed [row][column], while Cell takes the column first.
    for (int c = 0; c < run.Columns(); ++c) row.push_back(run.Cell(c, r));
  }
  grid.push_back({});  // an empty line between the table and the answer
  // Each answer line becomes a one-cell row under the blank row.
  for (const std::string& line : run.AnswerLines()) grid.push_back({line});
  return grid;
}

// An Excel workbook: texts as shared strings, numbers as numbers ("1.14", stored with a point and
// sometimes with all their binary digits), one cell as an inline string.
std::string Xlsx(const std::vector<std::vector<std::string>>& grid) {
  // `strings` counts the entries in `shared`, so each t="s" cell's value is the index of its own
  // text.
  std::string shared, sheet;
  int strings = 0;
  for (std::size_t r = 0; r < grid.size(); ++r) {
    sheet += "<row r=\"" + std::to_string(r + 1) + "\">";
    for (std::size_t c = 0; c < grid[r].size(); ++c) {
      const std::string& text = grid[r][c];
      // Empty cells are left out, as spreadsheets store them, so a row's references can skip
      // letters.
      if (text.empty()) continue;
      // The letter 'A' + c names only single-letter columns, so c must stay below 26.
      const std::string reference = std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1);
      // A text made only of digits, '-' and ',' counts as a number, apart from a lone "-". For
      // example, "-0,5291" is stored as -0.5291, and "A1" goes to the strings.
      const bool number = text.find_first_not_of("-0123456789,") == std::string::npos && text != "-";
      if (number) {
        std::string stored = text;
        if (const std::size_t comma = stored.find(','); comma != std::string::npos) stored[comma] = '.';
        // Only the exact text "1,14" takes this form. The reader must turn the long binary value
        // back into a number that marks the same as the CSV's 1,14.
        if (stored == "1.14") stored = "1.1399999999999999";  // as Excel writes some doubles
        sheet += "<c r=\"" + reference + "\"><v>" + stored + "</v></c>";
      } else if (r == 0 && c == 1) {
        // A non-number in the heading row's second cell (row 0, column 1) is the one inline
        // string, so both ways of storing text are read.
        sheet += "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + Escaped(text) + "</t></is></c>";
      } else {
        shared += "<si><t>" + Escaped(text) + "</t></si>";
        sheet += "<c r=\"" + reference + "\" t=\"s\"><v>" + std::to_string(strings++) + "</v></c>";
      }
    }
    sheet += "</row>";
  }
  // The workbook's sheet points through rId1 to worksheets/sheet1.xml, and the strings sit in
  // their own part.
  return Zip(
      {{"[Content_Types].xml", "<Types/>"},
       {"xl/workbook.xml",
        "<workbook xmlns:r=\"r\"><sheets><sheet name=\"Лист1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
       {"xl/_rels/workbook.xml.rels",
        "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
       {"xl/sharedStrings.xml", "<sst>" + shared + "</sst>"},
       {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + sheet + "</sheetData></worksheet>"}});
}

// A LibreOffice sheet: each cell's shown text in text:p, empty cells run together as repeated
// ones, and the sheet's endless empty rows after the table.
std::string Ods(const std::vector<std::vector<std::string>>& grid) {
  std::string rows;
  for (const auto& row : grid) {
    rows += "<table:table-row>";
    std::size_t empty = 0;
    // `empty` counts a run of blank cells. flush writes that run as a single cell with a repeat
    // count and then resets it.
    auto flush = [&] {
      if (empty > 0) rows += "<table:table-cell table:number-columns-repeated=\"" + std::to_string(empty) + "\"/>";
      empty = 0;
    };
    for (const std::string& text : row) {
      if (text.empty()) {
        ++empty;
        continue;
      }
      flush();
      rows +=
          "<table:table-cell office:value-type=\"string\"><text:p>" + Escaped(text) + "</text:p></table:table-cell>";
    }
    // 1000 more blank columns are added to the pending run, so trailing blanks merge with it. For
    // example, a row ending in two blanks ends with one cell repeated 1002 times.
    empty += 1000;
    flush();
    rows += "</table:table-row>";
  }
  // 1048000 empty rows of 1024 cells each follow the table, written once with repeat counts. The
  // verdicts must still equal the CSV's.
  rows +=
      "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell "
      "table:number-columns-repeated=\"1024\"/></table:table-row>";
  return Zip(
      {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
       {"content.xml", "<office:document-content><office:body><office:spreadsheet><table:table table:name=\"Лист1\">" +
                           rows + "</table:table></office:spreadsheet></office:body></office:document-content>"}});
}

// Cell verdicts come first and answer verdicts after them, so two markings can be compared as one
// vector.
std::vector<teach::Verdict> Verdicts(const teach::Marking& marking) {
  std::vector<teach::Verdict> verdicts;
  for (const teach::CellMark& mark : marking.marks) verdicts.push_back(mark.verdict);
  for (const teach::AnswerMark& answer : marking.answers) verdicts.push_back(answer.verdict);
  return verdicts;
}

TEST(SpreadsheetFile, XlsxAndOdsReadAsTheirCsv) {
  solver::SystemRun run = solver::RunSystem(entry::kExampleSystem, kComma);
  std::vector<std::vector<std::string>> grid = Grid(run);
  // Row 5, column 2 is the cell that Find(2, 5) below expects to be marked wrong.
  grid[5][2] = "9,0000";  // a slip, so that the marks are not all alike
  grid[6][3] = "";
  std::string csv;
  for (const auto& row : grid) {
    // The same grid is joined with ';' into the CSV whose marking both spreadsheet forms must
    // match.
    for (std::size_t c = 0; c < row.size(); ++c) csv += (c > 0 ? ";" : "") + row[c];
    csv += "\n";
  }
  teach::VariantSystems variants;
  const teach::TableCheck twin = teach::CheckTable(csv, {}, "", kComma, variants);
  ASSERT_TRUE(twin.marking) << twin.error;
  // SCOPED_TRACE makes each failure name the form that failed, xlsx or ods.
  for (const auto& [kind, bytes] : {std::pair<std::string, std::string>{"xlsx", Xlsx(grid)}, {"ods", Ods(grid)}}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(cli::IsZipArchive(bytes));
    std::string text, error;
    ASSERT_TRUE(cli::SpreadsheetAsText(bytes, kComma, text, error)) << error;
    const teach::TableCheck check = teach::CheckTable(text, {}, "", kComma, variants);
    ASSERT_TRUE(check.marking) << check.error << "\n" << text;
    EXPECT_EQ(Verdicts(*check.marking), Verdicts(*twin.marking)) << text;
    EXPECT_EQ(check.marking->Find(2, 5)->verdict, teach::Verdict::kWrong);
  }
}

TEST(SpreadsheetFile, ArchivesThatAreNoSheetSaySo) {
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"cut short", Xlsx({{"x1"}}).substr(0, 40), "повреждён"},
      {"another archive", Zip({{"readme.txt", "hello"}}), "не файл .xlsx или .ods"},
      {"no sheet XML", Zip({{"xl/workbook.xml", "<workbook/>"}}), "нет читаемого первого листа"},
      {"content not XML", Zip({{"content.xml", "<office:document-content"}}), "повреждён"},
  };
  for (const auto& c : cases) {
    std::string text, error;
    EXPECT_FALSE(cli::SpreadsheetAsText(c.bytes, kComma, text, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
