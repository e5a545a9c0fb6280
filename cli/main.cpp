// trivekta-table: the solve of the Trivekta window, without a window. See HelpText() for the
// command line, batch.h for how the work is split up and tool.h for the whole of it; this file
// only supplies what a process has: its streams, the regional settings and the PDF writer.
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/locale_separator.h"
#include "cli/tool.h"
#include "numtext/faults.h"

#ifdef TRIVEKTA_HAVE_PDF
#include "cli/pdf_worksheet.h"
#endif

int main(int argc, char** argv) {
  numtext::ResetFloatingPoint();
  std::ios::sync_with_stdio(false);

  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  cli::ToolEnvironment environment;
  environment.localeSeparator = cli::LocaleSeparator();
#ifdef TRIVEKTA_HAVE_PDF
  environment.writePdf = cli::WritePdfWorksheet;
#endif
  return cli::RunTool(args, environment, std::cin, std::cout, std::cerr);
}
