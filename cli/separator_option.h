// What the tool says about a --separator value that cannot serve.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// The one-line complaint for a value that numtext::CheckSeparator refuses, naming the character
// and why; the caller escapes what would not print.
//   ",,"  -> "the separator must be exactly one character"
//   "5"   -> "the separator '5' cannot be used: it is a digit"
//   "E"   -> "the separator 'E' cannot be used: it is an exponent letter"
std::string SeparatorOptionError(std::string_view value);

}  // namespace cli
