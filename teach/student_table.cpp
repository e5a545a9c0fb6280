#include "teach/student_table.h"

#include <algorithm>
#include <array>
#include <vector>

namespace teach {

namespace {

// The cell delimiters a table may come with, in order of preference: the program's own, a
// spreadsheet's paste, LibreOffice's default CSV.
constexpr char kDelimiters[] = {';', '\t', ','};

struct Field {
  std::string text;
  int column = 0;  // of its first character
};

struct Record {
  int line = 0;
  std::vector<Field> fields;
  int endColumn = 0;  // just after the line's last character
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool SplitRecord(std::string_view line, int lineNumber, char delimiter, Record& record, ReadError& error) {
  record.line = lineNumber;
  // Columns are counted by a cursor that only moves forward, so a long line costs its length once.
  std::size_t counted = 0;
  int column = 1;
  auto columnAt = [&](std::size_t pos) {
    for (; counted < pos && counted < line.size(); ++counted)
      if ((static_cast<unsigned char>(line[counted]) & 0xC0) != 0x80) ++column;
    return column;
  };
  std::size_t pos = 0;
  while (true) {
    Field field;
    field.column = columnAt(pos);
    const std::size_t start = pos;
    // A quoted field may have blanks before its opening quote.
    std::size_t quote = pos;
    while (quote < line.size() && line[quote] == ' ' && delimiter != ' ') ++quote;
    if (quote < line.size() && line[quote] == '"') {
      pos = quote + 1;
      bool closed = false;
      while (pos < line.size()) {
        if (line[pos] == '"') {
          if (pos + 1 < line.size() && line[pos + 1] == '"') {
            field.text += '"';
            pos += 2;
            continue;
          }
          closed = true;
          ++pos;
          break;
        }
        field.text += line[pos++];
      }
      if (!closed) {
        error = {lineNumber, columnAt(quote), "a quoted cell has no closing quote"};
        return false;
      }
      while (pos < line.size() && line[pos] == ' ') ++pos;
      if (pos < line.size() && line[pos] != delimiter) {
        error = {lineNumber, columnAt(pos), "text after a quoted cell's closing quote"};
        return false;
      }
      field.text = std::string(Trimmed(field.text));
    } else {
      const std::size_t end = line.find(delimiter, start);
      pos = end == std::string_view::npos ? line.size() : end;
      const std::string_view raw = line.substr(start, pos - start);
      const std::size_t lead = raw.find_first_not_of(" \t");
      if (lead != std::string_view::npos && lead > 0) field.column = columnAt(start + lead);
      field.text = std::string(Trimmed(raw));
    }
    record.fields.push_back(std::move(field));
    if (pos >= line.size()) {
      record.endColumn = columnAt(line.size());
      return true;
    }
    ++pos;  // the delimiter
  }
}

// The delimiter that at least half the lines hold outside quotes, the earlier in kDelimiters
// first: a table with ";" between cells and "," in its numbers is a ";" table, and "," is taken
// only when neither ";" nor a tab separates the cells.
char ChooseDelimiter(std::string_view input) {
  std::array<int, std::size(kDelimiters)> lines{};
  std::array<bool, std::size(kDelimiters)> onLine{};
  int nonEmpty = 0;
  bool quoted = false;
  bool text = false;
  auto endLine = [&] {
    for (std::size_t d = 0; d < lines.size(); ++d) lines[d] += onLine[d];
    nonEmpty += text;
    onLine = {};
    quoted = text = false;
  };
  for (const char c : input) {
    if (c == '\n') {
      endLine();
      continue;
    }
    text = text || (c != ' ' && c != '\r');
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    for (std::size_t d = 0; d < lines.size(); ++d) onLine[d] = onLine[d] || c == kDelimiters[d];
  }
  endLine();
  for (std::size_t d = 0; d + 1 < lines.size(); ++d)
    if (2 * lines[d] >= nonEmpty && lines[d] > 0) return kDelimiters[d];
  return kDelimiters[std::size(kDelimiters) - 1];
}

// A number as people also write it, in the form the entry reads: the minus sign "−" (U+2212) as
// "-", and no blanks between a sign and its digits ("- 3,2026").
std::string NormalisedNumber(std::string text) {
  if (text.starts_with("\xE2\x88\x92")) text.replace(0, 3, "-");
  if (text.starts_with("-") || text.starts_with("+")) {
    const std::size_t digits = text.find_first_not_of(" \t", 1);
    if (digits != std::string::npos && digits > 1) text.erase(1, digits - 1);
  }
  return text;
}

// "Вариант 2026-4", "Вариант: 2026-4", "Variant 2026-4": the code, or std::nullopt for another line.
std::optional<std::string> VariantLine(const Record& record) {
  if (record.fields.empty()) return std::nullopt;
  std::string_view text = record.fields.front().text;
  for (const std::string_view word : {std::string_view("Вариант"), std::string_view("Variant")}) {
    if (!text.starts_with(word)) continue;
    text.remove_prefix(word.size());
    if (text.starts_with(":")) text.remove_prefix(1);
    return std::string(Trimmed(text));
  }
  return std::nullopt;
}

// "x1= …" to "x9= …": the number after "=" is the answer line's.
bool IsAnswerLine(const Record& record) {
  if (record.fields.size() != 1) return false;
  const std::string_view text = record.fields.front().text;
  return text.size() >= 3 && text[0] == 'x' && text[1] >= '1' && text[1] <= '9' && text[2] == '=';
}

// "A", "A1" … "A8", "B": the labels in column 0.
bool IsBlockLabel(std::string_view text) {
  return text == "A" || text == "B" || (text.size() == 2 && text[0] == 'A' && text[1] >= '1' && text[1] <= '8');
}

// Letters outside a block label (row 1 begins with "A").
bool HasHeadingText(const Record& record) {
  for (const Field& field : record.fields) {
    if (IsBlockLabel(field.text)) continue;
    for (const char c : field.text)
      if (((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && c != 'e' && c != 'E') return true;
  }
  return false;
}

// A line with no text in any cell (";;;;;;;" as spreadsheets write an empty row, too).
bool IsEmpty(const Record& record) {
  return std::all_of(record.fields.begin(), record.fields.end(), [](const Field& f) { return f.text.empty(); });
}

// The rows below the heading row that a table of n equations has: 7, 12, 18, … 63.
int TableRows(int n) { return solver::SchemeLayout{n}.Rows() - 1; }

std::string RowCountsText() {
  std::string text;
  for (int n = solver::kMinEquations; n <= solver::kMaxEquations; ++n) {
    if (n > solver::kMinEquations) text += n == solver::kMaxEquations ? " or " : ", ";
    text += std::to_string(TableRows(n));
  }
  return text;
}

// The n that the heading row names by its last "xn", if any.
std::optional<int> EquationsOfHeadingRow(const Record& record) {
  std::optional<int> n;
  for (const Field& field : record.fields)
    if (field.text.size() == 2 && field.text[0] == 'x' && field.text[1] >= '1' && field.text[1] <= '9')
      n = std::max(n.value_or(0), field.text[1] - '0');
  if (n && *n < solver::kMinEquations) return std::nullopt;
  return n;
}

// The n whose block "B" starts at the record that holds the label "B" in its first cell.
std::optional<int> EquationsOfLabels(const std::vector<Record>& records, bool headingRow) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].fields.front().text != "B") continue;
    const int row = static_cast<int>(i) + (headingRow ? 0 : 1);
    for (int n = solver::kMinEquations; n <= solver::kMaxEquations; ++n)
      if (solver::SchemeLayout{n}.BlockStart(n) == row) return n;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<numtext::DecimalSeparator> DecimalSeparatorOf(const StudentTable& table) {
  bool comma = false, point = false;
  auto look = [&](const std::string& text) {
    comma = comma || text.find(',') != std::string::npos;
    point = point || text.find('.') != std::string::npos;
  };
  for (int r = 1; r < table.layout.Rows(); ++r)
    for (int c = 1; c < table.layout.Columns(); ++c) look(table.Cell(c, r));
  for (const std::string& answer : table.answers) look(answer);
  if (comma == point) return std::nullopt;
  return comma ? numtext::kComma : numtext::kPoint;
}

std::string ReadError::Text() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

std::optional<StudentTable> ReadStudentTable(std::string_view input, ReadError& error, std::optional<int> equations) {
  if (input.starts_with("\xEF\xBB\xBF")) input.remove_prefix(3);
  const char delimiter = ChooseDelimiter(input);
  std::vector<Record> records;
  int lineNumber = 0;
  for (std::size_t pos = 0; pos < input.size();) {
    std::size_t end = input.find('\n', pos);
    if (end == std::string_view::npos) end = input.size();
    std::string_view line = input.substr(pos, end - pos);
    if (line.ends_with('\r')) line.remove_suffix(1);
    pos = end + 1;
    Record record;
    if (!SplitRecord(line, ++lineNumber, delimiter, record, error)) return std::nullopt;
    // Spreadsheets keep empty cells after the table's last column: they are no cells of it.
    while (record.fields.size() > 1 && record.fields.back().text.empty()) record.fields.pop_back();
    records.push_back(std::move(record));
  }
  // A variant line may stand anywhere; it is no row of the table.
  std::string variant;
  std::erase_if(records, [&variant](const Record& record) {
    const std::optional<std::string> code = VariantLine(record);
    if (code && variant.empty()) variant = *code;
    return code.has_value();
  });
  // What may follow the table: the answer lines, whose numbers are kept, and empty lines; an
  // empty line is taken for a blank row of the table while the table needs it.
  std::vector<std::pair<std::string, std::pair<int, int>>> answerLines(solver::kMaxEquations);
  std::vector<Record> emptyAfter;  // nearest the table last
  while (!records.empty() && (IsAnswerLine(records.back()) || IsEmpty(records.back()))) {
    if (IsAnswerLine(records.back())) {
      const Field& field = records.back().fields.front();
      const std::size_t i = static_cast<std::size_t>(field.text[1] - '1');
      answerLines[i] = {NormalisedNumber(std::string(Trimmed(std::string_view(field.text).substr(3)))),
                        {records.back().line, field.column}};
      // Empty lines after an answer line are no rows of the table.
      emptyAfter.clear();
    } else {
      emptyAfter.push_back(std::move(records.back()));
    }
    records.pop_back();
  }
  // The heading row holds "x1" …, the only letters in a table of numbers but the exponent's E;
  // the heading column holds the block labels. Telling them by content, not by count, keeps a
  // lost row or column from shifting every cell.
  // Told only now: a lone answer line ("x2= 1") reads like a heading row, but it has just been
  // taken off as an answer line.
  const bool headingRow = !records.empty() && HasHeadingText(records.front());
  const int written = static_cast<int>(records.size()) - (headingRow ? 1 : 0);
  // The table's size: as given, else as its headings or labels say, else by its rows.
  std::optional<int> n = equations;
  if (!n && headingRow) n = EquationsOfHeadingRow(records.front());
  if (!n) n = EquationsOfLabels(records, headingRow);
  if (!n)
    for (int k = solver::kMinEquations; k <= solver::kMaxEquations && !n; ++k)
      if (TableRows(k) >= written && TableRows(k) <= written + static_cast<int>(emptyAfter.size())) n = k;
  const std::string below = headingRow ? " below its heading row" : "";
  if (!n) {
    const int line = records.empty() ? 1 : records.back().line + 1;
    // Empty lines after the table count as its rows here, as blank rows of a table would.
    error = {line, 1,
             "the table has " + std::to_string(written + static_cast<int>(emptyAfter.size())) + " rows" + below +
                 ", where " + RowCountsText() + " are needed (2 to 9 equations)"};
    return std::nullopt;
  }
  const solver::SchemeLayout layout{*n};
  while (static_cast<int>(records.size()) - (headingRow ? 1 : 0) < TableRows(*n) && !emptyAfter.empty()) {
    records.push_back(std::move(emptyAfter.back()));
    emptyAfter.pop_back();
  }
  const int rows = static_cast<int>(records.size()) - (headingRow ? 1 : 0);
  if (rows != TableRows(*n)) {
    const int line = records.empty() ? 1 : records.back().line + 1;
    error = {line, 1,
             "the table has " + std::to_string(rows) + " rows" + below + ", where " + std::to_string(TableRows(*n)) +
                 " are needed (" + std::to_string(*n) + " equations)"};
    return std::nullopt;
  }
  bool headingColumn = false;
  for (const Record& record : records)
    headingColumn = headingColumn || IsBlockLabel(record.fields.front().text);
  std::size_t width = 0;
  for (const Record& record : records) width = std::max(width, record.fields.size());
  const std::size_t columns = static_cast<std::size_t>(layout.Columns());
  headingColumn = headingColumn || width == columns;
  const std::size_t allowed = headingColumn ? columns : columns - 1;
  for (const Record& record : records) {
    if (record.fields.size() > allowed) {
      const Field& extra = record.fields[allowed];
      error = {record.line, extra.column,
               "more than " + std::to_string(allowed) + " cells in a row" +
                   (headingColumn ? "" : " (the table has no heading column)")};
      return std::nullopt;
    }
  }

  StudentTable table;
  table.layout = layout;
  table.cells.resize(static_cast<std::size_t>(layout.Cells()));
  table.origin.resize(static_cast<std::size_t>(layout.Cells()));
  for (int i = 0; i < *n; ++i) {
    table.answers.push_back(std::move(answerLines[static_cast<std::size_t>(i)].first));
    table.answerOrigin.push_back(answerLines[static_cast<std::size_t>(i)].second);
  }
  table.variant = std::move(variant);
  table.headingRow = headingRow;
  table.headingColumn = headingColumn;
  const int firstRow = table.headingRow ? 0 : 1;
  const int firstColumn = table.headingColumn ? 0 : 1;
  for (int i = 0; i < static_cast<int>(records.size()); ++i) {
    const Record& record = records[static_cast<std::size_t>(i)];
    const int row = firstRow + i;
    for (int c = firstColumn; c < layout.Columns(); ++c) {
      const std::size_t f = static_cast<std::size_t>(c - firstColumn);
      const std::size_t index = table.Index(c, row);
      if (f < record.fields.size()) {
        table.cells[index] = NormalisedNumber(record.fields[f].text);
        table.origin[index] = {record.line, record.fields[f].column};
      } else {
        table.origin[index] = {record.line, record.endColumn};
      }
    }
  }
  return table;
}

}  // namespace teach
