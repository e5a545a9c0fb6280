// Small text helpers that readers of typed and pasted text share.
#pragma once

#include <string_view>

namespace base {

// The text without the spaces and tabs at either end: "  1,5\t" -> "1,5".
inline std::string_view TrimmedBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace base
