// trivekta-table generate: worksheets of random systems with their answer keys.
#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "numtext/separator.h"

namespace cli {

// Prints the HTML worksheet `html` to a PDF file at `path` (A4); returns "" or the error.
using PdfWriter = std::function<std::string(const std::string& html, const std::string& path)>;

// `args` after the word "generate". `localeSeparator` is the regional settings' separator, used
// unless --separator is given; `writePdf` is empty when the tool was built without Qt Gui.
// Exit status 0 on success, 1 when the systems cannot be found or written, 2 for a wrong
// command line.
int RunGenerateCommand(std::span<const std::string_view> args, numtext::DecimalSeparator localeSeparator,
                       const PdfWriter& writePdf, std::ostream& out, std::ostream& err);

std::string_view GenerateHelpText();

}  // namespace cli
