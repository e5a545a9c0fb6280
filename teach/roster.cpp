/*
 * Reads a class list from CSV bytes and matches handed-in files to its students by folded keys.
 * ReadRoster decodes the bytes and takes the delimiter from the first non-blank line. It splits
 * each line with quote handling and skips a heading. Each bad line becomes a problem with its line
 * number, and the good lines are kept. MatchKey folds text so that stems, identifiers and names
 * compare equal despite case, "ё", "_" and runs of blanks. MatchFileName tries the identifier,
 * then its part before "@", then the name, and accepts a stage only when exactly one student gives
 * the key.
 */
#include "teach/roster.h"

#include <algorithm>

#include "base/text.h"
#include "base/utf8.h"
#include "teach/student_table.h"
#include "teach/variant.h"

namespace teach {

namespace {

// The first delimiter that the line holds outside quotes: ";" (a Russian spreadsheet's), a tab,
// else ",".
char DelimiterOf(std::string_view line) {
  // ";" returns at once but a tab is only remembered, so "a\tb;c" gives ";": a semicolon anywhere
  // outside quotes beats a tab.
  bool quoted = false, tab = false;
  for (const char c : line) {
    // The quote itself toggles before the skip, so a delimiter inside "…" is never counted.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == ';') return ';';
    tab = tab || c == '\t';
  }
  return tab ? '\t' : ',';
}

// The cells of a line, trimmed; false for a quote that is never closed.
bool SplitLine(std::string_view line, char delimiter, std::vector<std::string>& cells) {
  cells.clear();
  std::string cell;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        cell += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        cell += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"' && base::TrimmedBlanks(cell).empty()) {
      cell.clear();
      quoted = true;
    } else if (c == delimiter) {
      cells.emplace_back(base::TrimmedBlanks(cell));
      cell.clear();
    } else {
      cell += c;
    }
  }
  // The last cell is always added, so a trailing delimiter yields a trailing empty cell.
  cells.emplace_back(base::TrimmedBlanks(cell));
  return !quoted;
}

bool HoldsDigit(const std::vector<std::string>& cells) {
  for (const std::string& cell : cells)
    if (cell.find_first_of("0123456789") != std::string::npos) return true;
  return false;
}

// The key of the identifier's part before "@", or "" when it has none.
std::string LocalPartKey(std::string_view identifier) {
  const std::size_t at = identifier.find('@');
  // An "@" at position 0 gives "", which OnlyOne treats as no match.
  return at == std::string_view::npos || at == 0 ? std::string() : MatchKey(identifier.substr(0, at));
}

// The one student for whom `keyOf` gives `key`; none for none or several.
template <typename KeyOf>
std::optional<std::size_t> OnlyOne(const std::vector<RosterStudent>& students, const std::string& key, KeyOf keyOf) {
  // An empty key matches nobody, so a blank stem never picks a student whose key is also empty.
  if (key.empty()) return std::nullopt;
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < students.size(); ++i) {
    if (keyOf(students[i]) != key) continue;
    // A second match means the key is ambiguous: none is returned at once.
    if (found) return std::nullopt;
    found = i;
  }
  return found;
}

}  // namespace

std::string RosterProblem::Text() const { return "строка " + std::to_string(line) + ": " + message; }

std::string MatchKey(std::string_view text) {
  std::string key;
  bool blank = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = base::Utf8SequenceLength(text, pos);
    if (length == 0) {  // not UTF-8: kept as it is
      key += text[pos++];
      continue;
    }
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    char32_t code =
        length == 1   ? lead
        : length == 2 ? static_cast<char32_t>(((lead & 0x1F) << 6) | (static_cast<unsigned char>(text[pos + 1]) & 0x3F))
                      : 0;
    if (length > 2) {
      key.append(text.substr(pos, length));
      pos += length;
      blank = false;
      continue;
    }
    pos += length;
    // Leading blanks never reach the key, because a blank is written only before a later character
    // and only once the key is non-empty. Trailing ones are dropped for the same reason.
    if (code == ' ' || code == '\t' || code == '_' || code == 0xA0) {
      blank = true;
      continue;
    }
    if (blank && !key.empty()) key += ' ';
    blank = false;
    if (code >= 'A' && code <= 'Z') code += 'a' - 'A';
    if (code >= 0x0410 && code <= 0x042F) code += 0x20;   // А … Я
    // Ё (U+0401) is folded to е here, before the Ѐ … Џ range below could turn it into ё.
    if (code == 0x0401 || code == 0x0451) code = 0x0435;  // Ё, ё as е
    if (code >= 0x0400 && code <= 0x040F) code += 0x50;   // Ѐ … Џ
    base::AppendUtf8(code, key);
  }
  return key;
}

std::optional<std::size_t> Roster::MatchFileName(std::string_view fileName) const {
  const std::size_t dot = fileName.rfind('.');
  // A name whose only dot is its first character keeps it whole as the stem.
  const std::string stem = MatchKey(dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot));
  // An ambiguous stage falls through to the next, and the name stage comes last.
  if (auto found = OnlyOne(students, stem, [](const RosterStudent& s) { return MatchKey(s.identifier); })) return found;
  if (auto found = OnlyOne(students, stem, [](const RosterStudent& s) { return LocalPartKey(s.identifier); }))
    return found;
  return MatchName(stem);
}

std::optional<std::size_t> Roster::MatchName(std::string_view name) const {
  return OnlyOne(students, MatchKey(name), [](const RosterStudent& s) { return MatchKey(s.name); });
}

std::optional<Roster> ReadRoster(std::string_view bytes, std::string& error) {
  std::vector<std::string> notes;
  const std::string text = DecodedText(bytes, notes);
  Roster roster;
  std::optional<char> delimiter;
  std::vector<std::string> cells;
  int lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 1;
    // Blank lines are counted too, so problems point at the file's real lines.
    ++lineNumber;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (base::TrimmedBlanks(line).empty()) continue;
    const bool first = !delimiter;
    if (first) delimiter = DelimiterOf(line);
    const auto problem = [&](std::string message) { roster.problems.push_back({lineNumber, std::move(message)}); };
    if (!SplitLine(line, *delimiter, cells)) {
      problem("кавычка не закрыта");
      continue;
    }
    // Padding to three cells lets a line with only a name and an identifier read as having a blank
    // variant.
    if (cells.size() < 3) cells.resize(3);
    std::string variantError;
    const bool code = cells[2].empty() || ParseVariantCode(cells[2], variantError).has_value();
    // Only the first non-blank line can be skipped as a heading, and it is skipped without a
    // problem.
    if (first && !code && !HoldsDigit(cells)) continue;  // the heading
    if (cells[0].empty() && cells[1].empty()) {
      problem("нет ни имени, ни идентификатора");
    } else if (cells[0].empty()) {
      problem("нет имени ученика");
    } else if (cells[1].empty()) {
      problem("нет идентификатора (например, адреса электронной почты)");
    } else if (!code) {
      problem("вариант «" + cells[2] + "»: " + variantError);
    } else if (const auto same =
                   std::find_if(roster.students.begin(), roster.students.end(),
                                [&](const RosterStudent& s) { return MatchKey(s.identifier) == MatchKey(cells[1]); });
               same != roster.students.end()) {
      problem("идентификатор " + cells[1] + " уже есть в строке " + std::to_string(same->line));
    } else {
      roster.students.push_back({cells[0], cells[1], cells[2], lineNumber});
    }
  }
  if (roster.students.empty()) {
    error = roster.problems.empty() ? "в списке класса нет ни одного ученика"
                                    : "в списке класса нет ни одной верной строки ученика (первая ошибка: " +
                                          roster.problems.front().Text() + ")";
    return std::nullopt;
  }
  return roster;
}

}  // namespace teach
