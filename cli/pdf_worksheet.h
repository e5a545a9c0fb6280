// The worksheet printed to PDF with Qt's PDF writer. Only built where Qt Gui is available
// (TRIVEKTA_HAVE_PDF); the tool without it says so when asked for a PDF.
#pragma once

#include <string>

namespace cli {

// Lays out the HTML worksheet on A4 pages (its page breaks kept) and writes the PDF to `path`.
// Runs on Qt's offscreen platform, so no display is needed; the text is set in Liberation Sans
// (DejaVu Sans where that is missing), which cover Cyrillic. Returns "" or the error.
std::string WritePdfWorksheet(const std::string& html, const std::string& path);

}  // namespace cli
