/*
 * Gives the heading and block-label texts of the layout and maps a field count to its number of
 * equations.
 */
#include "solver/scheme_layout.h"

namespace solver {

std::string SchemeLayout::Heading(int column) const {
  if (column >= 1 && column <= n) return "x" + std::to_string(column);
  if (column == FreeColumn()) return "свободные";
  if (column == ControlColumn()) return "E";
  if (column == SumColumn()) return "S";
  if (column == ResidualColumn()) return "невязки";
  return {};
}

std::string SchemeLayout::BlockLabel(int k) const {
  if (k == 0) return "A";
  if (k == n) return "B";
  return "A" + std::to_string(k);
}

// 20 fields give 4 equations; 7 fields give nothing.
std::optional<int> EquationsForFieldCount(std::size_t fields) {
  for (int n = kMinEquations; n <= kMaxEquations; ++n)
    if (fields == static_cast<std::size_t>(n * (n + 1))) return n;
  return std::nullopt;
}

std::string FieldCountsText() {
  std::string text;
  for (int n = kMinEquations; n <= kMaxEquations; ++n) {
    // Counts are joined by ", " except the last one, which is joined by " or ".
    if (n > kMinEquations) text += n == kMaxEquations ? " or " : ", ";
    text += std::to_string(n * (n + 1));
  }
  return text;
}

}  // namespace solver
