/*
 * Measures and escapes UTF-8 text for the terminal. Both functions walk the text by
 * Utf8SequenceLength and treat a byte it rejects (length 0) as one unit.
 */
#include "cli/utf8.h"

#include "base/utf8.h"

namespace cli {

using base::Utf8SequenceLength;

std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  // Counts sequences, not bytes: a two-byte Cyrillic letter counts 1, and a stray byte also counts
  // 1.
  for (std::size_t pos = 0; pos < text.size(); ++width) {
    const std::size_t length = Utf8SequenceLength(text, pos);
    pos += length == 0 ? 1 : length;
  }
  return width;
}

std::string PrintableText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    const std::size_t length = Utf8SequenceLength(text, pos);
    // Control bytes and DEL are escaped as well, so a tab becomes "\x09".
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0x0F];
      ++pos;
    } else {
      shown.append(text, pos, length);
      pos += length;
    }
  }
  return shown;
}

}  // namespace cli
