// The decimal separator: one character, passed to every conversion as an argument.
//
// The windows and the command-line tool read the regional settings at their edge and hand the
// separator down; nothing in the number core looks at a locale. The character is kept as its
// UTF-8 bytes, so that a separator outside ASCII (such as the Arabic U+066B) works too.
#pragma once

#include <string_view>

namespace numtext {

class DecimalSeparator {
 public:
  constexpr DecimalSeparator() : DecimalSeparator('.') {}
  constexpr explicit DecimalSeparator(char ascii) : bytes_{ascii, 0, 0, 0}, size_(1) {}

  // The rule for the regional settings: the locale's separator when it is exactly one character
  // (one well-formed UTF-8 sequence), otherwise ".".
  //   ","      -> ','
  //   "٫"      -> U+066B
  //   ""       -> '.'
  //   ".,"     -> '.'   (longer than one character)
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
