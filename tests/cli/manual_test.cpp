// The manual page trivekta-table(1) against the tool's own --help texts. The page is written by
// hand, so nothing else keeps it in step: an option or a format added to the tool must also be
// documented in the page's section for its command, and an option dropped from the tool must
// leave the page.
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/run_tool.h"

namespace {

using clitest::RunTool;
using clitest::ToolRun;

std::string Page() {
  const std::string page = clitest::ReadWholeFile(TRIVEKTA_TABLE_MANUAL);
  EXPECT_FALSE(page.empty()) << "cannot read " << TRIVEKTA_TABLE_MANUAL;
  return page;
}

// The source lines from ".SH heading" (quoted or not) up to the next ".SH"; "" when the page has
// no such section.
std::string Section(const std::string& page, const std::string& heading) {
  std::istringstream lines(page);
  std::string section;
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(".SH")) {
      std::string name = line.substr(3);
      name.erase(0, name.find_first_not_of(' '));
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
      if (inside) break;
      inside = name == heading;
      continue;
    }
    if (inside) section += line + '\n';
  }
  return section;
}

// Options as a help text prints them: "-" or "--" and a lower-case name, at the start of a word
// or after "[", "|", "(" or ",". Field texts such as "-2,15" and words such as "-R" are not options.
std::set<std::string> HelpOptions(const std::string& help) {
  static const std::regex option(R"((?:^|[\s\[|(,'])(--?[a-z][a-z-]*))");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
    found.insert((*it)[1].str());
  return found;
}

// The formats that the help's usage names: "--format text|csv|…".
std::vector<std::string> HelpFormats(const std::string& help) {
  static const std::regex list(R"(--format ([a-z]+(?:\|[a-z]+)+))");
  std::smatch match;
  std::vector<std::string> formats;
  if (!std::regex_search(help, match, list)) return formats;
  std::istringstream names(match[1].str());
  for (std::string name; std::getline(names, name, '|');) formats.push_back(name);
  return formats;
}

// "--format" as the page's source writes it: "\-\-format", not followed by more of a name and
// not the tail of a longer option ("\-h" inside "\-\-help").
bool PageHasOption(const std::string& text, const std::string& option) {
  std::string escaped;
  for (const char c : option) escaped += c == '-' ? std::string(R"(\\-)") : std::string(1, c);
  return std::regex_search(text, std::regex("(?:^|[^-])" + escaped + "(?![a-z]|\\\\-)"));
}

struct Command {
  std::vector<std::string> helpArgs;
  std::string optionsSection;
  std::string formatsSection;
};

const Command kCommands[] = {
    {{"--help"}, "OPTIONS", "OUTPUT FORMATS"},
    {{"check", "--help"}, "MARKING A TABLE", "MARKING A TABLE"},
    {{"generate", "--help"}, "GENERATING WORKSHEETS", "GENERATING WORKSHEETS"},
};

TEST(ManualPage, DocumentsEveryOptionAndFormatOfEachHelp) {
  const std::string page = Page();
  for (const Command& command : kCommands) {
    const ToolRun run = RunTool(command.helpArgs);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string options = Section(page, command.optionsSection);
    const std::string formats = Section(page, command.formatsSection);
    ASSERT_FALSE(options.empty()) << "the page has no section " << command.optionsSection;
    ASSERT_FALSE(formats.empty()) << "the page has no section " << command.formatsSection;

    const std::set<std::string> helpOptions = HelpOptions(run.out);
    EXPECT_TRUE(helpOptions.contains("--format")) << "the option pattern no longer reads the help:\n" << run.out;
    for (const std::string& option : helpOptions)
      EXPECT_TRUE(PageHasOption(options, option))
          << command.helpArgs.front() << " prints " << option << ", which section " << command.optionsSection
          << " of the page does not document";

    const std::vector<std::string> helpFormats = HelpFormats(run.out);
    EXPECT_GE(helpFormats.size(), 4u) << "the format pattern no longer reads the help's usage:\n" << run.out;
    // Each format is an item of its own: a line ".B name".
    for (const std::string& format : helpFormats)
      EXPECT_NE(formats.find("\n.B " + format + "\n"), std::string::npos)
          << command.helpArgs.front() << " names the format " << format << ", which section " << command.formatsSection
          << " of the page does not describe";
  }
}

TEST(ManualPage, NamesNoOptionThatTheToolLacks) {
  std::set<std::string> known;
  for (const Command& command : kCommands) known.merge(HelpOptions(RunTool(command.helpArgs).out));
  const std::string page = Page();
  // A name may hold "\-" itself: "\-\-blank\-tables".
  static const std::regex option(R"(\\-\\-[a-z](?:[a-z]|\\-)*)");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), option); it != std::sregex_iterator(); ++it) {
    std::string name = std::regex_replace(it->str(), std::regex(R"(\\-)"), "-");
    EXPECT_TRUE(known.contains(name)) << "the page names " << name << ", which no --help text prints";
  }
}

// The number of field texts that makes a system of n equations: the help and the page's INPUT
// section give the same list, which is the one the tool takes.
TEST(ManualPage, StatesTheSizeRuleOfTheHelp) {
  const std::string counts = "6, 12, 20, 30, 42, 56, 72 or 90";
  const ToolRun help = RunTool({"--help"});
  std::string helpText = std::regex_replace(help.out, std::regex(R"(\s+)"), " ");
  EXPECT_NE(helpText.find(counts), std::string::npos) << help.out;
  const std::string input = std::regex_replace(Section(Page(), "INPUT"), std::regex(R"(\s+)"), " ");
  EXPECT_NE(input.find(counts), std::string::npos) << "the page's INPUT section does not give the field counts";
  // And the tool refuses a count between them with the same list.
  EXPECT_NE(RunTool({"1", "2", "3", "4", "5", "6", "7"}).err.find(counts), std::string::npos);
}

// The pattern itself, on a help fragment with the traps that the real texts hold.
TEST(ManualPage, HelpOptionsSkipsFieldTextsAndWords) {
  const std::set<std::string> expected = {"--count", "--format", "--help", "-h"};
  EXPECT_EQ(HelpOptions("Usage: x [--count N] [--format a|b]\n  -h, --help  from -R to R, e.g. -2,15 "
                        "and single-division\n"),
            expected);
  EXPECT_TRUE(PageHasOption(".BR \\-h \", \" \\-\\-help\n", "-h"));
  EXPECT_FALSE(PageHasOption(".B \\-\\-help\n", "-h"));
  EXPECT_FALSE(PageHasOption(".B \\-\\-formats\n", "--format"));
  EXPECT_TRUE(PageHasOption(".BI \\-\\-format= format\n", "--format"));
}

}  // namespace
