// The decimal separator: one character, passed to every conversion as an argument.
//
// The windows and the command-line tool read the regional settings at their edge and hand the
// separator down; nothing in the number core looks at a locale. The character is kept as its
// UTF-8 bytes, so that a separator outside ASCII (such as the Arabic U+066B) works too.
#pragma once

#include <optional>
#include <string_view>

namespace numtext {

// Why a text cannot be the decimal separator. The number texts already give a meaning to the
// digits "0" to "9", the exponent letters "E" and "e", the signs "+" and "-" and the blank, so a
// separator equal to one of them would make texts that read back as other numbers: with "5",
// 0.5 would be written "055000" and read back as 55000; with "E", 10^6 would be written "1E0006"
// and read back as 1.0006. A control character (U+0000 to U+001F, U+007F to U+009F) cannot be
// shown or typed unambiguously.
enum class SeparatorFault {
  kNone,
  kNotOneCharacter,  // empty, longer than one character, or not well-formed UTF-8
  kDigit,
  kExponentLetter,
  kSign,
  kBlank,
  kControl,
};

// The one rule for every separator that enters the program, from the command line or from the
// regional settings.
//   ","  "."  "?"  "٫" -> kNone
//   "" ",," "\xFF"     -> kNotOneCharacter
//   "5"                -> kDigit      "e" -> kExponentLetter    "+" -> kSign
//   " "                -> kBlank      "\t", "\xC2\x9B" (U+009B) -> kControl
SeparatorFault CheckSeparator(std::string_view utf8);

class DecimalSeparator {
 public:
  constexpr DecimalSeparator() : DecimalSeparator('.') {}
  // For a character that the caller knows CheckSeparator accepts (the constants below, tests).
  constexpr explicit DecimalSeparator(char ascii) : bytes_{ascii, 0, 0, 0}, size_(1) {}

  // The separator that the text names, when CheckSeparator accepts it.
  static std::optional<DecimalSeparator> FromText(std::string_view utf8);

  // The rule for the regional settings: the locale's separator when CheckSeparator accepts it,
  // otherwise ".", as for a missing one.
  //   ","      -> ','
  //   "٫"      -> U+066B
  //   ""       -> '.'
  //   ".,"     -> '.'   (longer than one character)
  //   "5", " " -> '.'   (a digit or a blank would make texts that read back wrong)
  static DecimalSeparator FromLocaleText(std::string_view utf8);

  constexpr std::string_view Text() const { return {bytes_, size_}; }
  friend constexpr bool operator==(const DecimalSeparator& a, const DecimalSeparator& b) {
    return a.Text() == b.Text();
  }

 private:
  char bytes_[4];
  unsigned char size_;
};

inline constexpr DecimalSeparator kComma{','};
inline constexpr DecimalSeparator kPoint{'.'};

}  // namespace numtext
