/*
 * Builds the texts that errors show: the parse error quoting the rejected text, and the error
 * box's message with a closing period.
 */
#include "numtext/errors.h"

namespace numtext {

EConvertError InvalidNumber(std::string_view text) {
  std::string message;
  message.reserve(text.size() + 40);
  message += '\'';
  message += text;
  message += "' is not a valid floating point value";
  return EConvertError(std::move(message));
}

std::string ErrorBoxText(std::string_view message) {
  std::string shown(message);
  // '!' (33), ')' (41) and '.' (46) end the text as is, while a letter, a digit or any UTF-8 byte
  // above 127 gets '.' appended.
  if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.') shown += '.';
  return shown;
}

}  // namespace numtext
