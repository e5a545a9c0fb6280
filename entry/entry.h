// Coefficient entry: what may be typed into the window's twelve fields, when a system is refused,
// and how each field's text becomes an element of the system. The same rules hold for the n(n+1)
// fields of a system of n equations, a11 … a1n, b1, a21 … bn, row by row: element k (counted
// from 1) belongs to field k.
//
// The window hooks KeyAccepted into every field and calls ReadFields at the start of a solve; the
// command-line tool calls ReadFields on the texts it is given. No Qt in here.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "numtext/separator.h"

namespace entry {

// The window's system: three equations, twelve fields.
inline constexpr int kFieldCount = 12;

using FieldTexts = std::array<std::string, kFieldCount>;

// The message that refuses an incomplete system.
inline constexpr std::string_view kIncompleteMessage = "Не все поля заполнены!!!";

// The example system that the fields hold at start (decimal comma).
inline const FieldTexts kExampleSystem = {"1,14",  "-2,15", "-5,11", "-4,16", "-0,71", "0,81",
                                          "-0,02", "-0,17", "0,42",  "-1,13", "7,05",  "6,15"};

// The key filter: a typed character is kept only if it is ",", "-" or a digit "0" to "9". Every
// other typed character is discarded, control characters included (Backspace, Enter, Escape and
// the Ctrl+letter codes). The comma is fixed: it does not follow the separator.
bool KeyAccepted(char32_t typed);

// The completeness check: false when a field is empty, or else when a field is exactly "0".
// "0,0", "00" and "-0" pass.
bool FieldsComplete(std::span<const std::string> fields);
// The field (from 0) that makes FieldsComplete false, or nothing when it is true.
//   {"1", "", "0"} -> 1     {"1", "0", "0"} -> 1     {"1", "0,0"} -> nothing
std::optional<std::size_t> IncompleteField(std::span<const std::string> fields);

// Sets element k (counted from 1) from a field's text. A text that begins with "-" parses the rest
// (from its second character) and then negates the stored element, so "-0" stores negative zero
// and "--2,5" stores 2.5; the conversion error then quotes the rest without that minus. Raises
// EConvertError for a text that is not a number and EOverflow for one beyond the double range;
// the element is written only after its text has parsed.
void StoreCoefficient(std::span<double> elements, std::string_view text, int k, numtext::DecimalSeparator separator);

// The entry stage of a solve. Returns false, with nothing changed, when FieldsComplete refuses the
// fields (the caller shows kIncompleteMessage). Otherwise stores every element in field order
// with StoreCoefficient and returns true; an error from field k leaves the elements before it
// stored and those from k on as they were. `elements` has one place a field.
bool ReadFields(std::span<const std::string> fields, std::span<double> elements, numtext::DecimalSeparator separator);

}  // namespace entry
