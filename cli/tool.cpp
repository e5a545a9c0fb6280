/*
 * Runs one command line. The words check and generate go straight to their commands. Otherwise the
 * parsed command line picks help, version, a usage error or a run. A run reads a batch from `in`
 * when no field texts are given, and otherwise solves the given fields. An exception escaping a
 * run becomes one line on `err` and the status kExitNotAllSolved.
 */
#include "cli/tool.h"

#include <new>

#include "cli/batch.h"
#include "cli/check_command.h"
#include "cli/command_line.h"
#include "report/utf8.h"

namespace cli {

namespace {

int WriteText(std::string_view text, std::ostream& out, std::ostream& err) {
  out << text;
  out.flush();
  // A stream left failed after the flush is reported on `err`, and the status becomes
  // kExitNotAllSolved instead of success.
  if (out) return kExitAllSolved;
  err << "trivekta-table: cannot write the output\n";
  return kExitNotAllSolved;
}

}  // namespace

int RunTool(std::span<const std::string_view> args, const ToolEnvironment& environment, std::istream& in,
            std::ostream& out, std::ostream& err) {
  // The teacher's subcommands; no field text can be either word.
  if (!args.empty() && (args[0] == "check" || args[0] == "generate")) {
    const std::span<const std::string_view> rest = args.subspan(1);
    if (args[0] == "check") return RunCheckCommand(rest, environment.localeSeparator, in, out, err);
    // Unlike check, generate has no use for a missing locale separator, so the point stands in for
    // it.
    return RunGenerateCommand(rest, environment.localeSeparator.value_or(numtext::kPoint), environment.writePdf, out,
                              err);
  }
  const CommandLine command = ParseCommandLine(args);
  switch (command.action) {
    case CommandLine::Action::kHelp:
      return WriteText(HelpText(), out, err);
    case CommandLine::Action::kVersion:
      return WriteText(VersionText(), out, err);
    case CommandLine::Action::kUsageError:
      // The error may quote an argument, which may hold anything.
      err << "trivekta-table: " << report::PrintableText(command.error) << '\n' << UsageText();
      return kExitUsage;
    case CommandLine::Action::kRun:
      break;
  }

  RunOptions options;
  options.format = command.format;
  // Precedence: --separator first, then the regional settings, then the point.
  options.separator = command.separator.value_or(environment.localeSeparator.value_or(numtext::kPoint));
  options.threads = environment.threads;
  options.explain = command.explain;
  options.exact = command.exact;
  try {
    if (command.fields.empty()) return RunBatch(in, options, out, err);
    // Only a list of exactly kFieldCount texts is copied into the fixed array. Any other count is
    // passed on as the list.
    if (command.fields.size() != entry::kFieldCount) return RunFields(command.fields, options, out, err);
    entry::FieldTexts fields;
    for (std::size_t k = 0; k < fields.size(); ++k) fields[k] = command.fields[k];
    return RunFields(fields, options, out, err);
  } catch (const std::bad_alloc&) {
    err << "trivekta-table: out of memory\n";
  } catch (const std::exception& error) {
    err << "trivekta-table: " << error.what() << '\n';
  }
  return kExitNotAllSolved;
}

}  // namespace cli
