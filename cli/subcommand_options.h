// The one option loop of the tool, for the main command line and its subcommands ("check",
// "generate"): "--name VALUE" or "--name=VALUE", flags "--name", every other argument
// positional. An argument counts as an option only when it begins with "-" and a letter (or "--"
// and a letter), so that field texts such as "-2,15" stay positional; "--" ends the options.
// "--help" (or "-h") and "--version" end the reading at once: what follows them is not looked at.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numtext/separator.h"

namespace cli {

struct SubcommandArgs {
  std::map<std::string, std::string, std::less<>> values;  // option name without "--" -> value
  std::set<std::string, std::less<>> flags;                // flag names without "--"
  std::vector<std::string> positional;
  bool help = false;
  bool version = false;  // only where "version" is one of the flags
};

// `names` lists the options that take a value, `flags` those that take none (kept in `flags`,
// and in `values` with the value ""). Returns the error, one line, or "" on success.
//   {"--count", "3", "--seed=7"}  -> values count=3, seed=7
//   {"--count"}                   -> "option '--count' needs a value"
//   {"--colour", "red"}           -> "unknown option '--colour'"
//   {"--exact", "1"}              -> flags exact, positional "1" (with "exact" among the flags)
//   {"--quiet=1"}, flag "quiet"   -> "option '--quiet' takes no value"
// With `russian`, the same errors in Russian, for the subcommand whose every message is Russian
// ("check"): "неизвестный параметр «--colour»", "параметру «--count» нужно значение",
// "параметр «--quiet» пишется без значения".
std::string ParseSubcommandArgs(std::span<const std::string_view> args, std::span<const std::string_view> names,
                                SubcommandArgs& parsed, std::span<const std::string_view> flags = {},
                                bool russian = false);

// A whole number from `low` to `high`, written in decimal digits only; std::nullopt otherwise.
std::optional<std::uint64_t> WholeNumber(std::string_view text, std::uint64_t low, std::uint64_t high);

}  // namespace cli
