/*
 * Implements the entry rules: the key filter, the completeness check and the conversion of field
 * texts to elements. ReadFields runs IncompleteField's check first and only then stores each field
 * through StoreCoefficient in field order.
 */
#include "entry/entry.h"

#include <algorithm>

#include "numtext/parse.h"

namespace entry {

bool KeyAccepted(char32_t typed) { return typed == U',' || typed == U'-' || (typed >= U'0' && typed <= U'9'); }

std::optional<std::size_t> IncompleteField(std::span<const std::string> fields) {
  // Two passes, as the refusal goes: every field for emptiness first, then for "0".
  for (std::size_t k = 0; k < fields.size(); ++k)
    if (fields[k].empty()) return k;
  // Runs only once no field is empty, so a later empty field is reported before an earlier "0":
  // {"0", ""} gives 1.
  for (std::size_t k = 0; k < fields.size(); ++k)
    if (fields[k] == "0") return k;
  return std::nullopt;
}

bool FieldsComplete(std::span<const std::string> fields) { return !IncompleteField(fields); }

void StoreCoefficient(std::span<double> elements, std::string_view text, int k, numtext::DecimalSeparator separator) {
  double& element = elements[static_cast<std::size_t>(k - 1)];
  // The minus is stripped before parsing and applied afterwards, so a failed parse leaves the
  // element unwritten.
  if (!text.empty() && text.front() == '-') {
    element = numtext::ParseToDouble(text.substr(1), separator);
    element = -element;
    return;
  }
  element = numtext::ParseToDouble(text, separator);
}

bool ReadFields(std::span<const std::string> fields, std::span<double> elements, numtext::DecimalSeparator separator) {
  if (!FieldsComplete(fields)) return false;
  // Fields beyond the span's size are still checked for completeness but are never stored.
  const std::size_t count = std::min(fields.size(), elements.size());
  for (std::size_t k = 1; k <= count; ++k) StoreCoefficient(elements, fields[k - 1], static_cast<int>(k), separator);
  return true;
}

}  // namespace entry
