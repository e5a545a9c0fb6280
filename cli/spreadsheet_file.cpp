/*
 * Turns the first sheet of an .ods or .xlsx file, given whole as bytes, into tab-separated text
 * that a reader of delimited text can take like a typed table. An Archive opens the bytes with
 * libzip. SpreadsheetAsText picks the format by which part the archive holds, then OdsGrid or
 * XlsxGrid parses the sheet's XML with pugixml into a Grid of cell texts, bounded through Put by
 * kMaxRows and kMaxColumns. Each grid row then becomes one line and each cell a field. Without
 * TRIVEKTA_HAVE_SPREADSHEETS only the ZIP test remains, and every spreadsheet is refused with a
 * message.
 */
#include "cli/spreadsheet_file.h"

#ifdef TRIVEKTA_HAVE_SPREADSHEETS
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <vector>
#endif

namespace cli {

// Built in both configurations: it only compares the first four bytes with the fixed prefix, and
// nothing else of the archive is checked.
bool IsZipArchive(std::string_view bytes) { return bytes.starts_with(std::string_view("PK\x03\x04", 4)); }

#ifndef TRIVEKTA_HAVE_SPREADSHEETS

// Always fails, leaving `text` untouched; the message asks for the table to be saved as CSV
// instead.
bool SpreadsheetAsText(std::string_view, std::optional<numtext::DecimalSeparator>, std::string&, std::string& error) {
  error = "файл .xlsx или .ods: эта сборка их не читает; сохраните таблицу как CSV";
  return false;
}

#else

namespace {

// A sheet's XML is a few hundred kilobytes at most; a part that unpacks to more is no table's.
constexpr zip_uint64_t kMaxPartBytes = zip_uint64_t{16} << 20;
// Rows and columns a table of nine equations needs, with room for the lines around it. Repeated
// empty rows and columns (an .ods sheet marks its million blank rows so) stop there.
constexpr std::size_t kMaxRows = 200;
constexpr std::size_t kMaxColumns = 64;

using Grid = std::vector<std::vector<std::string> >;

// zip_discard closes the archive without writing anything back, which suits an archive opened
// read-only.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

class Archive {
 public:
  explicit Archive(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // With a zero last argument libzip does not take the buffer over, so `bytes` must outlive the
    // Archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source != nullptr) {
      archive_.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
      // When opening fails, the source still belongs to the caller and is freed here; Open() then
      // reports false.
      if (!archive_) zip_source_free(source);
    }
    zip_error_fini(&error);
  }
  bool Open() const { return archive_ != nullptr; }
  bool Has(const char* name) const { return archive_ && zip_name_locate(archive_.get(), name, 0) >= 0; }

  // The part's bytes, or std::nullopt when it is missing, damaged or too large.
  std::optional<std::string> Part(const std::string& name) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size must be known and at most kMaxPartBytes before any memory is reserved, so a part
    // that claims a huge size costs nothing.
    if (zip_stat(archive_.get(), name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > kMaxPartBytes)
      return std::nullopt;
    zip_file_t* file = zip_fopen(archive_.get(), name.c_str(), 0);
    if (file == nullptr) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    // A short read counts as damage, just like a failed one.
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) return std::nullopt;
    return bytes;
  }

 private:
  std::unique_ptr<zip_t, ArchiveCloser> archive_;
};

bool ParseXml(const std::string& bytes, pugi::xml_document& document) {
  return document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
}

// All the text below a node, as a sheet shows it.
std::string TextOf(const pugi::xml_node& node) {
  std::string text;
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += child.value();
    } else if (std::string_view(child.name()) == "text:s") {  // ods: a run of spaces
      // text:c gives the length of the run, and it is at least one: text:c="3" gives three spaces,
      // and a missing or zero count gives one.
      text.append(static_cast<std::size_t>(std::max(1, child.attribute("text:c").as_int(1))), ' ');
    } else if (std::string_view(child.name()) == "text:tab") {
      text += ' ';
    } else if (std::string_view(child.name()) != "rPh") {  // xlsx: phonetic runs are not shown
      // Any other element, such as a span or a link, contributes the text it holds.
      text += TextOf(child);
    }
  }
  return text;
}

void Put(Grid& grid, std::size_t row, std::size_t column, std::string text) {
  // Empty texts are never stored, so rows and columns that hold only blanks never grow the grid;
  // rows may end up with different lengths.
  if (row >= kMaxRows || column >= kMaxColumns || text.empty()) return;
  if (grid.size() <= row) grid.resize(row + 1);
  if (grid[row].size() <= column) grid[row].resize(column + 1);
  grid[row][column] = std::move(text);
}

// ---- .ods ---------------------------------------------------------------------------------

bool OdsGrid(const Archive& archive, Grid& grid, std::string& error) {
  const std::optional<std::string> content = archive.Part("content.xml");
  pugi::xml_document document;
  if (!content || !ParseXml(*content, document)) {
    error = "файл .ods повреждён: нет читаемого content.xml";
    return false;
  }
  const pugi::xml_node sheet =
      document.child("office:document-content").child("office:body").child("office:spreadsheet").child("table:table");
  if (!sheet) {
    error = "в файле .ods нет листа";
    return false;
  }
  std::size_t row = 0;
  // Rows may sit in groups (table:table-row-group, table:table-header-rows); they are walked in order.
  auto walk = [&](const pugi::xml_node& parent, auto&& self) -> void {
    for (const pugi::xml_node& node : parent.children()) {
      const std::string_view name = node.name();
      if (name == "table:table-row-group" || name == "table:table-header-rows" || name == "table:table-rows") {
        // A generic lambda cannot name itself, so it is handed itself as `self` in order to
        // recurse into groups.
        self(node, self);
        continue;
      }
      if (name != "table:table-row") continue;
      const std::size_t repeated =
          std::min<std::size_t>(node.attribute("table:number-rows-repeated").as_uint(1), kMaxRows);
      for (std::size_t r = 0; r < repeated && row < kMaxRows; ++r, ++row) {
        std::size_t column = 0;
        for (const pugi::xml_node& cell : node.children()) {
          const std::string_view kind = cell.name();
          // Covered cells, hidden under a merged cell, still take up column positions, so the
          // cells to their right keep their columns.
          if (kind != "table:table-cell" && kind != "table:covered-table-cell") continue;
          const std::size_t columns =
              std::min<std::size_t>(cell.attribute("table:number-columns-repeated").as_uint(1), kMaxColumns);
          std::string text;
          for (const pugi::xml_node& paragraph : cell.children("text:p")) {
            // A cell's paragraphs are joined with single blanks, so a two-line cell becomes one
            // field.
            if (!text.empty()) text += ' ';
            text += TextOf(paragraph);
          }
          for (std::size_t c = 0; c < columns && column < kMaxColumns; ++c, ++column) Put(grid, row, column, text);
        }
      }
    }
  };
  walk(sheet, walk);
  return true;
}

// ---- .xlsx --------------------------------------------------------------------------------

// "C12" -> column 2, row 11.
bool CellReference(std::string_view reference, std::size_t& column, std::size_t& row) {
  std::size_t i = 0, c = 0, r = 0;
  for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && c <= kMaxColumns; ++i)
    c = c * 26 + static_cast<std::size_t>(reference[i] - 'A' + 1);
  const std::size_t letters = i;
  for (; i < reference.size() && reference[i] >= '0' && reference[i] <= '9' && r <= kMaxRows; ++i)
    r = r * 10 + static_cast<std::size_t>(reference[i] - '0');
  // A reference needs at least one letter, at least one digit and a row of at least one; otherwise
  // it is unreadable.
  if (letters == 0 || i == letters || c == 0 || r == 0) return false;
  column = c - 1;
  row = r - 1;
  return true;
}

// A number as Excel stores it ("0.22659999999999999"), as a person would write it ("0,2266").
std::string NumberText(const char* stored, std::optional<numtext::DecimalSeparator> separator) {
  char* end = nullptr;
  const double value = std::strtod(stored, &end);
  std::string text = stored;
  // The number is reformatted only when the whole text parses. With 15 significant digits,
  // "0.22659999999999999" becomes 0.226600000000000, which %g prints as "0.2266".
  if (end != stored && *end == '\0') {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    text = buffer;
  }
  if (separator && separator->Text() != ".")
    if (const std::size_t point = text.find('.'); point != std::string::npos) text.replace(point, 1, separator->Text());
  return text;
}

// The path in the archive of the workbook's first sheet.
std::optional<std::string> FirstSheetPath(const Archive& archive) {
  const std::optional<std::string> workbook = archive.Part("xl/workbook.xml");
  const std::optional<std::string> relations = archive.Part("xl/_rels/workbook.xml.rels");
  pugi::xml_document book, links;
  if (!workbook || !ParseXml(*workbook, book)) return std::nullopt;
  // Only the workbook's first <sheet> element is taken, and it is looked up by its r:id among the
  // relationships.
  const pugi::xml_node sheet = book.child("workbook").child("sheets").child("sheet");
  const std::string id = sheet.attribute("r:id").value();
  if (relations && ParseXml(*relations, links))
    for (const pugi::xml_node& link : links.child("Relationships").children("Relationship"))
      if (id == link.attribute("Id").value()) {
        std::string target = link.attribute("Target").value();
        // An absolute target is taken from the archive's root without its slash, and a relative
        // one from the xl folder.
        if (target.starts_with("/")) return target.substr(1);
        return "xl/" + target;
      }
  // When the relationships are missing or do not name the sheet, the usual first-sheet name is
  // tried before giving up.
  return archive.Has("xl/worksheets/sheet1.xml") ? std::optional<std::string>("xl/worksheets/sheet1.xml")
                                                 : std::nullopt;
}

bool XlsxGrid(const Archive& archive, std::optional<numtext::DecimalSeparator> separator, Grid& grid,
              std::string& error) {
  std::vector<std::string> shared;
  if (const std::optional<std::string> strings = archive.Part("xl/sharedStrings.xml")) {
    pugi::xml_document document;
    // A missing or unreadable shared-strings part only leaves `shared` empty; cells of type "s"
    // then come out empty.
    if (ParseXml(*strings, document))
      for (const pugi::xml_node& item : document.child("sst").children("si")) shared.push_back(TextOf(item));
  }
  const std::optional<std::string> path = FirstSheetPath(archive);
  const std::optional<std::string> sheetXml = path ? archive.Part(*path) : std::nullopt;
  pugi::xml_document document;
  if (!sheetXml || !ParseXml(*sheetXml, document)) {
    error = "файл .xlsx повреждён: нет читаемого первого листа";
    return false;
  }
  std::size_t nextRow = 0;
  for (const pugi::xml_node& rowNode : document.child("worksheet").child("sheetData").children("row")) {
    // The r attribute of a row is counted from one; a row without it follows the one before.
    std::size_t row = rowNode.attribute("r") ? rowNode.attribute("r").as_uint() - 1 : nextRow;
    nextRow = row + 1;
    std::size_t nextColumn = 0;
    for (const pugi::xml_node& cell : rowNode.children("c")) {
      std::size_t column = nextColumn, cellRow = row;
      if (const char* reference = cell.attribute("r").value();
          *reference != '\0' && !CellReference(reference, column, cellRow))
        continue;
      nextColumn = column + 1;
      const std::string_view type = cell.attribute("t").value();
      const char* value = cell.child("v").child_value();
      std::string text;
      if (type == "s") {
        const std::size_t index = static_cast<std::size_t>(std::strtoul(value, nullptr, 10));
        if (index < shared.size()) text = shared[index];
      } else if (type == "inlineStr") {
        text = TextOf(cell.child("is"));
      } else if (type == "str" || type == "e") {
        text = value;
      } else if (type == "b") {
        // A boolean shows as TRUE or FALSE, as the sheet displays it; any value other than "1"
        // counts as false.
        text = std::string_view(value) == "1" ? "TRUE" : "FALSE";
      } else if (*value != '\0') {
        // Untyped cells hold numbers, which take the requested separator; an empty value stays
        // empty and is not stored.
        text = NumberText(value, separator);
      }
      Put(grid, row, column, std::move(text));
    }
  }
  return true;
}

// A cell as a tab-separated field: line breaks and tabs as blanks, quoted when it holds a quote.
void AppendField(const std::string& cell, std::string& text) {
  std::string field = cell;
  for (char& c : field)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  if (field.find('"') == std::string::npos) {
    text += field;
    return;
  }
  text += '"';
  for (const char c : field) {
    // Each quote is doubled inside the surrounding quotes: say "hi" becomes "say ""hi""".
    if (c == '"') text += '"';
    text += c;
  }
  text += '"';
}

}  // namespace

bool SpreadsheetAsText(std::string_view bytes, std::optional<numtext::DecimalSeparator> separator, std::string& text,
                       std::string& error) {
  const Archive archive(bytes);
  if (!archive.Open()) {
    error = "архив ZIP повреждён; это не файл .xlsx или .ods";
    return false;
  }
  Grid grid;
  // content.xml is looked for first, so an archive that holds both it and xl/workbook.xml is read
  // as .ods.
  if (archive.Has("content.xml")) {
    if (!OdsGrid(archive, grid, error)) return false;
  } else if (archive.Has("xl/workbook.xml")) {
    if (!XlsxGrid(archive, separator, grid, error)) return false;
  } else {
    error = "архив ZIP, но не файл .xlsx или .ods";
    return false;
  }
  // Every line ends with a tab, so that the reader takes tabs as the delimiter even where most
  // lines hold a single cell.
  text.clear();
  // Each grid row gives one line even when it holds no stored cell; such a line is just "\n".
  for (const std::vector<std::string>& row : grid) {
    for (const std::string& cell : row) {
      AppendField(cell, text);
      text += '\t';
    }
    text += '\n';
  }
  return true;
}

#endif

}  // namespace cli
