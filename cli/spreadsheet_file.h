// A spreadsheet's own file (.xlsx of Excel, .ods of LibreOffice), as students also hand tables in:
// its first sheet turned into tab-separated text that the table reader takes like a paste.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "numtext/separator.h"

namespace cli {

// A ZIP archive, as both formats are: it begins with a local file header.
bool IsZipArchive(std::string_view bytes);

// The first sheet, a line per row and a tab after each cell, cells as the text they show: the
// shown text of an .ods cell; for an .xlsx cell its shared or inline text, or its number with
// `separator` (else ".") as the decimal separator. False with `error` set (in Russian) for an
// archive that is neither, is damaged, or when the build has no spreadsheet support.
bool SpreadsheetAsText(std::string_view bytes, std::optional<numtext::DecimalSeparator> separator, std::string& text,
                       std::string& error);

}  // namespace cli
