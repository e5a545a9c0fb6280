/*
 * Turns the fault that numtext::CheckSeparator finds in a --separator value into one line of text
 * for the user; an accepted value gives an empty string, which callers can take as no error at
 * all.
 */
#include "cli/separator_option.h"

#include "numtext/separator.h"

namespace cli {

std::string SeparatorOptionError(std::string_view value) {
  // Set only by the five faults that name a kind of character; kNone and kNotOneCharacter return
  // before it is read.
  std::string_view what;
  switch (numtext::CheckSeparator(value)) {
    case numtext::SeparatorFault::kNone:
      return {};
    case numtext::SeparatorFault::kNotOneCharacter:
      return "the separator must be exactly one character";
    case numtext::SeparatorFault::kDigit:
      what = "a digit";
      break;
    case numtext::SeparatorFault::kExponentLetter:
      what = "an exponent letter";
      break;
    case numtext::SeparatorFault::kSign:
      what = "a sign";
      break;
    case numtext::SeparatorFault::kBlank:
      what = "a blank";
      break;
    case numtext::SeparatorFault::kControl:
      what = "a control character";
      break;
  }
  return "the separator '" + std::string(value) + "' cannot be used: it is " + std::string(what);
}

}  // namespace cli
