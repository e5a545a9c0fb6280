#include "teach/table_check.h"

#include <algorithm>

#include "teach/variant.h"

namespace teach {

std::optional<std::vector<std::string>> VariantSystems::Fields(const std::string& code,
                                                               numtext::DecimalSeparator separator,
                                                               std::string& error) {
  const std::string key = code + '\n' + std::string(separator.Text());
  if (const auto it = cache_.find(key); it != cache_.end()) {
    error = it->second.second;
    return it->second.first;
  }
  std::optional<std::vector<std::string>> fields;
  const std::optional<Variant> variant = ParseVariantCode(code, error);
  if (variant) {
    const std::optional<GeneratedSystem> system = VariantSystem(*variant, separator, error);
    if (system) fields = system->FieldList();
  }
  cache_.emplace(key, std::make_pair(fields, error));
  return fields;
}

namespace {

// The decimal separator to read the table with: the one the table's numbers use throughout when
// it is not the one given (a file written elsewhere), with a note; else the one given, else the
// table's, else ".". The fields given are rewritten to it.
numtext::DecimalSeparator SeparatorToRead(StudentTable& table, std::optional<numtext::DecimalSeparator> given,
                                          std::optional<std::vector<std::string>>& fields) {
  const std::optional<numtext::DecimalSeparator> own = DecimalSeparatorOf(table);
  if (!given) return own.value_or(numtext::kPoint);
  if (!own || *own == *given || (*given != numtext::kComma && *given != numtext::kPoint)) return *given;
  table.notes.push_back("Числа в файле записаны с десятичным разделителем «" + std::string(own->Text()) + "», а не «" +
                        std::string(given->Text()) + "»; они прочитаны с «" + std::string(own->Text()) + "».");
  if (fields)
    for (std::string& field : *fields) std::replace(field.begin(), field.end(), given->Text()[0], own->Text()[0]);
  return *own;
}

}  // namespace

TableCheck CheckTable(std::string_view text, std::span<const std::string> fields, const std::string& variant,
                      std::optional<numtext::DecimalSeparator> separator, VariantSystems& variants,
                      std::optional<int> equations, const MarkWeights& weights) {
  TableCheck result;
  ReadError error;
  if (!equations && !fields.empty()) equations = solver::EquationsForFieldCount(fields.size());
  result.table = ReadStudentTable(text, error, equations);
  if (!result.table) {
    result.error = error.Text();
    return result;
  }
  std::optional<std::vector<std::string>> system;
  if (!fields.empty()) system.emplace(fields.begin(), fields.end());
  result.separator = SeparatorToRead(*result.table, separator, system);
  if (!system) {
    result.variant = variant.empty() ? result.table->variant : variant;
    if (!result.variant.empty()) {
      std::string variantError;
      // A code for another number of equations is refused before its system is drawn: the
      // draws up to a late task cost far more than marking the table would.
      const std::optional<Variant> code = ParseVariantCode(result.variant, variantError);
      if (code && code->equations != result.table->layout.n) {
        result.error = "вариант " + result.variant + " — система из " + std::to_string(code->equations) +
                       " уравнений, а таблица — из " + std::to_string(result.table->layout.n);
        return result;
      }
      system = variants.Fields(result.variant, result.separator, variantError);
      if (!system) {
        result.error = "вариант " + result.variant + ": " + variantError;
        return result;
      }
    }
  }
  result.marking =
      MarkTable(*result.table, system ? std::span<const std::string>(*system) : std::span<const std::string>(),
                result.separator, error, weights);
  if (!result.marking) result.error = error.line > 0 ? error.Text() : error.message;
  return result;
}

}  // namespace teach
