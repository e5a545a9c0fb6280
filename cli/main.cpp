// trivekta-table: the solve of the Trivekta window, without a window. See HelpText() for the
// command line, batch.h for how the work is split up and tool.h for the whole of it; this file
// only supplies what a process has: its streams, the regional settings and the PDF writer.
#include <csignal>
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
#ifdef SIGXFSZ
  // Past a file-size limit a write then fails with EFBIG, which the tool reports, rather than
  // the signal ending it with a half-written file.
  std::signal(SIGXFSZ, SIG_IGN);
#endif

  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  cli::ToolEnvironment environment;
  environment.localeSeparator = cli::StatedLocaleSeparator();
#ifdef TRIVEKTA_HAVE_PDF
  environment.writePdf = cli::WritePdfWorksheet;
#endif
  return cli::RunTool(args, environment, std::cin, std::cout, std::cerr);
}
