// What every fuzz target holds the program's text output and messages to.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/utf8.h"

namespace fuzzcheck {

inline bool WellFormedUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = base::Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// A byte or sequence that would drive a terminal: C0 and C1 controls (but the line end, and the
// tab where `tabAllowed`), DEL, and the bidirectional formatting characters U+200E, U+200F, U+202A
// to U+202E, U+2066 to U+2069.
inline bool HoldsTerminalControls(std::string_view text, bool tabAllowed = false) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b < 0x20 && b != '\n' && !(tabAllowed && b == '\t')) || b == 0x7F) return true;
    if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
    if (b == 0xE2 && i + 2 < text.size()) {
      const auto b1 = static_cast<unsigned char>(text[i + 1]), b2 = static_cast<unsigned char>(text[i + 2]);
      if (b1 == 0x80 && (b2 == 0x8E || b2 == 0x8F || (b2 >= 0xAA && b2 <= 0xAE))) return true;
      if (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9) return true;
    }
  }
  return false;
}

}  // namespace fuzzcheck
