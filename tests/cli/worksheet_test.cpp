// Worksheet systems and the markup formats: every promise of a generated system checked on a
// few thousand of them, the same systems for the same seed, and escaping of hostile texts.
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "cli/generate.h"
#include "cli/worksheet.h"
#include "numtext/number_text.h"
#include "report/markup.h"
#include "report/report.h"
#include "solver/exact_solution.h"

namespace {

using numtext::kComma;

std::vector<cli::GeneratedSystem> Generate(int count, std::uint64_t seed, int decimals = 2, int range = 10) {
  cli::GenerateOptions options;
  options.count = count;
  options.seed = seed;
  options.decimals = decimals;
  options.range = range;
  std::string error;
  auto systems = cli::GenerateSystems(options, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(systems.size(), static_cast<std::size_t>(count));
  return systems;
}

std::string Lines(const std::vector<cli::GeneratedSystem>& systems) {
  std::string out;
  cli::AppendWorksheet(systems, cli::WorksheetFormat::kLines, kComma, out);
  return out;
}

// ‖A⁻¹‖∞ by another road than the generator's adjugate: the three columns of the inverse as
// exact solutions of A·x = e_j.
mpq_class InverseNorm(const solver::ExactMatrix& m) {
  std::array<mpq_class, 3> rowSums{0, 0, 0};
  for (int j = 0; j < 3; ++j) {
    solver::ExactMatrix unit = m;
    for (int i = 0; i < 3; ++i) unit[static_cast<std::size_t>(4 * i + 3)] = i == j ? 1 : 0;
    const auto column = solver::SolveExactly(unit);
    EXPECT_TRUE(column);
    for (int i = 0; i < 3; ++i) rowSums[static_cast<std::size_t>(i)] += abs((*column)[static_cast<std::size_t>(i)]);
  }
  return std::max({rowSums[0], rowSums[1], rowSums[2]});
}

TEST(Generate, EverySystemKeepsEveryPromise) {
  // Several option settings, a few thousand systems in all.
  const struct {
    int count;
    std::uint64_t seed;
    int decimals;
    int range;
  } settings[] = {{2000, 1, 2, 10}, {500, 99, 0, 20}, {500, 7, 4, 3}, {300, 12345, 1, 1000}};
  for (const auto& s : settings) {
    SCOPED_TRACE(testing::Message() << "seed " << s.seed << ", decimals " << s.decimals << ", range " << s.range);
    for (const cli::GeneratedSystem& system : Generate(s.count, s.seed, s.decimals, s.range)) {
      const solver::ExactMatrix m = solver::ExactFieldValues(system.fields, kComma);
      for (std::size_t k = 0; k < 12; ++k) {
        const std::string& text = system.fields[k];
        ASSERT_NE(text, "0");
        ASSERT_NE(sgn(m[k]), 0) << text;
        ASSERT_LE(abs(m[k]), s.range) << text;
        const std::size_t comma = text.find(',');
        ASSERT_LE(comma == std::string::npos ? 0 : text.size() - comma - 1, static_cast<std::size_t>(s.decimals)) << text;
      }
      ASSERT_EQ(system.run.outcome, report::Outcome::kSolved) << Lines({system});
      const solver::Calculation& calc = system.run.calculation;
      for (const double pivot : {calc.Coefficients().a(1, 1), calc.Kept(2, 5), calc.Kept(3, 8)})
        ASSERT_GE(std::fabs(pivot), cli::kMinPivot) << Lines({system});
      mpq_class norm = 0;
      for (int i = 0; i < 3; ++i)
        norm = std::max(norm, mpq_class(abs(m[4 * i]) + abs(m[4 * i + 1]) + abs(m[4 * i + 2])));
      ASSERT_LE(norm * InverseNorm(m), cli::kMaxCondition) << Lines({system});
      const auto exact = solver::SolveExactly(m);
      ASSERT_TRUE(exact);
      const std::array<double, 3>& answer = calc.Corrected();
      for (int i = 0; i < 3; ++i) {
        // The number shown: the fixed text of the corrected value.
        const mpq_class shown = solver::ExactFieldValue(numtext::FixedText(answer[static_cast<std::size_t>(i)], kComma), kComma);
        ASSERT_LE(abs(shown - (*exact)[static_cast<std::size_t>(i)]), mpq_class(1, 10000)) << Lines({system});
      }
    }
  }
}

TEST(Generate, SameSeedSameSystems) {
  const std::string first = Lines(Generate(20, 2026));
  EXPECT_EQ(Lines(Generate(20, 2026)), first);
  EXPECT_NE(Lines(Generate(20, 2027)), first);
  // A shorter run is the start of a longer one.
  EXPECT_TRUE(first.starts_with(Lines(Generate(5, 2026))));
  // Pinned, so that a change of generator or of platform shows: the same on every machine.
  EXPECT_TRUE(first.starts_with("1,1;5,13;4,19;5,87;9,95;3,37;7,73;2,4;9,32;-8,67;-9,21;-6,24\n")) << first.substr(0, 80);
  // The seeds 0 and 2^64 - 1 work like any other.
  EXPECT_NE(Lines(Generate(3, 0)), Lines(Generate(3, UINT64_MAX)));
}

TEST(Generate, UnitsText) {
  const struct {
    std::int64_t units;
    int decimals;
    const char* text;
  } cases[] = {{-215, 2, "-2,15"}, {110, 2, "1,1"}, {300, 2, "3"}, {5, 2, "0,05"}, {-5, 0, "-5"}, {1, 4, "0,0001"}};
  for (const auto& c : cases) EXPECT_EQ(cli::UnitsText(c.units, c.decimals, kComma), c.text);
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
    report::AppendHtmlText(c.text, html);
    report::AppendLatexText(c.text, latex);
    EXPECT_EQ(html, c.html) << c.text;
    EXPECT_EQ(latex, c.latex) << c.text;
  }
}

TEST(Markup, SolveReportsWithAHostileSeparator) {
  // Any one character may be the separator, so it reaches every cell of the table.
  const entry::FieldTexts fields = {"1&5", "2", "3", "4", "5", "6", "8", "9", "1", "2", "4", "7"};
  const report::SystemRun run = report::RunSystem(fields, numtext::DecimalSeparator('&'));
  ASSERT_EQ(run.outcome, report::Outcome::kSolved);
  std::string html, latex;
  report::AppendReport(run, report::Format::kHtml, html);
  report::AppendReport(run, report::Format::kLatex, latex);
  EXPECT_NE(html.find("<td>1&amp;5</td>"), std::string::npos) << html;
  EXPECT_EQ(html.find("&5"), std::string::npos);
  EXPECT_NE(latex.find(" & 1\\&5 & "), std::string::npos) << latex;
  EXPECT_NE(html.find("x1= "), std::string::npos);
  EXPECT_NE(latex.find("\\textbf{ОТВЕТ:}"), std::string::npos);
}

}  // namespace
