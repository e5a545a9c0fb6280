// Worksheets in the markup formats, and escaping of hostile texts.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "report/markup.h"
#include "report/report.h"
#include "report/worksheet_report.h"
#include "teach/generate.h"
#include "teach/worksheet.h"
#include "numtext/number_text.h"
#include "solver/exact_solution.h"

namespace {

using numtext::kComma;

std::string Worksheet(report::WorksheetFormat format, int count, std::uint64_t seed, bool tasks = true, bool key = true,
                      bool blankTables = false, numtext::DecimalSeparator separator = kComma, int equations = 3,
                      bool guide = false) {
  teach::WorksheetOptions options;
  options.guide = guide;
  options.generate.equations = equations;
  options.generate.count = count;
  options.generate.seed = seed;
  options.generate.separator = separator;
  options.tasks = tasks;
  options.key = key;
  options.blankTables = blankTables;
  std::string out, error;
  EXPECT_TRUE(report::AppendWorksheet(options, format, out, error)) << error;
  return out;
}

std::size_t Count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Worksheet, EquationsWithTheTrueMinus) {
  const entry::FieldTexts fields = entry::kExampleSystem;
  EXPECT_EQ(teach::EquationText(fields, 1), "1,14·x₁ − 2,15·x₂ − 5,11·x₃ = −4,16");
  EXPECT_EQ(teach::EquationText(fields, 2), "−0,71·x₁ + 0,81·x₂ − 0,02·x₃ = −0,17");
  EXPECT_EQ(teach::PrintedNumber("x1= -0,6673"), "x1= −0,6673");
}

TEST(Worksheet, EquationsOfEverySize) {
  const std::vector<std::string> two = {"1", "-2", "3", "4", "5", "-6"};
  const std::vector<std::string> four = {"-1", "2", "3", "4", "5",  "6", "7", "8", "9", "-1",
                                         "2",  "3", "4", "5", "-6", "7", "8", "9", "1", "2"};
  const struct {
    const std::vector<std::string>& fields;
    int equations, row;
    const char* text;
  } cases[] = {
      {two, 2, 1, "1·x₁ − 2·x₂ = 3"},
      {two, 2, 2, "4·x₁ + 5·x₂ = −6"},
      {four, 4, 1, "−1·x₁ + 2·x₂ + 3·x₃ + 4·x₄ = 5"},
      {four, 4, 2, "6·x₁ + 7·x₂ + 8·x₃ + 9·x₄ = −1"},
      {four, 4, 4, "7·x₁ + 8·x₂ + 9·x₃ + 1·x₄ = 2"},
  };
  for (const auto& c : cases) EXPECT_EQ(teach::EquationText(c.fields, c.equations, c.row), c.text);
  // Nine unknowns: the subscripts run to ₉.
  std::vector<std::string> nine(90, "1");
  nine[8] = "-2,5";
  EXPECT_EQ(teach::EquationText(nine, 9, 1), "1·x₁ + 1·x₂ + 1·x₃ + 1·x₄ + 1·x₅ + 1·x₆ + 1·x₇ + 1·x₈ − 2,5·x₉ = 1");
  EXPECT_NE(teach::MarkingRules(2)[0].find("ответ — x1, x2 с четырьмя"), std::string::npos);
  EXPECT_NE(teach::MarkingRules(4)[0].find("ответ — x1, x2, x3, x4 с четырьмя"), std::string::npos);
  EXPECT_NE(teach::MarkingRules(9)[0].find("ответ — x1, x2, …, x9 с четырьмя"), std::string::npos);
  EXPECT_EQ(teach::MarkingRules(3), teach::MarkingRules());
}

// A worksheet of four equations: four equations a task, every table of the 19 rows of four, and
// variant codes that name the size.
TEST(Worksheet, FourEquations) {
  const std::string html = Worksheet(report::WorksheetFormat::kHtml, 2, 3, true, true, true, kComma, 4);
  // Each task's system, then its blank table; then the two keys.
  std::vector<std::size_t> rows;
  for (std::size_t at = html.find("<table class="); at != std::string::npos; at = html.find("<table class=", at + 1)) {
    const std::size_t end = html.find("</table>", at);
    std::size_t count = 0;
    for (std::size_t tr = html.find("<tr>", at); tr < end; tr = html.find("<tr>", tr + 1)) ++count;
    rows.push_back(count);
  }
  EXPECT_EQ(rows, (std::vector<std::size_t>{4, 19, 4, 19, 19, 19}));
  EXPECT_EQ(Count(html, "Вариант 3-1-n4"), 2u);
  EXPECT_EQ(Count(html, "x<sub>4</sub>"), 8u);
  EXPECT_EQ(Count(html, "<th>x4</th>"), 4u);
  EXPECT_EQ(Count(html, "<th>A3</th>"), 4u);
  EXPECT_EQ(Count(html, "x4= "), 2u);
  // The blank table keeps the given rows 1 to 4, columns 1 to 5, and nothing the student works out.
  const std::size_t blank = html.find("<table class=\"trivekta\">");
  const std::string firstBlank = html.substr(blank, html.find("</table>", blank) - blank);
  EXPECT_EQ(Count(firstBlank, "<td class=\"blank\">"), 18u * 8u - 4u * 5u);
  // The pages: one sheet a task, one key a page.
  EXPECT_EQ(Count(html, "<div class=\"pagebreak\">"), 3u);
  const std::string markdown = Worksheet(report::WorksheetFormat::kMarkdown, 1, 3, true, false, false, kComma, 4);
  EXPECT_EQ(Count(markdown, "\n    "), 4u);  // four lines of the code block
  EXPECT_EQ(Count(markdown, "·x₄ = "), 4u);
  const std::string latex = Worksheet(report::WorksheetFormat::kLatex, 1, 3, true, true, true, kComma, 4);
  EXPECT_NE(latex.find("\\begin{tabular}{|l|*{8}{p{1.55cm}|}}"), std::string::npos);
  EXPECT_NE(latex.find("\\begin{tabular}{l|rrrrrrrr}"), std::string::npos);
  EXPECT_EQ(Count(latex, "\\,x_4"), 4u);
  EXPECT_EQ(latex.find("longtable"), std::string::npos);
  EXPECT_EQ(latex.find("landscape"), std::string::npos);
  EXPECT_EQ(latex.find("fitline"), std::string::npos);
}

// Nine equations: the tables shrink to the width of the page, a blank one is a LaTeX longtable
// that may run on, on a page turned across (its cells 1,69 cm and 2 · 3 pt of gaps: 19 mm), and a
// key has a page of its own.
TEST(Worksheet, NineEquations) {
  const std::string latex = Worksheet(report::WorksheetFormat::kLatex, 2, 3, true, true, true, kComma, 9);
  EXPECT_NE(latex.find("\\usepackage{longtable}\n\\usepackage{pdflscape}\n"), std::string::npos);
  EXPECT_EQ(Count(latex, "\\begin{longtable}{|l|*{13}{p{1.69cm}|}}"), 2u);
  EXPECT_EQ(Count(latex, "\\begin{landscape}\n"), 2u);
  EXPECT_EQ(Count(latex, "\\end{landscape}\n"), 2u);
  // The systems and the keys scaled down to the line where their fields make them wider.
  EXPECT_NE(latex.find("\\usepackage{graphicx}\n\\newcommand{\\fitline}"), std::string::npos);
  EXPECT_EQ(Count(latex, "\\fitline{$\\left\\{\\begin{array}"), 2u);
  EXPECT_EQ(Count(latex, "\\fitline{\\begin{tabular}"), 2u);
  EXPECT_EQ(Count(latex, "\\begin{tabular}{l|rrrrrrrrrrrrr}"), 2u);
  const std::string html = Worksheet(report::WorksheetFormat::kHtml, 2, 3, false, true, false, kComma, 9);
  EXPECT_NE(html.find("table.trivekta th, table.trivekta td { padding: 0px 2px; font-size: 7.0pt; }"),
            std::string::npos);
  EXPECT_EQ(Count(html, "<div class=\"pagebreak\">"), 1u);
  EXPECT_EQ(Count(html, "<tr>"), 2u * 64u);
  // Three equations keep the style they always had.
  EXPECT_EQ(Worksheet(report::WorksheetFormat::kHtml, 1, 3).find("font-size: 7"), std::string::npos);
}

// Pages: the tasks part, then the key two systems a page; with blank tables a sheet a task.
TEST(Worksheet, PagesOfEachPart) {
  const struct {
    int count;
    bool tasks, key, blankTables;
    std::size_t breaks, keys, blanks;
  } cases[] = {
      {5, true, true, false, 3, 5, 0},    // 1 page of tasks, 3 of keys
      {7, true, false, false, 1, 0, 0},   // 6 tasks on the first page, 1 on the next
      {16, true, false, false, 2, 0, 0},  // 6 + 9 + 1
      {3, false, true, false, 1, 3, 0},   // 2 pages of keys
      {3, true, true, true, 4, 3, 3},     // 3 sheets, 2 pages of keys
      {2, true, false, true, 1, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " tasks " << c.tasks << " key " << c.key << " blank "
                                    << c.blankTables);
    const std::string html = Worksheet(report::WorksheetFormat::kHtml, c.count, 3, c.tasks, c.key, c.blankTables);
    const std::string latex = Worksheet(report::WorksheetFormat::kLatex, c.count, 3, c.tasks, c.key, c.blankTables);
    EXPECT_EQ(Count(html, "<div class=\"pagebreak\">"), c.breaks);
    EXPECT_EQ(Count(latex, "\\newpage"), c.breaks);
    EXPECT_EQ(Count(html, "<td class=\"blank\">") > 0, c.blanks > 0);
    EXPECT_EQ(Count(html, "<table class=\"trivekta\">"), c.keys + c.blanks);
    EXPECT_EQ(Count(html, "<table class=\"system\">"), c.tasks ? static_cast<std::size_t>(c.count) : 0u);
    EXPECT_EQ(Count(latex, "\\begin{tabular}"), c.keys + c.blanks);
    // The header lines and rules open every sheet a student gets, and only those.
    const std::size_t sheets = !c.tasks ? 0 : c.blankTables ? static_cast<std::size_t>(c.count) : 1;
    EXPECT_EQ(Count(html, "Фамилия, имя"), sheets);
    EXPECT_EQ(Count(html, teach::kRulesTitle), sheets);
    EXPECT_EQ(Count(latex, "Фамилия, имя"), sheets);
    // Each task names its variant, in the tasks and in the key.
    EXPECT_EQ(Count(html, "Вариант 3-"), (c.tasks ? c.count : 0) + (c.key ? c.count : 0));
  }
}

// The guide: a page of its own after the tasks, or after each sheet with blank tables; none with
// the key alone or when left out. Its title is the first thing on its page in every format.
TEST(Worksheet, GuidePageAfterTheTasks) {
  const struct {
    int count;
    bool tasks, key, blankTables, guide;
    std::size_t guides, breaks;
  } cases[] = {
      {5, true, true, false, true, 1, 4},   // tasks, guide, 3 pages of keys
      {5, true, true, false, false, 0, 3},  //
      {3, true, false, true, true, 3, 5},   // 3 sheets, each followed by the guide
      {3, false, true, false, true, 0, 1},  // the key alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " tasks " << c.tasks << " key " << c.key << " blank " << c.blankTables
                                    << " guide " << c.guide);
    const std::string html =
        Worksheet(report::WorksheetFormat::kHtml, c.count, 3, c.tasks, c.key, c.blankTables, kComma, 3, c.guide);
    const std::string latex =
        Worksheet(report::WorksheetFormat::kLatex, c.count, 3, c.tasks, c.key, c.blankTables, kComma, 3, c.guide);
    const std::string markdown =
        Worksheet(report::WorksheetFormat::kMarkdown, c.count, 3, c.tasks, c.key, c.blankTables, kComma, 3, c.guide);
    EXPECT_EQ(Count(html, "<div class=\"pagebreak\"></div>\n<div class=\"guide\">"), c.guides);
    EXPECT_EQ(Count(html, "<div class=\"pagebreak\">"), c.breaks);
    EXPECT_EQ(Count(latex, "\\newpage\n\\section*{Как заполнять таблицу"), c.guides);
    EXPECT_EQ(Count(latex, "\\newpage"), c.breaks);
    EXPECT_EQ(Count(markdown, "<div style=\"page-break-before: always\"></div>\n\n# Как заполнять таблицу"), c.guides);
  }
}

// A blank table carries the answer lines to fill in, one for each unknown.
TEST(Worksheet, BlankTablesCarryTheAnswerLines) {
  for (const int n : {2, 3, 9}) {
    const std::string html = Worksheet(report::WorksheetFormat::kHtml, 1, 3, true, false, true, kComma, n);
    const std::string latex = Worksheet(report::WorksheetFormat::kLatex, 1, 3, true, false, true, kComma, n);
    for (int j = 1; j <= n; ++j) {
      const std::string line = "x" + std::to_string(j) + " = ";
      EXPECT_EQ(Count(html, line + "____________"), 1u) << line;
      EXPECT_EQ(Count(latex, line + "\\rule{2.5cm}{0.4pt}"), 1u) << line;
    }
  }
}

// No heading is left alone at the foot of a page: in HTML the heading sits in its task's block,
// which the print style keeps whole; in LaTeX in a minipage.
TEST(Worksheet, HeadingsStayWithTheirTasks) {
  const std::string html = Worksheet(report::WorksheetFormat::kHtml, 4, 3);
  EXPECT_EQ(Count(html, "<div class=\"task\">\n<p class=\"task\">Задача "), 4u);
  EXPECT_EQ(Count(html, "<div class=\"key\">\n<p class=\"task\">Задача "), 4u);
  EXPECT_NE(html.find("div.task, div.key { page-break-inside: avoid; break-inside: avoid; }"), std::string::npos);
  const std::string latex = Worksheet(report::WorksheetFormat::kLatex, 4, 3);
  EXPECT_EQ(Count(latex, "\\begin{minipage}{\\linewidth}\n\\textbf{Задача "), 8u);
}

// The same minus everywhere: no number of a typeset worksheet starts with the ASCII hyphen. (The
// variant codes' dashes are not signs.)
TEST(Worksheet, OneMinusSignEverywhere) {
  for (const auto format : {report::WorksheetFormat::kHtml, report::WorksheetFormat::kMarkdown}) {
    std::string text = Worksheet(format, 6, 2026, true, true, true);
    for (const std::string_view notASign : {"Вариант 2026-", "utf-8"})
      for (std::size_t at; (at = text.find(notASign)) != std::string::npos;) text.erase(at, notASign.size());
    for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 1))
      ASSERT_FALSE(at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9') << text.substr(at - 20, 40);
    EXPECT_GT(Count(text, "−"), 50u);
  }
  // In LaTeX every number is set in math mode, where "-" is the minus.
  const std::string latex = Worksheet(report::WorksheetFormat::kLatex, 2, 2026);
  EXPECT_EQ(Count(latex, "-{}0"), 0u);
  EXPECT_GT(Count(latex, "$-"), 10u);
  EXPECT_NE(latex.find("1{,}"), std::string::npos);  // a decimal comma takes no space in math
}

// pdfLaTeX with T2A stops at a character it has no glyph for, such as the Arabic decimal
// separator U+066B: the worksheet declares it, and holds no other such character.
TEST(Worksheet, LatexCompilesWithAnySeparator) {
  for (const char* separator : {"\xD9\xAB", ",", ".", "&", "\xD1\x8E" /* ю */, "%"}) {
    SCOPED_TRACE(separator);
    const auto sep = numtext::DecimalSeparator::FromText(separator);
    ASSERT_TRUE(sep);
    const std::string latex = Worksheet(report::WorksheetFormat::kLatex, 2, 5, true, true, true, *sep, 3, true);
    const bool declared = latex.find("\\DeclareUnicodeCharacter{066B}{{,}}\n") != std::string::npos;
    EXPECT_EQ(declared, std::string_view(separator) == "\xD9\xAB");
    if (declared) {
      EXPECT_LT(latex.find("\\DeclareUnicodeCharacter"), latex.find("\\begin{document}"));
    }
    for (std::size_t at = 0; at < latex.size();) {
      const unsigned char lead = static_cast<unsigned char>(latex[at]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      const std::string_view c = std::string_view(latex).substr(at, length);
      const bool cyrillic = length == 2 && (lead == 0xD0 || lead == 0xD1);
      ASSERT_TRUE(length == 1 || cyrillic || c == "—" || (declared && c == separator)) << latex.substr(at, 40);
      at += length;
    }
    // Special characters of TeX are escaped inside the numbers.
    if (std::string_view(separator) == "&" || std::string_view(separator) == "%") {
      EXPECT_NE(latex.find(std::string("\\text{\\") + separator + "}"), std::string::npos);
    }
  }
}

// One worksheet pinned whole: a change to any text, number or page shows here.
TEST(Worksheet, GoldenMarkdown) {
  teach::WorksheetOptions options;
  options.generate.count = 3;
  options.generate.seed = 2026;
  options.generate.decimals = 1;
  options.generate.range = 1;
  std::string out, error;
  ASSERT_TRUE(report::AppendWorksheet(options, report::WorksheetFormat::kMarkdown, out, error)) << error;
  std::ifstream file(TRIVEKTA_WORKSHEET_GOLDEN, std::ios::binary);
  std::ostringstream golden;
  golden << file.rdbuf();
  ASSERT_FALSE(golden.str().empty()) << TRIVEKTA_WORKSHEET_GOLDEN;
  EXPECT_EQ(out, golden.str());
}

TEST(Markup, HostileTextsEscaped) {
  const struct {
    std::string text;
    const char* html;
    const char* latex;
  } cases[] = {
      {"a<b>&\"c\"'", "a&lt;b&gt;&amp;&quot;c&quot;&#39;",
       "a\\textless{}b\\textgreater{}\\&\\textquotedbl{}c\\textquotedbl{}'"},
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
  const solver::SystemRun run = solver::RunSystem(fields, numtext::DecimalSeparator('&'));
  ASSERT_EQ(run.outcome, solver::Outcome::kSolved);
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
