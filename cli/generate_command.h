// trivekta-table generate: worksheets of random systems with their answer keys.
#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "numtext/separator.h"

namespace cli {

// A page of a worksheet: a whole HTML document, printed upright or across (A4 landscape).
struct PdfPage {
  std::string html;
  bool landscape = false;
};
// Gives the next page of a worksheet; false after the last page.
using PdfPageSource = std::function<bool(PdfPage& page)>;
// Prints each page that `nextPage` gives on A4 pages of a PDF written to the open file `fd` (not
// closed); returns "" or the error, a write error included.
using PdfWriter = std::function<std::string(const PdfPageSource& nextPage, int fd)>;

// `args` after the word "generate". `localeSeparator` is the regional settings' separator, used
// unless --separator is given; `writePdf` is empty when the tool was built without Qt Gui.
// Exit status 0 on success, 1 when the systems cannot be found or written, 2 for a wrong
// command line.
int RunGenerateCommand(std::span<const std::string_view> args, numtext::DecimalSeparator localeSeparator,
                       const PdfWriter& writePdf, std::ostream& out, std::ostream& err);

std::string_view GenerateHelpText();

}  // namespace cli
