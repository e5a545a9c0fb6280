// trivekta-table: the solve of the Trivekta window, without a window. See HelpText() for the
// command line and batch.h for how the work is split up.
#include <csignal>
#include <iostream>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/check_command.h"
#include "cli/command_line.h"
#include "cli/generate_command.h"
#include "cli/locale_separator.h"
#include "numtext/faults.h"
#include "report/utf8.h"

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
  // The teacher's subcommands; no field text can be either word.
  if (!args.empty() && (args[0] == "check" || args[0] == "generate")) {
    const std::span<const std::string_view> rest = std::span(args).subspan(1);
    if (args[0] == "check") return cli::RunCheckCommand(rest, cli::StatedLocaleSeparator(), std::cin, std::cout, std::cerr);
#ifdef TRIVEKTA_HAVE_PDF
    const cli::PdfWriter writePdf = cli::WritePdfWorksheet;
#else
    const cli::PdfWriter writePdf;
#endif
    return cli::RunGenerateCommand(rest, cli::LocaleSeparator(), writePdf, std::cout, std::cerr);
  }
  const cli::CommandLine command = cli::ParseCommandLine(args);
  switch (command.action) {
    case cli::CommandLine::Action::kHelp:
      std::cout << cli::HelpText();
      std::cout.flush();
      if (std::cout) return cli::kExitAllSolved;
      std::cerr << "trivekta-table: cannot write the output\n";
      return cli::kExitNotAllSolved;
    case cli::CommandLine::Action::kVersion:
      std::cout << cli::VersionText();
      std::cout.flush();
      if (std::cout) return cli::kExitAllSolved;
      std::cerr << "trivekta-table: cannot write the output\n";
      return cli::kExitNotAllSolved;
    case cli::CommandLine::Action::kUsageError:
      // The error may quote an argument, which may hold anything.
      std::cerr << "trivekta-table: " << report::PrintableText(command.error) << '\n' << cli::UsageText();
      return cli::kExitUsage;
    case cli::CommandLine::Action::kRun:
      break;
  }

  cli::RunOptions options;
  options.format = command.format;
  options.separator = command.separator.value_or(cli::LocaleSeparator());
  options.explain = command.explain;
  options.exact = command.exact;
  try {
    if (command.fields.empty()) return cli::RunBatch(std::cin, options, std::cout, std::cerr);
    if (command.fields.size() != entry::kFieldCount) return cli::RunFields(command.fields, options, std::cout, std::cerr);
    entry::FieldTexts fields;
    for (std::size_t k = 0; k < fields.size(); ++k) fields[k] = command.fields[k];
    return cli::RunFields(fields, options, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << "trivekta-table: out of memory\n";
  } catch (const std::exception& error) {
    std::cerr << "trivekta-table: " << error.what() << '\n';
  }
  return cli::kExitNotAllSolved;
}
