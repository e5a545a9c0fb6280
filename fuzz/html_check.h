// The HTML that the tool writes (a report, a gradebook), held to a small well-formedness check.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzzcheck {

inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Tags nested and closed (the void <meta> apart), attribute values in double quotes without "<",
// text and attribute values free of raw "<" and of "&" that does not begin an entity.
inline bool WellFormedHtml(std::string_view html) {
  std::vector<std::string> open;
  auto entityAt = [&html](std::size_t i) {
    std::size_t j = i + 1;
    if (j < html.size() && html[j] == '#') ++j;
    const std::size_t start = j;
    while (j < html.size() && IsLetter(html[j])) ++j;
    return j > start && j < html.size() && html[j] == ';';
  };
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '&') {
      if (!entityAt(i)) return false;
      continue;
    }
    if (html[i] == '>') return false;
    if (html[i] != '<') continue;
    if (html.substr(i).starts_with("<!DOCTYPE html>")) {
      i += 14;
      continue;
    }
    const bool closing = i + 1 < html.size() && html[i + 1] == '/';
    std::size_t j = i + (closing ? 2 : 1);
    const std::size_t nameStart = j;
    while (j < html.size() && IsLetter(html[j])) ++j;
    const std::string name(html.substr(nameStart, j - nameStart));
    if (name.empty()) return false;
    // Attributes: name="value", values without '"' or '<'.
    while (j < html.size() && html[j] != '>') {
      if (html[j] == '<') return false;
      if (html[j] == '"') {
        const std::size_t end = html.find('"', j + 1);
        if (end == std::string_view::npos) return false;
        for (std::size_t k = j + 1; k < end; ++k) {
          if (html[k] == '<' || html[k] == '>') return false;
          if (html[k] == '&' && !entityAt(k)) return false;
        }
        j = end;
      }
      ++j;
    }
    if (j == html.size()) return false;
    if (closing) {
      if (open.empty() || open.back() != name) return false;
      open.pop_back();
    } else if (name != "meta") {
      open.push_back(name);
    }
    i = j;
  }
  return open.empty();
}

}  // namespace fuzzcheck
