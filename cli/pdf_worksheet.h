// The worksheet printed to PDF with Qt's PDF writer. Only built where Qt Gui is available
// (TRIVEKTA_HAVE_PDF); the tool without it says so when asked for a PDF.
#pragma once

#include <string>

#include "cli/generate_command.h"

namespace cli {

// Lays out each HTML page that `nextPage` gives on A4, upright or across as the page asks (a page
// whose content overflows goes on over more sheets of the same) and writes the PDF to the open file `fd`, page by page,
// so that only the page at hand is held. Runs on Qt's offscreen platform, so no display is needed; the text is set in
// Liberation Sans (DejaVu Sans where that is missing), which cover Cyrillic. Returns "" or why
// the file could not be written.
std::string WritePdfWorksheet(const PdfPageSource& nextPage, int fd);

}  // namespace cli
