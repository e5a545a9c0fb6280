// UTF-8 helpers for what the tool prints: well-formed sequences, display width, and a safe form
// of arbitrary bytes for the terminal.
//
// Field texts come from the user and may hold anything: NUL bytes, control characters, invalid
// UTF-8. They reach the output only inside error messages ("'…' is not a valid floating point
// value"); the cells and answer lines are made by the solve and are always well-formed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace report {

// Width of a text in a column of monospaced output: one per code point, so that the two-byte
// Cyrillic letters count once. A byte outside a well-formed sequence also counts one.
//   "x1" -> 2     "свободные" -> 9     "невязки" -> 7
std::size_t DisplayWidth(std::string_view text);

// The text with every byte that would not print as itself written as "\xNN": control characters
// (U+0000 to U+001F and U+007F to U+009F), the bidirectional formatting characters (U+200E,
// U+200F, U+202A to U+202E, U+2066 to U+2069), each byte of their UTF-8 form, and bytes outside a
// well-formed UTF-8 sequence. Everything else, Cyrillic included, is kept. So a message about a
// field that holds a NUL byte, a tab, an escape sequence or a right-to-left override stays on
// one line, in order, and cannot drive the terminal.
//   "'\t1' is not …"   -> "'\x09' …"      "'\xFF'" -> "'\xFF'"      "Не все" -> "Не все"
//   U+009B            -> "\xC2\x9B"      U+202E    -> "\xE2\x80\xAE"
std::string PrintableText(std::string_view text);

}  // namespace report
