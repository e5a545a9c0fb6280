#include "solver/solve_record.h"

#include <algorithm>
#include <cstdlib>

#include "solver/exact_solution.h"

namespace solver {

namespace {

constexpr int kDigits = 10;

// Pads a decimal text with zeros to kDigits significant digits: "-10.28" -> "-10.28000000",
// "9.2E-5" -> "9.200000000E-5". Only for a text with fewer.
void PadToTenDigits(std::string& text) {
  const std::size_t exponent = std::min(text.find('E'), text.size());
  int significant = 0;
  bool leading = true;
  for (std::size_t i = 0; i < exponent; ++i) {
    if (text[i] < '0' || text[i] > '9') continue;
    if (text[i] != '0') leading = false;
    if (!leading) ++significant;
  }
  if (significant >= kDigits) return;
  std::string zeros = text.find('.') == std::string::npos ? "." : "";
  zeros.append(static_cast<std::size_t>(kDigits - significant), '0');
  text.insert(exponent, zeros);
}

}  // namespace

std::string UnroundedText(double value, numtext::DecimalSeparator separator) {
  // Rounded exactly from the double's own value; strtod, which rounds correctly, says whether the
  // digits stand for the double itself. Digits that do not are all shown, zeros included.
  std::string text = ExactDecimalText(ExactValueOf(value), kDigits, numtext::kPoint);
  const bool whole = std::strtod(text.c_str(), nullptr) == value;
  if (!whole) {
    PadToTenDigits(text);
    text += "…";
  }
  if (const std::size_t point = text.find('.'); point != std::string::npos) text.replace(point, 1, separator.Text());
  return text;
}

std::string ExactTextWithEllipsis(const mpq_class& value, numtext::DecimalSeparator separator) {
  std::string text = ExactDecimalText(value, kDigits, numtext::kPoint);
  if (!HasExactDecimalText(value, kDigits)) {
    PadToTenDigits(text);
    text += "…";
  }
  if (const std::size_t point = text.find('.'); point != std::string::npos) text.replace(point, 1, separator.Text());
  return text;
}

}  // namespace solver
