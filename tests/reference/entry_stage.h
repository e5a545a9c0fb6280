// What both references do before the solve and at each committed cell: the refusal of an
// incomplete system, a field's text stored as the entry stores it, a text read back, and a value
// kept as a double. A failure ends the solve with an error class and message (Stop); cells
// written so far stay.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tests/reference/reference.h"

namespace reference {

struct Stop {
  std::string errorClass;
  std::string message;
};

// A value kept as a double; beyond the double range it is the overflow fault.
inline Q KeepAsDouble(const Q& x) {
  std::optional<Q> d = RoundDouble(x);
  if (!d) throw Stop{"EOverflow", "Floating point overflow"};
  return *d;
}

// A text read as the program reads it, or the conversion error.
inline Q ParseOrStop(const std::string& text, std::string_view separator) {
  std::optional<Q> value = Parse(text, separator);
  if (!value) throw Stop{"EConvertError", "'" + text + "' is not a valid floating point value"};
  return *value;
}

// Completeness: a field left empty, or one of exactly "0".
inline bool Refused(std::span<const std::string> fields) {
  return std::any_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); }) ||
         std::any_of(fields.begin(), fields.end(), [](const std::string& f) { return f == "0"; });
}

// A field as the entry stores it: a leading "-" negates the rest, read and kept as a double.
inline Q StoreCoefficient(const std::string& text, std::string_view separator) {
  const bool minus = !text.empty() && text[0] == '-';
  const Q value = KeepAsDouble(ParseOrStop(minus ? text.substr(1) : text, separator));
  return minus ? Q(-value) : value;
}

}  // namespace reference
