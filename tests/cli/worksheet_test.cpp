// Worksheets in the markup formats, and escaping of hostile texts.
#include <string>

#include <gtest/gtest.h>

#include "cli/markup.h"
#include "cli/report.h"
#include "cli/worksheet.h"
#include "teach/generate.h"
#include "numtext/number_text.h"
#include "solver/exact_solution.h"

namespace {

using numtext::kComma;

std::vector<teach::GeneratedSystem> Generate(int count, std::uint64_t seed, int decimals = 2, int range = 10) {
  teach::GenerateOptions options;
  options.count = count;
  options.seed = seed;
  options.decimals = decimals;
  options.range = range;
  std::string error;
  auto systems = teach::GenerateSystems(options, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(systems.size(), static_cast<std::size_t>(count));
  return systems;
}

TEST(Worksheet, EquationsAndPages) {
  entry::FieldTexts fields = entry::kExampleSystem;
  EXPECT_EQ(cli::EquationText(fields, 1), "1,14·x₁ − 2,15·x₂ − 5,11·x₃ = −4,16");
  EXPECT_EQ(cli::EquationText(fields, 2), "−0,71·x₁ + 0,81·x₂ − 0,02·x₃ = −0,17");

  const auto systems = Generate(5, 3);
  std::string html, latex;
  cli::AppendWorksheet(systems, cli::WorksheetFormat::kHtml, kComma, html);
  cli::AppendWorksheet(systems, cli::WorksheetFormat::kLatex, kComma, latex);
  auto count = [](const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  // The key starts on a new page, two systems a page: 5 systems need 3 breaks.
  EXPECT_EQ(count(html, "<div class=\"pagebreak\">"), 3u);
  EXPECT_EQ(count(latex, "\\newpage"), 3u);
  EXPECT_EQ(count(html, "<table class=\"trivekta\">"), 5u);
  EXPECT_EQ(count(latex, "\\begin{tabular}"), 5u);
  EXPECT_NE(latex.find("1{,}"), std::string::npos);  // a decimal comma takes no space in math
}

TEST(Markup, HostileTextsEscaped) {
  const struct {
    std::string text;
    const char* html;
    const char* latex;
  } cases[] = {
      {"a<b>&\"c\"'", "a&lt;b&gt;&amp;&quot;c&quot;&#39;", "a\\textless{}b\\textgreater{}\\&\\textquotedbl{}c\\textquotedbl{}'"},
      {"50%_{x}$#", "50%_{x}$#", "50\\%\\_\\{x\\}\\$\\#"},
      {"a\\b~^|", "a\\b~^|", "a\\textbackslash{}b\\textasciitilde{}\\textasciicircum{}\\textbar{}"},
      {"--", "--", "-{}-{}"},
      {"\x01\xFF ж", "\xEF\xBF\xBD\xEF\xBF\xBD ж", "\xEF\xBF\xBD\xEF\xBF\xBD ж"},
      {"</td><script>", "&lt;/td&gt;&lt;script&gt;", "\\textless{}/td\\textgreater{}\\textless{}script\\textgreater{}"},
  };
  for (const auto& c : cases) {
    std::string html, latex;
    cli::AppendHtmlText(c.text, html);
    cli::AppendLatexText(c.text, latex);
    EXPECT_EQ(html, c.html) << c.text;
    EXPECT_EQ(latex, c.latex) << c.text;
  }
}

TEST(Markup, SolveReportsWithAHostileSeparator) {
  // Any one character may be the separator, so it reaches every cell of the table.
  const entry::FieldTexts fields = {"1&5", "2", "3", "4", "5", "6", "8", "9", "1", "2", "4", "7"};
  const cli::SystemRun run = cli::RunSystem(fields, numtext::DecimalSeparator('&'));
  ASSERT_EQ(run.outcome, cli::Outcome::kSolved);
  std::string html, latex;
  cli::AppendReport(run, cli::Format::kHtml, html);
  cli::AppendReport(run, cli::Format::kLatex, latex);
  EXPECT_NE(html.find("<td>1&amp;5</td>"), std::string::npos) << html;
  EXPECT_EQ(html.find("&5"), std::string::npos);
  EXPECT_NE(latex.find(" & 1\\&5 & "), std::string::npos) << latex;
  EXPECT_NE(html.find("x1= "), std::string::npos);
  EXPECT_NE(latex.find("\\textbf{ОТВЕТ:}"), std::string::npos);
}

}  // namespace
