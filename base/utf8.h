// Well-formed UTF-8: the one check that the separator rule and the command-line tool's output
// both need.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// Length of the well-formed UTF-8 sequence that starts at text[pos], or 0 when the bytes there
// are not one (a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF,
// or a sequence cut short). pos must be inside the text.
//   "x"  -> 1     "ж" -> 2     "\xD0" at the end -> 0     "\xC0\xAF" (overlong "/") -> 0
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos);

// Appends a code point of the Basic Multilingual Plane (all that the decoders of Windows-1251 and
// of a class list's names meet) as UTF-8: one to three bytes.
void AppendUtf8(char32_t code, std::string& out);

}  // namespace base
