/*
 * Turns a student's name into the file name of a feedback page. SafeFileName replaces unsafe
 * bytes, caps the length and trims dots and blanks. FeedbackNames::Next then adds a number to a
 * name already handed out in the same folder, comparing names by teach::MatchKey of the whole file
 * name.
 */
#include "cli/feedback_pages.h"

#include "base/utf8.h"
#include "teach/roster.h"

namespace cli {

namespace {

constexpr std::size_t kMaxNameBytes = 100;

bool Trimmable(char c) { return c == '.' || c == ' '; }

}  // namespace

std::string SafeFileName(std::string_view name) {
  std::string safe;
  for (std::size_t pos = 0; pos < name.size();) {
    const std::size_t length = base::Utf8SequenceLength(name, pos);
    const unsigned char byte = static_cast<unsigned char>(name[pos]);
    if (length == 0 || byte < 0x20 || byte == 0x7F ||
        std::string_view("/\\<>:\"|?*").find(name[pos]) != std::string_view::npos) {
      safe += '_';
      pos += length == 0 ? 1 : length;
      continue;
    }
    // Checked before a whole UTF-8 sequence is appended, so the cut falls only between characters
    // and never leaves a partial character at the end.
    if (safe.size() + length > kMaxNameBytes) break;
    safe.append(name.substr(pos, length));
    pos += length;
  }
  std::size_t start = 0;
  while (start < safe.size() && Trimmable(safe[start])) ++start;
  std::size_t end = safe.size();
  while (end > start && Trimmable(safe[end - 1])) --end;
  safe = safe.substr(start, end - start);
  return safe.empty() ? "ученик" : safe;
}

std::string FeedbackNames::Next(std::string_view name) {
  const std::string base = SafeFileName(name);
  std::string file = base + ".html";
  // If "Анна.html" is taken, this tries "Анна (2).html", then "Анна (3).html", until a key is
  // free.
  for (int n = 2; taken_.contains(teach::MatchKey(file)); ++n) file = base + " (" + std::to_string(n) + ").html";
  taken_.insert(teach::MatchKey(file));
  return file;
}

}  // namespace cli
