// Systems from a stream, one per line: the lines, bounded in length, and their twelve fields.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "entry/entry.h"

namespace cli {

// The longest line kept: 16 MiB, far beyond any system (twelve numbers), yet it bounds what one
// line can cost in memory. A longer line is read to its end and reported, not kept.
inline constexpr std::size_t kMaxLineBytes = std::size_t{16} << 20;

// Reads lines as they arrive. Before it would wait for more input it flushes `flushBeforeWait`
// (if any), so that a program that writes one system and waits for its answer is not stalled.
class LineReader {
 public:
  explicit LineReader(std::istream& in, std::ostream* flushBeforeWait = nullptr, std::size_t maxBytes = kMaxLineBytes);

  // The next line, without its "\n" and without one "\r" before it (CRLF files); a UTF-8
  // byte-order mark at the very start of the input is dropped. A last line without "\n" counts.
  // Returns false at the end of the input. A line longer than maxBytes gives overlong = true
  // and an empty line.
  bool Next(std::string& line, bool& overlong);

  // True when no input has arrived that Next could take without waiting.
  bool WouldWait() const;

 private:
  bool Fill();

  std::istream& in_;
  std::ostream* flushBeforeWait_;
  std::size_t maxBytes_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atStart_ = true;
};

// A line that holds nothing but blanks and tabs (or nothing at all) is skipped.
bool IsBlankLine(std::string_view line);

// The line's twelve field texts, split at every ";" and kept verbatim (no quoting, no trimming);
// std::nullopt when the line does not hold exactly twelve. `count` receives the number found.
std::optional<entry::FieldTexts> SplitFields(std::string_view line, std::size_t& count);

}  // namespace cli
