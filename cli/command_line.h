// The command line of trivekta-table.
//
//   trivekta-table [--format text|csv|markdown|json|html|latex] [--separator C] [--explain] [--exact] [F1 … F12]
//   ("check" and "generate" as the first argument are subcommands: check_command.h,
//   generate_command.h)
//
// Field texts often begin with "-" ("-2,15", even "--2,5"), so an argument counts as an option
// only when it begins with "-" followed by a letter; every other argument is a field text, kept
// verbatim. "--" ends the options: everything after it is a field text.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numtext/separator.h"
#include "report/report.h"

namespace cli {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::string error;  // for kUsageError: what is wrong, one line

  report::Format format = report::Format::kText;
  std::optional<numtext::DecimalSeparator> separator;  // none: follow the regional settings
  std::vector<std::string> fields;                     // n(n+1) for n equations, or none to read standard input
  bool explain = false;                                // how each written cell was obtained (text and json only)
  bool exact = false;  // the exact solution and the answer's errors (text and json only)
};

// `args` without the program name.
//   {"--format", "json"}             -> kRun, json, read standard input
//   {"--format=csv", "1", … "12"}    -> kRun, csv, twelve fields
//   {"-2,15", … }                    -> "-2,15" is a field text
//   {"--separator", ",,"}            -> kUsageError: not one character
//   {"1", … "6"}                     -> kRun, two equations
//   {"1", "2", "3"}                  -> kUsageError: three field texts
CommandLine ParseCommandLine(std::span<const std::string_view> args);

// True for an argument that is an option: "-" and a letter, or "--" and a letter. "-2,15" and
// "--2,5" are field texts.
bool LooksLikeOption(std::string_view arg);

// One line of usage, printed after a command-line error.
std::string_view UsageText();

// What --help prints.
std::string_view HelpText();

// What --version prints: the program's name and the project version, one line.
std::string_view VersionText();

}  // namespace cli
