/*
 * Checks a candidate decimal separator against the characters the number texts already use, and
 * builds a DecimalSeparator from it; FromText and FromLocaleText both go through CheckSeparator,
 * so neither returns a separator it rejects.
 */
#include "numtext/separator.h"

#include "base/utf8.h"

namespace numtext {

SeparatorFault CheckSeparator(std::string_view utf8) {
  if (utf8.empty()) return SeparatorFault::kNotOneCharacter;
  const std::size_t length = base::Utf8SequenceLength(utf8, 0);
  // The first sequence must cover the whole text: for ",," it ends after one byte, so the text is
  // refused.
  if (length == 0 || length != utf8.size()) return SeparatorFault::kNotOneCharacter;
  const auto first = static_cast<unsigned char>(utf8[0]);
  if (length == 2) {
    // U+0080 to U+009F, the C1 controls, are 0xC2 0x80 to 0xC2 0x9F.
    const auto second = static_cast<unsigned char>(utf8[1]);
    return first == 0xC2 && second <= 0x9F ? SeparatorFault::kControl : SeparatorFault::kNone;
  }
  // Three- and four-byte sequences hold no reserved character.
  if (length != 1) return SeparatorFault::kNone;
  if (first >= '0' && first <= '9') return SeparatorFault::kDigit;
  if (first == 'E' || first == 'e') return SeparatorFault::kExponentLetter;
  if (first == '+' || first == '-') return SeparatorFault::kSign;
  if (first == ' ') return SeparatorFault::kBlank;
  if (first < 0x20 || first == 0x7F) return SeparatorFault::kControl;
  return SeparatorFault::kNone;
}

std::optional<DecimalSeparator> DecimalSeparator::FromText(std::string_view utf8) {
  if (CheckSeparator(utf8) != SeparatorFault::kNone) return std::nullopt;
  DecimalSeparator separator;
  // Accepted text is a single sequence, so it fits the four bytes.
  for (std::size_t i = 0; i < utf8.size(); ++i) separator.bytes_[i] = utf8[i];
  separator.size_ = static_cast<unsigned char>(utf8.size());
  return separator;
}

DecimalSeparator DecimalSeparator::FromLocaleText(std::string_view utf8) { return FromText(utf8).value_or(kPoint); }

}  // namespace numtext
