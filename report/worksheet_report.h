// Worksheets written out: the pages of teach/worksheet.h in a markup language.
//
//   lines     the field texts ";"-separated, one system a line (input for the batch mode): twelve
//             for three equations, n(n+1) for n
//   markdown  the pages in order; tables and answers as HTML blocks, a page break before the key
//             and before each sheet of its own
//   html      a whole page; every page of the worksheet begins on a new printed page
//   latex     a whole document (T2A, Russian babel), \newpage between pages; the sheets printed
//             across (LandscapeBlankTables) in pdflscape's landscape
//   pdf       each page as a small HTML document of its own (PdfPageHtml), printed one after the
//             other, so that a long worksheet never has to be held whole
// Every negative number is printed with the true minus sign (U+2212, "$-$" in LaTeX math).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "teach/worksheet.h"

namespace report {

enum class WorksheetFormat { kLines, kMarkdown, kHtml, kLatex, kPdf };

// The document's start and end, and one page, for markdown, html and latex.
void AppendWorksheetStart(WorksheetFormat format, const teach::WorksheetOptions& options, std::string& out);
void AppendWorksheetPage(const teach::Page& page, bool firstPage, WorksheetFormat format,
                         const teach::WorksheetOptions& options, std::string& out);
void AppendWorksheetEnd(WorksheetFormat format, std::string& out);

// One line of the lines format, ending in "\n".
void AppendFieldsLine(std::span<const std::string> fields, std::string& out);

// A blank table of five or more equations has n + 4 cells a row, which at 19 mm each (as four
// equations' cells: room for a nine-character number written by hand, such as "−123,9005") are
// wider than the 174 mm of a portrait A4 line; the pages that hold one are printed across, as A4
// landscape: in the PDF, in HTML as the named page "across" of the print style, and in LaTeX.
bool LandscapeBlankTables(int equations, bool blankTables);
bool LandscapePage(const teach::Page& page, const teach::WorksheetOptions& options);

// A page as a whole HTML document of its own, for the PDF writer.
std::string PdfPageHtml(const teach::Page& page, const teach::WorksheetOptions& options);

// The whole worksheet (not kPdf), made a system (lines) or a page at a time. After each, `piece`
// is called with `out`, so that a long worksheet can be written as it is made (it may write and
// clear `out`). False with `error` set when the settings keep no system; false with `error` left
// empty when `piece` returns false.
using WorksheetPiece = std::function<bool(std::string& out)>;
bool AppendWorksheet(const teach::WorksheetOptions& options, WorksheetFormat format, std::string& out,
                     std::string& error, const WorksheetPiece& piece = {});

}  // namespace report
