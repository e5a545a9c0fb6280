// The whole of trivekta-table as one function, without a process around it: the native program's
// main and the WebAssembly module both call it, with the streams and the regional settings' separator
// they have.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "cli/generate_command.h"
#include "numtext/separator.h"

namespace cli {

struct ToolEnvironment {
  // The regional settings' separator, used where no --separator is given; std::nullopt where the
  // settings name no locale, so that check may take the separator from the table itself.
  std::optional<numtext::DecimalSeparator> localeSeparator;
  PdfWriter writePdf;    // empty: no PDF worksheets in this build
  unsigned threads = 0;  // for a batch: 0 uses every processor
};

// `args` without the program name. Reads standard input from `in` (a batch, or a table to check),
// writes the reports to `out` and the messages to `err`, and returns the exit status.
int RunTool(std::span<const std::string_view> args, const ToolEnvironment& environment, std::istream& in,
            std::ostream& out, std::ostream& err);

}  // namespace cli
