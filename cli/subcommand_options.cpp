/*
 * Reads a subcommand's arguments in one pass, sorting each into positional texts, flags or named
 * values, and stops early for help, version or the first error. The caller names the value options
 * and the flags, and any other option-shaped argument is an error. WholeNumber then checks a value
 * text as a bounded decimal number.
 */
#include "cli/subcommand_options.h"

#include <algorithm>
#include <charconv>

#include "cli/command_line.h"

namespace cli {

std::string ParseSubcommandArgs(std::span<const std::string_view> args, std::span<const std::string_view> names,
                                SubcommandArgs& parsed, std::span<const std::string_view> flags, bool russian) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Anything after "--", or anything LooksLikeOption rejects, is kept as positional. A field
    // text such as "-2,15" lands here.
    if (optionsEnded || !(arg == "--" || LooksLikeOption(arg))) {
      parsed.positional.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
      return {};
    }
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // Only the first '=' splits: "--seed=a=b" gives name "--seed" and value "a=b".
    if (const std::size_t equals = arg.find('='); equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    // A single-dash name such as "-x" leaves `bare` empty, so it matches no flag and no value
    // option and is reported as unknown below.
    const std::string_view bare = name.starts_with("--") ? name.substr(2) : std::string_view();
    // Flags are looked up before value options, so a name listed in both acts as a flag.
    if (!bare.empty() && std::find(flags.begin(), flags.end(), bare) != flags.end()) {
      if (value)
        return russian ? "параметр «" + std::string(name) + "» пишется без значения"
                       : "option '" + std::string(name) + "' takes no value";
      if (bare == "version") {
        parsed.version = true;
        return {};
      }
      parsed.flags.emplace(bare);
      // A repeated flag does no harm: the set and the map each keep one entry.
      parsed.values.insert_or_assign(std::string(bare), std::string());
      continue;
    }
    if (bare.empty() || std::find(names.begin(), names.end(), bare) == names.end())
      return russian ? "неизвестный параметр «" + std::string(name) + "»"
                     : "unknown option '" + std::string(name) + "'";
    if (!value) {
      if (i + 1 == args.size())
        return russian ? "параметру «" + std::string(name) + "» нужно значение"
                       : "option '" + std::string(name) + "' needs a value";
      // The next argument is taken whatever it looks like, so {"--count", "--seed"} sets count to
      // "--seed".
      value = args[++i];
    }
    // A repeated option keeps its last value.
    parsed.values.insert_or_assign(std::string(bare), std::string(*value));
  }
  return {};
}

std::optional<std::uint64_t> WholeNumber(std::string_view text, std::uint64_t low, std::uint64_t high) {
  // Digits only: an empty text, a sign, a space or a trailing letter gives std::nullopt before
  // from_chars runs.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A text beyond the range of std::uint64_t, such as twenty nines, fails with result_out_of_range
  // and also gives std::nullopt.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace cli
