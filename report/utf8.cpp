#include "report/utf8.h"

#include "base/utf8.h"

namespace report {

using base::Utf8SequenceLength;

std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t pos = 0; pos < text.size(); ++width) {
    const std::size_t length = Utf8SequenceLength(text, pos);
    pos += length == 0 ? 1 : length;
  }
  return width;
}

namespace {

// The code point of the well-formed sequence of `length` bytes at text[pos].
char32_t CodePoint(std::string_view text, std::size_t pos, std::size_t length) {
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t code = static_cast<unsigned char>(text[pos]) & kLeadMask[length];
  for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
  return code;
}

// Characters that change what a terminal shows beyond themselves: the C0 and C1 controls (U+009B
// starts a control sequence on many terminals) and the bidirectional marks, embeddings,
// overrides and isolates, which can reorder the rest of the line.
bool DrivesTheTerminal(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string PrintableText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, pos);
    if (length == 0 || DrivesTheTerminal(CodePoint(text, pos, length))) {
      // Every byte of the sequence, so that the message still says which character it was.
      for (const std::size_t end = pos + (length == 0 ? 1 : length); pos < end; ++pos) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        shown += "\\x";
        shown += kHex[byte >> 4];
        shown += kHex[byte & 0x0F];
      }
    } else {
      shown.append(text, pos, length);
      pos += length;
    }
  }
  return shown;
}

}  // namespace report
