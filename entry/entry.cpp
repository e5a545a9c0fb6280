#include "entry/entry.h"

#include "numtext/parse.h"

namespace entry {

bool KeyAccepted(char32_t typed) { return typed == U',' || typed == U'-' || (typed >= U'0' && typed <= U'9'); }

bool FieldsComplete(const FieldTexts& fields) {
  // Two passes, as the refusal is specified: every field for emptiness first, then for "0".
  for (const std::string& text : fields)
    if (text.empty()) return false;
  for (const std::string& text : fields)
    if (text == "0") return false;
  return true;
}

void StoreCoefficient(Coefficients& matrix, std::string_view text, int k, numtext::DecimalSeparator separator) {
  if (!text.empty() && text.front() == '-') {
    matrix[k] = numtext::ParseToDouble(text.substr(1), separator);
    matrix[k] = -matrix[k];
    return;
  }
  matrix[k] = numtext::ParseToDouble(text, separator);
}

bool ReadFields(const FieldTexts& fields, Coefficients& matrix, numtext::DecimalSeparator separator) {
  if (!FieldsComplete(fields)) return false;
  for (int k = 1; k <= kFieldCount; ++k) StoreCoefficient(matrix, fields[static_cast<std::size_t>(k - 1)], k, separator);
  return true;
}

}  // namespace entry
