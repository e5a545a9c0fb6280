#include "teach/student_table.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/text.h"
#include "base/utf8.h"

namespace teach {

namespace {

// The cell delimiters a table may come with, in order of preference: the program's own, a
// spreadsheet's paste, LibreOffice's default CSV. Blanks (the text output) are told apart from
// "," by what the lines hold (BlankSeparated).
constexpr char kDelimiters[] = {';', '\t', ','};
constexpr char kBlank = ' ';

struct Field {
  std::string text;
  int column = 0;  // of its first character
};

struct Record {
  int line = 0;
  std::vector<Field> fields;
  int endColumn = 0;  // just after the line's last character
};

// ---- The text's encoding -------------------------------------------------------------------

bool IsUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = base::Utf8SequenceLength(text, pos);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

// Windows-1251 from 0x80 to 0xBF (0x98 is undefined there: 0); 0xC0 to 0xFF are А … я.
constexpr char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

}  // namespace

std::string DecodedText(std::string_view input, std::vector<std::string>& notes) {
  if (input.starts_with("\xEF\xBB\xBF")) input.remove_prefix(3);
  if (IsUtf8(input)) return std::string(input);
  std::string out;
  out.reserve(input.size() * 2);
  for (const char c : input) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else if (byte >= 0xC0) {
      base::AppendUtf8(static_cast<char16_t>(0x0410 + (byte - 0xC0)), out);
    } else if (const char16_t code = kCp1251High[byte - 0x80]; code != 0) {
      base::AppendUtf8(code, out);
    } else {
      return std::string(input);
    }
  }
  notes.push_back("Файл записан в кодировке Windows-1251 и прочитан в ней.");
  return out;
}

namespace {

// ---- Lines into cells ----------------------------------------------------------------------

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
        error = {lineNumber, columnAt(quote), "у клетки в кавычках нет закрывающей кавычки"};
        return false;
      }
      while (pos < line.size() && line[pos] == ' ') ++pos;
      if (pos < line.size() && line[pos] != delimiter) {
        error = {lineNumber, columnAt(pos), "текст после закрывающей кавычки клетки"};
        return false;
      }
      field.text = std::string(base::TrimmedBlanks(field.text));
    } else {
      const std::size_t end = line.find(delimiter, start);
      pos = end == std::string_view::npos ? line.size() : end;
      const std::string_view raw = line.substr(start, pos - start);
      const std::size_t lead = raw.find_first_not_of(" \t");
      if (lead != std::string_view::npos && lead > 0) field.column = columnAt(start + lead);
      field.text = std::string(base::TrimmedBlanks(raw));
    }
    record.fields.push_back(std::move(field));
    if (pos >= line.size()) {
      record.endColumn = columnAt(line.size());
      return true;
    }
    ++pos;  // the delimiter
  }
}

bool IsSign(std::string_view text) { return text == "-" || text == "+" || text == "\xE2\x88\x92"; }

// The words of a line lined up with blanks, each with its column; a lone sign joins the number
// after it ("- 3,2026"). No quoting: the text output has none.
void SplitBlankRecord(std::string_view line, int lineNumber, Record& record) {
  record.line = lineNumber;
  int column = 1;
  bool joinNext = false;
  for (std::size_t pos = 0; pos < line.size();) {
    const char c = line[pos];
    if (c == ' ' || c == '\t') {
      ++pos;
      ++column;
      continue;
    }
    Field field;
    field.column = column;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') {
      if ((static_cast<unsigned char>(line[pos]) & 0xC0) != 0x80) ++column;
      field.text += line[pos++];
    }
    if (joinNext) {
      record.fields.back().text += field.text;
    } else {
      record.fields.push_back(std::move(field));
    }
    joinNext = IsSign(record.fields.back().text);
  }
  record.endColumn = column;
  if (record.fields.empty()) record.fields.push_back({"", 1});
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A line of numbers side by side with blanks between them ("1,14 -2,15"): cut at "," it gives a
// cell with a digit, blanks and then a number. Names ("Иванова Анна"), answer lines ("x1 = 0,2")
// and "Вариант 2026-4" have no digit before their blanks or no number after them.
bool BlankSeparatedLine(std::string_view line) {
  std::size_t from = 0;
  while (from <= line.size()) {
    std::size_t to = line.find(',', from);
    if (to == std::string_view::npos) to = line.size();
    const std::string_view cell = base::TrimmedBlanks(line.substr(from, to - from));
    for (std::size_t i = 1; i + 1 < cell.size(); ++i) {
      if (cell[i] != ' ' && cell[i] != '\t') continue;
      if (!IsDigit(cell[i - 1])) continue;
      std::size_t next = cell.find_first_not_of(" \t", i);
      if (next == std::string_view::npos) break;
      if (cell[next] == '-' || cell[next] == '+') ++next;
      if (next < cell.size() && IsDigit(cell[next])) return true;
    }
    from = to + 1;
  }
  return false;
}

// The delimiter that at least half the lines hold outside quotes, the earlier in kDelimiters
// first: a table with ";" between cells and "," in its numbers is a ";" table. Without ";" or
// tabs, "," separates cells unless the lines show numbers separated by blanks (the text output,
// whose "," is the decimal separator), or no line holds a "," at all.
char ChooseDelimiter(std::string_view input) {
  std::array<int, std::size(kDelimiters)> lines{};
  std::array<bool, std::size(kDelimiters)> onLine{};
  int nonEmpty = 0;
  int blankSeparated = 0;
  bool quoted = false;
  bool text = false;
  std::size_t lineStart = 0;
  auto endLine = [&](std::size_t end) {
    for (std::size_t d = 0; d < lines.size(); ++d) lines[d] += onLine[d];
    nonEmpty += text;
    blankSeparated += text && BlankSeparatedLine(input.substr(lineStart, end - lineStart));
    onLine = {};
    quoted = text = false;
    lineStart = end + 1;
  };
  for (std::size_t i = 0; i < input.size(); ++i) {
    const char c = input[i];
    if (c == '\n') {
      endLine(i);
      continue;
    }
    text = text || (c != ' ' && c != '\r');
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    for (std::size_t d = 0; d < lines.size(); ++d) onLine[d] = onLine[d] || c == kDelimiters[d];
  }
  endLine(input.size());
  for (std::size_t d = 0; d + 1 < lines.size(); ++d)
    if (2 * lines[d] >= nonEmpty && lines[d] > 0) return kDelimiters[d];
  if (blankSeparated > 0 || lines.back() == 0) return kBlank;
  return kDelimiters[std::size(kDelimiters) - 1];
}

bool SplitLines(std::string_view input, char delimiter, std::vector<Record>& records, ReadError& error) {
  int lineNumber = 0;
  for (std::size_t pos = 0; pos < input.size();) {
    std::size_t end = input.find('\n', pos);
    if (end == std::string_view::npos) end = input.size();
    std::string_view line = input.substr(pos, end - pos);
    if (line.ends_with('\r')) line.remove_suffix(1);
    pos = end + 1;
    Record record;
    if (delimiter == kBlank)
      SplitBlankRecord(line, ++lineNumber, record);
    else if (!SplitRecord(line, ++lineNumber, delimiter, record, error))
      return false;
    // Spreadsheets keep empty cells after the table's last column: they are no cells of it.
    while (record.fields.size() > 1 && record.fields.back().text.empty()) record.fields.pop_back();
    records.push_back(std::move(record));
  }
  return true;
}

// ---- Lines that are not rows of the table ---------------------------------------------------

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

// The line's texts joined by one blank: "x1=" and "0,2" in two cells read as "x1= 0,2".
std::string LineText(const Record& record) {
  std::string text;
  for (const Field& field : record.fields) {
    if (field.text.empty()) continue;
    if (!text.empty()) text += ' ';
    text += field.text;
  }
  return text;
}

// Takes `word` (in any of the given spellings) off the front of `text`.
bool TakeWord(std::string_view& text, std::initializer_list<std::string_view> spellings) {
  for (const std::string_view word : spellings) {
    if (!text.starts_with(word)) continue;
    text.remove_prefix(word.size());
    return true;
  }
  return false;
}

// "Вариант 2026-4", "вариант: 2026-4", "Вариант № 2026-4", "Variant 2026-4": the code, or
// std::nullopt for another line.
std::optional<std::string> VariantLine(const Record& record) {
  const std::string line = LineText(record);
  std::string_view text = line;
  if (!TakeWord(text, {"Вариант", "вариант", "ВАРИАНТ", "Variant", "variant"})) return std::nullopt;
  if (!text.empty() && text.front() != ' ' && text.front() != ':' && !IsDigit(text.front()) &&
      !text.starts_with("\xE2\x84\x96"))
    return std::nullopt;  // "Вариантов", a word of its own
  text = base::TrimmedBlanks(text);
  if (text.starts_with(":")) text = base::TrimmedBlanks(text.substr(1));
  if (text.starts_with("\xE2\x84\x96")) text = base::TrimmedBlanks(text.substr(3));  // "№"
  return std::string(text);
}

bool IsCapital(std::string_view word) {
  const unsigned char c = static_cast<unsigned char>(word.front());
  if (c >= 'A' && c <= 'Z') return true;
  // А … Я (U+0410 … U+042F) and Ё (U+0401).
  return word.size() >= 2 &&
         ((c == 0xD0 && static_cast<unsigned char>(word[1]) >= 0x90 && static_cast<unsigned char>(word[1]) <= 0xAF) ||
          (c == 0xD0 && static_cast<unsigned char>(word[1]) == 0x81));
}

// A word of letters (Latin or Cyrillic), hyphens and points, at least two letters long.
bool IsNameWord(std::string_view word) {
  int letters = 0;
  for (std::size_t i = 0; i < word.size();) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      ++letters;
      ++i;
    } else if ((c == 0xD0 || c == 0xD1) && i + 1 < word.size()) {
      ++letters;
      i += 2;
    } else if (c == '-' || c == '.') {
      ++i;
    } else {
      return false;
    }
  }
  return letters >= 2;
}

// "Ученик: Иванова Анна", "Имя: …", …, or "Иванова Анна" (two to four capitalised words of
// letters): the name, or std::nullopt for another line.
std::optional<std::string> NameLine(const Record& record) {
  const std::string line = LineText(record);
  std::string_view text = line;
  if (TakeWord(text, {"Ученик", "ученик", "Ученица", "ученица", "Имя", "имя", "ФИО", "Фамилия", "фамилия", "Student",
                      "Name"})) {
    text = base::TrimmedBlanks(text);
    if (!text.starts_with(":")) return std::nullopt;
    return std::string(base::TrimmedBlanks(text.substr(1)));
  }
  int words = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    const std::string_view word = text.substr(pos, end - pos);
    if (!IsNameWord(word) || !IsCapital(word)) return std::nullopt;
    ++words;
    pos = end + 1;
  }
  if (words < 2 || words > 4) return std::nullopt;
  return line;
}

// "x1= …" to "x9= …", also "X1=", "x1 = …", with "ОТВЕТ:" before it: the unknown's index
// (1 … 9) and the number after "=".
std::optional<std::pair<int, std::string>> AnswerLine(const Record& record) {
  const std::string line = LineText(record);
  std::string_view text = line;
  if (TakeWord(text, {"ОТВЕТ", "Ответ", "ответ"})) {
    text = base::TrimmedBlanks(text);
    if (text.starts_with(":")) text = base::TrimmedBlanks(text.substr(1));
  }
  if (text.size() < 3 || (text[0] != 'x' && text[0] != 'X') || text[1] < '1' || text[1] > '9') return std::nullopt;
  const int index = text[1] - '0';
  text = base::TrimmedBlanks(text.substr(2));
  if (!text.starts_with("=")) return std::nullopt;
  return std::make_pair(index, NormalisedNumber(std::string(base::TrimmedBlanks(text.substr(1)))));
}

// A line with no text in any cell (";;;;;;;" as spreadsheets write an empty row, too).
bool IsEmpty(const Record& record) {
  return std::all_of(record.fields.begin(), record.fields.end(), [](const Field& f) { return f.text.empty(); });
}

// ---- Headings and shape --------------------------------------------------------------------

// "A", "A1" … "A8", "B": the labels in column 0.
bool IsBlockLabel(std::string_view text) {
  return text == "A" || text == "B" || (text.size() == 2 && text[0] == 'A' && text[1] >= '1' && text[1] <= '8');
}

// The column that a heading names, for a table of up to nine equations: "x1" … "x9" as 1 … 9,
// and the four after them counted back from the end (kFree, kE, kS, kResidual), or 0 for none.
enum HeadingName { kNoName = 0, kFree = 100, kE, kS, kResidual };

int HeadingNamed(std::string_view text) {
  if (text.size() == 2 && (text[0] == 'x' || text[0] == 'X') && text[1] >= '1' && text[1] <= '9') return text[1] - '0';
  if (text == "E" || text == "\xD0\x95") return kE;  // Latin or Cyrillic
  if (text == "S") return kS;
  std::string_view rest = text;
  if (TakeWord(rest, {"своб", "Своб", "СВОБ"}) || text == "b") return kFree;
  if (TakeWord(rest, {"невязк", "Невязк", "НЕВЯЗК"})) return kResidual;
  return kNoName;
}

// The heading row's fields as columns of a table of n equations, when every text of it names one
// and none twice: -1 for a field with no text (the heading column's place, or a column left out).
std::optional<std::vector<int>> NamedColumns(const Record& heading, int n) {
  const solver::SchemeLayout layout{n};
  std::vector<int> columns;
  std::vector<bool> seen(static_cast<std::size_t>(layout.Columns()));
  bool anyUnknown = false;
  for (const Field& field : heading.fields) {
    if (field.text.empty()) {
      columns.push_back(-1);
      continue;
    }
    const int name = HeadingNamed(field.text);
    int column = name == kFree       ? layout.FreeColumn()
                 : name == kE        ? layout.ControlColumn()
                 : name == kS        ? layout.SumColumn()
                 : name == kResidual ? layout.ResidualColumn()
                                     : name;
    if (name == kNoName || column > n + 4 || (name < kFree && name > n) || seen[static_cast<std::size_t>(column)]) {
      anyUnknown = true;
      break;
    }
    seen[static_cast<std::size_t>(column)] = true;
    columns.push_back(column);
  }
  if (anyUnknown || !seen[1]) return std::nullopt;
  return columns;
}

// Letters outside a block label (row 1 begins with "A"), or a column's name.
bool HasHeadingText(const Record& record) {
  for (const Field& field : record.fields) {
    if (IsBlockLabel(field.text)) continue;
    if (HeadingNamed(field.text) >= kFree) return true;
    for (const char c : field.text)
      if (((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && c != 'e' && c != 'E') return true;
  }
  return false;
}

// Lined up with blanks: each word goes to the heading it overlaps most (the text output's
// columns are as wide as their widest text), words left of the first heading to the heading
// column, which the heading row gets as an empty first field.
void AlignToHeadings(std::vector<Record>& records, std::size_t headingIndex) {
  const std::vector<Field> heading = records[headingIndex].fields;
  // A heading row wider than any table's is no table's (and would make this words × headings).
  if (heading.empty() ||
      heading.size() > static_cast<std::size_t>(solver::SchemeLayout{solver::kMaxEquations}.Columns()))
    return;
  auto overlap = [](int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); };
  for (std::size_t i = headingIndex + 1; i < records.size(); ++i) {
    Record& record = records[i];
    if (IsEmpty(record)) continue;
    std::vector<Field> slots(heading.size() + 1);
    for (Field& word : record.fields) {
      const int start = word.column;
      const int end = start + static_cast<int>(word.text.size());  // bytes: wide enough to compare
      std::size_t best = 0;
      int bestOverlap = overlap(start, end, 1, heading.front().column);
      for (std::size_t h = 0; h < heading.size(); ++h) {
        const int to = h + 1 < heading.size() ? heading[h + 1].column : 1 << 30;
        const int o = overlap(start, end, heading[h].column, to);
        if (o > bestOverlap) {
          bestOverlap = o;
          best = h + 1;
        }
      }
      Field& slot = slots[best];
      if (slot.text.empty()) {
        slot = std::move(word);
      } else {
        slot.text += ' ' + word.text;
      }
    }
    for (std::size_t s = 0; s < slots.size(); ++s)
      if (slots[s].column == 0) slots[s].column = s == 0 ? 1 : heading[s - 1].column;
    while (slots.size() > 1 && slots.back().text.empty()) slots.pop_back();
    record.fields = std::move(slots);
  }
  records[headingIndex].fields.insert(records[headingIndex].fields.begin(), Field{"", 1});
}

// The rows below the heading row that a table of n equations has: 7, 12, 18, … 63.
int TableRows(int n) { return solver::SchemeLayout{n}.Rows() - 1; }

std::string RowCountsText() {
  std::string text;
  for (int n = solver::kMinEquations; n <= solver::kMaxEquations; ++n) {
    if (n > solver::kMinEquations) text += n == solver::kMaxEquations ? " или " : ", ";
    text += std::to_string(TableRows(n));
  }
  return text;
}

// The n that the heading row names by its last "xn", if any.
std::optional<int> EquationsOfHeadingRow(const Record& record) {
  std::optional<int> n;
  for (const Field& field : record.fields) {
    const int name = HeadingNamed(field.text);
    if (name > 0 && name < kFree) n = std::max(n.value_or(0), name);
  }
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

// What surrounds the table's rows: its variant, name and answer lines.
struct Surroundings {
  std::string variant;
  std::string name;
  std::vector<std::pair<std::string, std::pair<int, int>>> answers =
      std::vector<std::pair<std::string, std::pair<int, int>>>(solver::kMaxEquations);
  std::vector<Record> emptyAfter;  // empty lines after the table, nearest the table last
};

// Takes the variant and name lines off, wherever they stand, then the answer lines and empty
// lines after the table.
Surroundings TakeSurroundings(std::vector<Record>& records) {
  Surroundings found;
  std::erase_if(records, [&found](const Record& record) {
    if (const std::optional<std::string> code = VariantLine(record)) {
      if (found.variant.empty()) found.variant = *code;
      return true;
    }
    if (const std::optional<std::string> name = NameLine(record)) {
      if (found.name.empty()) found.name = *name;
      return true;
    }
    return false;
  });
  // An empty line is taken for a blank row of the table while the table needs it.
  while (!records.empty()) {
    const Record& last = records.back();
    if (const auto answer = AnswerLine(last)) {
      const Field& first =
          *std::find_if(last.fields.begin(), last.fields.end(), [](const Field& f) { return !f.text.empty(); });
      found.answers[static_cast<std::size_t>(answer->first - 1)] = {answer->second, {last.line, first.column}};
      // Empty lines after an answer line are no rows of the table.
      found.emptyAfter.clear();
    } else if (IsEmpty(last)) {
      found.emptyAfter.push_back(last);
    } else {
      break;
    }
    records.pop_back();
  }
  return found;
}

// The table's rows and size, once known.
struct Shape {
  int n = 0;
  bool headingRow = false;
};

// Decides the size and takes as many of the empty lines after the table as it needs; false with
// `error` set when the rows fit no table.
bool FitRows(std::vector<Record>& records, std::vector<Record> emptyAfter, std::optional<int> equations, Shape& shape,
             ReadError& error) {
  // The heading row holds "x1" … or the columns' names, the only letters in a table of numbers
  // but the exponent's E; the heading column holds the block labels. Telling them by content,
  // not by count, keeps a lost row or column from shifting every cell.
  const bool headingRow = !records.empty() && HasHeadingText(records.front());
  const int written = static_cast<int>(records.size()) - (headingRow ? 1 : 0);
  // The table's size: as given, else as its headings or labels say, else by its rows.
  std::optional<int> n = equations;
  if (!n && headingRow) n = EquationsOfHeadingRow(records.front());
  if (!n) n = EquationsOfLabels(records, headingRow);
  if (!n)
    for (int k = solver::kMinEquations; k <= solver::kMaxEquations && !n; ++k)
      if (TableRows(k) >= written && TableRows(k) <= written + static_cast<int>(emptyAfter.size())) n = k;
  const std::string below = headingRow ? " под строкой заголовков" : "";
  if (!n) {
    const int line = records.empty() ? 1 : records.back().line + 1;
    // Empty lines after the table count as its rows here, as blank rows of a table would.
    error = {line, 1,
             "в таблице строк" + below + ": " + std::to_string(written + static_cast<int>(emptyAfter.size())) +
                 ", а нужно " + RowCountsText() + " (от 2 до 9 уравнений)"};
    return false;
  }
  while (static_cast<int>(records.size()) - (headingRow ? 1 : 0) < TableRows(*n) && !emptyAfter.empty()) {
    records.push_back(std::move(emptyAfter.back()));
    emptyAfter.pop_back();
  }
  const int rows = static_cast<int>(records.size()) - (headingRow ? 1 : 0);
  if (rows != TableRows(*n)) {
    const int line = records.empty() ? 1 : records.back().line + 1;
    error = {line, 1,
             "в таблице строк" + below + ": " + std::to_string(rows) + ", а нужно " + std::to_string(TableRows(*n)) +
                 " (уравнений: " + std::to_string(*n) + ")"};
    return false;
  }
  shape = {*n, headingRow};
  return true;
}

// The column of the table that each field of a row goes to: by the heading row's names when it
// names them all, else in order (after the heading column when the table has one). False with
// `error` set for a row with more cells than the table has columns.
bool MapColumns(const std::vector<Record>& records, const Shape& shape, std::vector<int>& columnOf, bool& headingColumn,
                ReadError& error) {
  const solver::SchemeLayout layout{shape.n};
  bool labels = false;
  for (std::size_t i = shape.headingRow ? 1 : 0; i < records.size(); ++i)
    labels = labels || IsBlockLabel(records[i].fields.front().text);
  if (shape.headingRow) {
    if (std::optional<std::vector<int>> named = NamedColumns(records.front(), shape.n)) {
      // Block labels under a heading row that leaves no place for them: the heading row lacks
      // the heading column's empty cell.
      if (labels && named->front() != -1) named->insert(named->begin(), -1);
      if (named->front() == -1) named->front() = 0;
      columnOf = std::move(*named);
      headingColumn = columnOf.front() == 0;
    }
  }
  if (columnOf.empty()) {
    std::size_t width = 0;
    for (const Record& record : records) width = std::max(width, record.fields.size());
    headingColumn = labels || width == static_cast<std::size_t>(layout.Columns());
    for (int c = headingColumn ? 0 : 1; c < layout.Columns(); ++c) columnOf.push_back(c);
  }
  const std::size_t allowed = columnOf.size();
  for (const Record& record : records) {
    if (record.fields.size() > allowed) {
      const Field& extra = record.fields[allowed];
      error = {record.line, extra.column,
               "в строке больше " + std::to_string(allowed) + " клеток" +
                   (headingColumn ? "" : " (у таблицы нет столбца с названиями блоков)")};
      return false;
    }
  }
  return true;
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
  return "строка файла " + std::to_string(line) + ", знак " + std::to_string(column) + ": " + message;
}

std::optional<StudentTable> ReadStudentTable(std::string_view input, ReadError& error, std::optional<int> equations) {
  StudentTable table;
  const std::string text = DecodedText(input, table.notes);
  const char delimiter = ChooseDelimiter(text);
  std::vector<Record> records;
  if (!SplitLines(text, delimiter, records, error)) return std::nullopt;
  Surroundings around = TakeSurroundings(records);
  if (delimiter == kBlank) {
    const auto heading = std::find_if(records.begin(), records.end(), [](const Record& r) { return !IsEmpty(r); });
    if (heading != records.end() && HasHeadingText(*heading))
      AlignToHeadings(records, static_cast<std::size_t>(heading - records.begin()));
  }

  Shape shape;
  if (!FitRows(records, around.emptyAfter, equations, shape, error)) {
    // Empty lines between the blocks (or before the table) are no rows when the table has its
    // rows without them; otherwise the first reading's message stands.
    std::vector<Record> compact;
    for (Record& record : records)
      if (!IsEmpty(record)) compact.push_back(record);
    ReadError again;
    if (compact.size() == records.size() || !FitRows(compact, {}, equations, shape, again)) return std::nullopt;
    records = std::move(compact);
  }
  std::vector<int> columnOf;
  bool headingColumn = false;
  if (!MapColumns(records, shape, columnOf, headingColumn, error)) return std::nullopt;

  const solver::SchemeLayout layout{shape.n};
  table.layout = layout;
  table.cells.resize(static_cast<std::size_t>(layout.Cells()));
  table.origin.resize(static_cast<std::size_t>(layout.Cells()));
  for (int i = 0; i < shape.n; ++i) {
    table.answers.push_back(std::move(around.answers[static_cast<std::size_t>(i)].first));
    table.answerOrigin.push_back(around.answers[static_cast<std::size_t>(i)].second);
  }
  table.variant = std::move(around.variant);
  table.name = std::move(around.name);
  table.headingRow = shape.headingRow;
  table.headingColumn = headingColumn;
  const int firstRow = shape.headingRow ? 0 : 1;
  for (int i = 0; i < static_cast<int>(records.size()); ++i) {
    const Record& record = records[static_cast<std::size_t>(i)];
    const int row = firstRow + i;
    // Cells not written are blank; they point at the row's end.
    for (int c = 0; c < layout.Columns(); ++c) table.origin[table.Index(c, row)] = {record.line, record.endColumn};
    for (std::size_t f = 0; f < record.fields.size(); ++f) {
      const int c = columnOf[f];
      if (c < 0) continue;
      const std::size_t index = table.Index(c, row);
      table.cells[index] = NormalisedNumber(record.fields[f].text);
      table.origin[index] = {record.line, record.fields[f].column};
    }
  }
  return table;
}

}  // namespace teach
