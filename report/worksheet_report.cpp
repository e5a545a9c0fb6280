#include "report/worksheet_report.h"

#include <algorithm>
#include <cstdio>

#include "base/utf8.h"

#include "report/markup.h"
#include "report/table_markup.h"
#include "solver/answer_check.h"
#include "teach/hand_guide.h"

namespace report {

namespace {

using Kind = teach::Block::Kind;

// The lines of the header, with room to write in.
constexpr std::string_view kBlankLine = "________________________";
constexpr std::string_view kShortBlankLine = "____________";

std::string TaskLabel(const teach::Page& page, std::size_t i) {
  return teach::TaskHeading(page.tasks[i]) + " · " + teach::VariantLabel(page.variants[i]);
}

// "ОТВЕТ: x1= 0,2022 &nbsp; x2= …" as an HTML paragraph.
void AppendHtmlAnswer(const teach::GeneratedSystem& system, const teach::WorksheetKey& key, std::string& out) {
  out += "<p>";
  AppendHtmlText(system.AnswerHeading(), out);
  for (const std::string& line : key.answerLines) {
    out += " &nbsp; ";
    AppendHtmlText(teach::PrintedNumber(line), out);
  }
  out += "</p>\n";
}

// "ОТВЕТ: x1 = ________ &nbsp; x2 = ________" under a blank table, room for a nine-character number.
void AppendHtmlBlankAnswer(const teach::GeneratedSystem& system, std::string& out) {
  out += "<p class=\"answer\">";
  AppendHtmlText(system.AnswerHeading(), out);
  for (const std::string& line : teach::BlankAnswerLines(system.equations)) {
    out += " &nbsp; ";
    AppendHtmlText(line, out);
    out += kShortBlankLine;
  }
  out += "</p>\n";
}

void AppendHtmlTableOf(const teach::WorksheetTable& table, std::string& out, const report::CellClass& cellClass = {}) {
  AppendHtmlTable(
      table.columns, table.rows, [&table](int c, int r) -> const std::string& { return table.Cell(c, r); }, out,
      cellClass);
}

// --- HTML (and the HTML blocks of markdown) ---

// "7.5" for 7,54; with a point whatever the C locale, as CSS and TeX read it.
std::string PointText(double value, int decimals) {
  int scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const int scaled = static_cast<int>(value * scale);  // cut, not rounded: never wider than allowed
  std::string fraction = std::to_string(scaled % scale);
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  return std::to_string(scaled / scale) + "." + fraction;
}

// The padding of a blank cell across the page, in CSS pixels (1/96 inch): 2 · 36 px is 19 mm.
constexpr int kLandscapeBlankWide = 36;

// Decimal digits of a positive whole number.
int Digits(int value) {
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

// The page style for systems of other than three equations, after the style of three, so that a
// table of n + 5 columns and an equation of n terms fit the 174 mm of A4 inside the margins. The
// sizes come from the widest texts the settings allow: a cell below 100·R has at most
// Digits(100·R − 1) digits before its four decimals; a field at most Digits(R) and D decimals.
// About 910 characters-by-points of cells fit a line (130 characters of 7-point print: nine
// equations of range 10), and 900 of an equation. A blank table's cells are as wide as three
// equations' in all and lower as rows grow; one of more than four equations runs on over the
// next page. A blank table of five or more equations stands on a page printed across
// (LandscapeBlankTables), its cells as wide as four equations'.
void AppendHtmlSizeStyle(const teach::GenerateOptions& options, bool blankTables, std::string& out) {
  const int n = options.equations;
  if (n == 3) return;
  const int cellChars = Digits(100 * options.range - 1) + 7;  // sign, separator, 4 decimals, a blank
  const double cellPoints = std::min(n <= 4 ? 10.0 : n <= 6 ? 8.5 : 7.0, 910.0 / ((n + 4) * cellChars));
  const int fieldChars = Digits(options.range) + (options.decimals > 0 ? options.decimals + 1 : 0) + 4;  // sign, ·xj
  const double systemPoints = std::min(n <= 4   ? 13.0
                                       : n <= 6 ? 11.0
                                                : 9.0,
                                       900.0 / (n * (fieldChars + 2) + fieldChars));
  // Blank cells as wide as the line allows: a number of nine characters, such as "−152,8208", written by
  // hand takes about 21 mm; three equations get 22 mm, four 19 mm. Across the page, five to nine
  // get four's 19 mm: 13 of them (nine equations) and the labels take 259 of its 261 mm.
  const int blankWide = LandscapeBlankTables(n, blankTables) ? kLandscapeBlankWide : std::min(42, 44 * 7 / (n + 4) - 2);
  const int blankHigh = n == 2 ? 10 : n == 4 ? 7 : n <= 6 ? 6 : 5;  // the answer lines below it on the sheet
  out.append("table.trivekta th, table.trivekta td { padding: ")
      .append(n <= 4   ? "2px 6px"
              : n <= 6 ? "1px 4px"
                       : "0px 2px")
      .append("; font-size: ")
      .append(PointText(cellPoints, 1))
      .append("pt; }\n");
  out.append("table.trivekta td.blank { padding: ")
      .append(std::to_string(blankHigh))
      .append("px ")
      .append(std::to_string(blankWide))
      .append("px; }\n");
  out.append("table.system td { padding: ")
      .append(n <= 6 ? "2px 4px" : "1px 2px")
      .append("; font-size: ")
      .append(PointText(systemPoints, 1))
      .append("pt; }\n");
}

void AppendHtmlStart(std::string_view title, const teach::GenerateOptions& options, bool blankTables,
                     std::string& out) {
  out += "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
  AppendHtmlText(title, out);
  out +=
      "</title>\n<style>\n"
      "body { font-family: 'Liberation Sans', 'DejaVu Sans', Arial, sans-serif; font-size: 10pt; }\n"
      "table.trivekta { border-collapse: collapse; margin: 0.4em 0; }\n"
      "table.trivekta th, table.trivekta td { border: 1px solid #888; padding: 2px 6px; text-align: right; "
      "white-space: nowrap; }\n"
      "table.trivekta th { background: #eee; }\n"
      "table.trivekta td.blank { padding: 10px 42px; }\n"
      "table.system td { padding: 2px 4px; font-size: 13pt; white-space: nowrap; }\n"
      "table.system td.term { text-align: right; }\n"
      "p.header { margin-bottom: 10px; font-size: 11pt; }\n"
      "p.task { margin-top: 14px; margin-bottom: 2px; font-weight: bold; }\n"
      "span.variant { font-weight: normal; }\n"
      "div.rules p { margin: 2px 0; font-size: 9pt; }\n"
      "div.guide p { margin: 2px 0; font-size: 9pt; }\n"
      "div.guide p.guidehead { margin-top: 8px; }\n"
      "div.guide p.formula { margin: 3px 0 3px 2em; white-space: pre-wrap; }\n"
      "p.answer { margin-top: 8px; font-size: 11pt; }\n"
      "div.task, div.key { page-break-inside: avoid; break-inside: avoid; }\n"
      ".pagebreak { page-break-before: always; break-before: page; }\n";
  AppendHtmlSizeStyle(options, blankTables, out);
  out += "</style>\n";
  // A browser prints the pages that hold a blank table across (LandscapePage marks them), the others
  // upright on A4 as the PDF's; the task's table may run on over the next page, as in the PDF,
  // rather than leave the sheet's first page to the rules alone. A style of its own: Qt's parser,
  // which lays out the PDF's pages, drops the size style's rules when a named @page stands beside
  // them.
  if (LandscapeBlankTables(options.equations, blankTables))
    out +=
        "<style media=\"print\">\n"
        "@page { size: A4 portrait; }\n"
        "@page across { size: A4 landscape; }\n"
        "div.across { page: across; }\n"
        "div.across div.task { page-break-inside: auto; break-inside: auto; }\n"
        "div.across p.task, div.across table.system { page-break-after: avoid; break-after: avoid; }\n"
        "div.across tr { page-break-inside: avoid; break-inside: avoid; }\n"
        "</style>\n";
  out += "</head>\n<body>\n";
}

void AppendHtmlEnd(std::string& out) { out += "</body>\n</html>\n"; }

void AppendHtmlHeaderLines(std::string& out) {
  out += "<p class=\"header\">";
  for (std::size_t i = 0; i < teach::kHeaderLines.size(); ++i) {
    if (i > 0) out += " &nbsp;&nbsp; ";
    AppendHtmlText(teach::kHeaderLines[i], out);
    out += ": ";
    out += i == 0 ? kBlankLine : kShortBlankLine;
  }
  out += "</p>\n";
}

void AppendHtmlRules(int equations, std::string& out) {
  out += "<div class=\"rules\">\n<p><b>";
  AppendHtmlText(teach::kRulesTitle, out);
  out += "</b></p>\n";
  for (const std::string& rule : teach::MarkingRules(equations)) {
    out += "<p>";
    AppendHtmlText(rule, out);
    out += "</p>\n";
  }
  out += "</div>\n";
}

void AppendHtmlSystem(const teach::GeneratedSystem& system, std::string& out) {
  const int n = system.equations;
  const std::vector<std::string> fields = system.FieldList();
  out += "<table class=\"system\">\n";
  for (int row = 1; row <= n; ++row) {
    const std::vector<teach::Term> terms = teach::EquationTerms(fields, n, row);
    out += "<tr>";
    for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
      // The first term's minus stays with its number; the others stand between the terms.
      if (j > 0) {
        out += "<td>";
        out += terms[j].negative ? teach::kMinus : std::string_view("+");
        out += "</td>";
      }
      out += "<td class=\"term\">";
      if (j == 0 && terms[j].negative) out += teach::kMinus;
      AppendHtmlText(terms[j].magnitude, out);
      out += "&middot;x<sub>" + std::to_string(j + 1) + "</sub></td>";
    }
    out += "<td>=</td><td class=\"term\">";
    if (terms.back().negative) out += teach::kMinus;
    AppendHtmlText(terms.back().magnitude, out);
    out += "</td></tr>\n";
  }
  out += "</table>\n";
}

void AppendHtmlBlankTable(const teach::GeneratedSystem& system, std::string& out) {
  const teach::WorksheetTable blank = teach::WithTrueMinus(teach::BlankTable(system));
  AppendHtmlTableOf(blank, out, [&blank](int column, int row) -> std::string_view {
    return row > 0 && column > 0 && blank.Cell(column, row).empty() ? "blank" : "";
  });
  AppendHtmlBlankAnswer(system, out);
}

// The guide's example table as a worksheet table.
teach::WorksheetTable GuideTable(const teach::HandGuide& guide) {
  const solver::SchemeLayout& l = guide.example.layout;
  return {l.Columns(), l.Rows(), guide.example.cells};
}

void AppendHtmlGuideLines(const std::vector<teach::GuideLine>& lines, std::string& out) {
  for (const teach::GuideLine& line : lines) {
    switch (line.kind) {
      case teach::GuideLine::Kind::kHeading:
        out += "<p class=\"guidehead\"><b>";
        AppendHtmlText(line.text, out);
        out += "</b></p>\n";
        break;
      case teach::GuideLine::Kind::kText:
        out += "<p>";
        AppendHtmlText(line.text, out);
        out += "</p>\n";
        break;
      case teach::GuideLine::Kind::kFormula:
        out += "<p class=\"formula\">";
        AppendHtmlText(line.text, out);
        out += "</p>\n";
        break;
    }
  }
}

void AppendHtmlGuide(numtext::DecimalSeparator separator, std::string& out) {
  const teach::HandGuide guide = teach::MakeHandGuide(separator);
  out += "<div class=\"guide\">\n<h2>";
  AppendHtmlText(guide.title, out);
  out += "</h2>\n";
  AppendHtmlGuideLines(guide.lines, out);
  out += "<p class=\"guidehead\"><b>";
  AppendHtmlText(guide.exampleHeading, out);
  out += "</b></p>\n";
  for (const std::string& equation : guide.equations) {
    out += "<p class=\"formula\">";
    AppendHtmlText(equation, out);
    out += "</p>\n";
  }
  AppendHtmlTableOf(teach::WithTrueMinus(GuideTable(guide)), out);
  AppendHtmlGuideLines(guide.afterExample, out);
  out += "</div>\n";
}

void AppendHtmlBlock(const teach::Page& page, const teach::Block& block, const teach::WorksheetOptions& options,
                     std::string& out) {
  const bool blankTables = options.blankTables;
  switch (block.kind) {
    case Kind::kHeaderLines:
      AppendHtmlHeaderLines(out);
      break;
    case Kind::kTasksTitle:
      out += "<h2>";
      AppendHtmlText(teach::kTasksTitle, out);
      out += "</h2>\n";
      break;
    case Kind::kRules:
      AppendHtmlRules(page.equations, out);
      break;
    case Kind::kKeyTitle:
      out += "<h2>";
      AppendHtmlText(teach::kKeyTitle, out);
      out += "</h2>\n";
      break;
    case Kind::kTask: {
      const teach::GeneratedSystem& system = page.systems[block.system];
      out += "<div class=\"task\">\n<p class=\"task\">";
      AppendHtmlText(teach::TaskHeading(page.tasks[block.system]), out);
      out += " &nbsp; <span class=\"variant\">";
      AppendHtmlText(teach::VariantLabel(page.variants[block.system]), out);
      out += "</span></p>\n";
      AppendHtmlSystem(system, out);
      if (blankTables) AppendHtmlBlankTable(system, out);
      out += "</div>\n";
      break;
    }
    case Kind::kKey: {
      const teach::GeneratedSystem& system = page.systems[block.system];
      out += "<div class=\"key\">\n<p class=\"task\">";
      AppendHtmlText(TaskLabel(page, block.system), out);
      out += "</p>\n";
      const teach::WorksheetKey key = teach::KeyOf(system, options.keyKind);
      AppendHtmlTableOf(teach::WithTrueMinus(key.table), out);
      AppendHtmlAnswer(system, key, out);
      out += "</div>\n";
      break;
    }
    case Kind::kGuide:
      AppendHtmlGuide(options.generate.separator, out);
      break;
  }
}

// --- LaTeX ---

// The code point of a one-character separator.
char32_t CodePoint(std::string_view utf8) {
  const auto byte = [&utf8](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
  switch (utf8.size()) {
    case 1:
      return byte(0);
    case 2:
      return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
      return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
  }
}

// pdfLaTeX with T2A prints ASCII and Cyrillic; any other character stops it with "Unicode
// character not set up for use with LaTeX".
bool LatexPrints(char32_t c) { return c < 0x80 || (c >= 0x400 && c <= 0x4FF); }

// A blank table of five or more equations (26 rows of 7 mm and more) is a longtable, which runs
// on over the next page.
bool LatexLongTable(int equations, bool blank) { return blank && equations >= 5; }

// The systems and the keys of five or more equations with fields of a large range and many
// decimals are wider than the line, however small the print (nine equations of range 1000 and
// four decimals by 167 pt): such a one is scaled down to the line (\fitline, graphicx), any
// other printed as it is.
bool LatexFitted(int equations) { return equations >= 5; }

void AppendLatexStart(const teach::WorksheetOptions& options, std::string& out) {
  AppendLatexPreamble(out);
  if (LatexLongTable(options.generate.equations, options.blankTables)) out += "\\usepackage{longtable}\n";
  // The sheets of such a table are printed across (TeX Live's pdflscape: the page turned in the
  // PDF as well).
  if (LandscapeBlankTables(options.generate.equations, options.blankTables)) out += "\\usepackage{pdflscape}\n";
  if (LatexFitted(options.generate.equations))
    out +=
        "\\usepackage{graphicx}\n"
        "\\newcommand{\\fitline}[1]{\\resizebox{\\ifdim\\width>\\dimexpr\\linewidth-1.5em\\relax"
        "\\dimexpr\\linewidth-1.5em\\relax\\else\\width\\fi}{!}{#1}}\n";
  const char32_t separator = CodePoint(options.generate.separator.Text());
  if (!LatexPrints(separator)) {
    // A decimal separator such as the Arabic U+066B: the fonts of this document have no glyph
    // for it, so a comma stands in for it on paper.
    char code[16];
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(separator));
    out += "\\DeclareUnicodeCharacter{";
    out += code;
    out += "}{{,}}\n";
  }
  out += "\\setlength{\\parindent}{0pt}\n\\begin{document}\n";
}

// A number text in math mode ("-0{,}5291", wrapped in "$" by AppendLatexNumber): the minus and the digits as TeX sets
// them, a comma separator as "{,}" so that it takes no space after it, any other separator as text.
void AppendLatexMath(std::string_view text, numtext::DecimalSeparator separator, std::string& out) {
  const std::string_view sep = separator.Text();
  for (std::size_t pos = 0; pos < text.size();) {
    if (text.substr(pos, sep.size()) == sep) {
      if (sep == ",")
        out += "{,}";
      else if (sep == ".")
        out += '.';
      else {
        out += "\\text{";
        AppendLatexText(sep, out);
        out += '}';
      }
      pos += sep.size();
    } else if (text[pos] == '-' || (text[pos] >= '0' && text[pos] <= '9')) {
      out += text[pos++];
    } else {
      // An exponent letter or anything else a cell may hold: as text.
      const std::size_t length = std::max<std::size_t>(1, base::Utf8SequenceLength(text, pos));
      out += "\\text{";
      AppendLatexText(text.substr(pos, length), out);
      out += '}';
      pos += length;
    }
  }
}

void AppendLatexNumber(std::string_view text, numtext::DecimalSeparator separator, std::string& out) {
  out += '$';
  AppendLatexMath(text, separator, out);
  out += '$';
}

// The LaTeX size of the print for n equations: the size of three up to four, smaller beyond, so
// that an equation of n terms and a table of n + 5 columns fit the width of the page.
std::string_view LatexSize(int equations, std::string_view three) {
  if (equations <= 4) return three;
  return equations <= 6 ? "\\scriptsize" : "\\tiny";
}

void AppendLatexSystem(const teach::GeneratedSystem& system, numtext::DecimalSeparator separator, std::string& out) {
  // Columns: term, sign, term, sign, term, "=", free term; thin spaces in place of the
  // binary-operator spacing that a sign alone in its cell loses.
  // In-line rather than display math: no display skips, so that nine tasks fit on a page.
  const int n = system.equations;
  const std::vector<std::string> fields = system.FieldList();
  const bool smaller = n > 6;  // nine terms in the width of the page
  out += "\\par\\smallskip\\hspace*{1em}";
  if (smaller) out += "{\\small";
  if (LatexFitted(n)) out += "\\fitline{";
  out += "$\\left\\{\\begin{array}{r";
  for (int j = 1; j < n; ++j) out += "@{\\;}c@{\\;}r";
  out += "@{\\;}c@{\\;}r}\n";
  for (int row = 1; row <= n; ++row) {
    const std::vector<teach::Term> terms = teach::EquationTerms(fields, n, row);
    for (std::size_t j = 0; j < terms.size(); ++j) {
      const bool free = j + 1 == terms.size();
      if (free)
        out += " & = & ";
      else if (j > 0)
        out += terms[j].negative ? " & - & " : " & + & ";
      if ((j == 0 || free) && terms[j].negative) out += '-';
      AppendLatexMath(terms[j].magnitude, separator, out);
      if (!free) out += "\\,x_" + std::to_string(j + 1);
    }
    out += " \\\\\n";
  }
  out += "\\end{array}\\right.$";
  if (LatexFitted(n)) out += "}";
  if (smaller) out += "}";
  out += "\\par\\smallskip\n";
}

// The key's table, or a blank one: headings and labels as text, numbers in math mode; a blank
// table gets room to write in.
void AppendLatexTableOf(const teach::WorksheetTable& table, bool blank, numtext::DecimalSeparator separator,
                        std::string& out) {
  const int n = table.columns - 5;
  const std::string_view environment = LatexLongTable(n, blank) ? "longtable" : "tabular";
  out += "\\begin{";
  out += environment;
  out += "}";
  if (blank) {
    // Cells as wide as the 17 cm of the line leave, for a number of nine characters written by
    // hand: 2,16 cm for two equations, 1,79 cm for three, 1,55 cm for four. From five on the page
    // is turned (LandscapeBlankTables): 1,69 cm and the gaps of 3 pt make 1,9 cm, and nine
    // equations' 13 cells with the labels take 25,5 of the 25,7 cm of its line.
    const std::string width = n >= 5 ? std::string("1.69") : PointText(std::max(1.55, 15.5 / (n + 4) - 0.42), 2);
    out += "{|l|*{" + std::to_string(table.columns - 1) + "}{p{" + width + "cm}|}}\n\\hline\n";
  } else {
    out += "{l|" + std::string(static_cast<std::size_t>(table.columns - 1), 'r') + "}\n";
  }
  for (int r = 0; r < table.rows; ++r) {
    for (int c = 0; c < table.columns; ++c) {
      if (c > 0) out += " & ";
      const std::string& text = table.Cell(c, r);
      if (r == 0 || c == 0)
        AppendLatexText(text, out);
      else if (!text.empty())
        AppendLatexNumber(text, separator, out);
    }
    if (blank) out += "\\rule[-2mm]{0pt}{7mm}";
    out += r == 0 || blank ? " \\\\ \\hline\n" : " \\\\\n";
  }
  out += "\\end{";
  out += environment;
  out += "}\n";
}

// Guide text in LaTeX: its few signs outside ASCII and Cyrillic (which pdfLaTeX with T2A would
// refuse) as the commands that print them, the rest as text.
void AppendGuideLatexText(std::string_view text, std::string& out) {
  static constexpr std::pair<std::string_view, std::string_view> kSigns[] = {
      {"\xE2\x88\x92", "\\ensuremath{-}"},
      {"\xC2\xB7", "\\ensuremath{\\cdot}"},
      {"\xE2\x80\xB2", "\\ensuremath{{}'}"},
      {"\xE2\x80\xB3", "\\ensuremath{{}''}"},
      {"\xE2\x80\xA6", "\\ldots{}"},
      {"\xE2\x86\x92", "\\ensuremath{\\to}"},
      {"\xCE\xA3", "\\ensuremath{\\Sigma}"},
      {"\xE2\x89\x88", "\\ensuremath{\\approx}"},
      {"x\xCC\x84", "\\ensuremath{\\bar{x}}"},
      {"x\xCC\x83", "\\ensuremath{\\tilde{x}}"},
      {"\xCE\xB4", "\\ensuremath{\\delta}"},
      {"\xC2\xAB", "\\guillemotleft{}"},
      {"\xC2\xBB", "\\guillemotright{}"},
      {"\xE2\x80\x94", "---"},
      {"   ", "\\quad "}};  // the gaps between a guide's formulas, which TeX would make one blank
  std::size_t plain = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    // The subscripts ₁ … ₉ of the example's equations: "\xE2\x82" and 0x81 … 0x89.
    if (text.substr(pos, 2) == "\xE2\x82" && pos + 2 < text.size() && text[pos + 2] >= '\x81' &&
        text[pos + 2] <= '\x89') {
      AppendLatexText(text.substr(plain, pos - plain), out);
      out += "\\ensuremath{_";
      out += static_cast<char>('0' + (text[pos + 2] - '\x80'));
      out += '}';
      pos += 3;
      plain = pos;
      continue;
    }
    bool matched = false;
    for (const auto& [sign, command] : kSigns) {
      if (text.substr(pos, sign.size()) != sign) continue;
      AppendLatexText(text.substr(plain, pos - plain), out);
      out += command;
      pos += sign.size();
      plain = pos;
      matched = true;
      break;
    }
    if (!matched) ++pos;
  }
  AppendLatexText(text.substr(plain), out);
}

void AppendLatexGuideLines(const std::vector<teach::GuideLine>& lines, std::string& out) {
  for (const teach::GuideLine& line : lines) {
    switch (line.kind) {
      case teach::GuideLine::Kind::kHeading:
        out += "\n\\smallskip\\textbf{";
        AppendGuideLatexText(line.text, out);
        out += "}\n\n";
        break;
      case teach::GuideLine::Kind::kText:
        AppendGuideLatexText(line.text, out);
        out += "\n\n";
        break;
      case teach::GuideLine::Kind::kFormula:
        out += "\\hspace*{2em}";
        AppendGuideLatexText(line.text, out);
        out += "\n\n";
        break;
    }
  }
}

void AppendLatexGuide(numtext::DecimalSeparator separator, std::string& out) {
  const teach::HandGuide guide = teach::MakeHandGuide(separator);
  out += "\\section*{";
  AppendGuideLatexText(guide.title, out);
  out += "}\n{\\small\n";
  AppendLatexGuideLines(guide.lines, out);
  out += "\n\\smallskip\\textbf{";
  AppendGuideLatexText(guide.exampleHeading, out);
  out += "}\n\n";
  for (const std::string& equation : guide.equations) {
    out += "\\hspace*{2em}";
    AppendGuideLatexText(equation, out);
    out += "\n\n";
  }
  AppendLatexTableOf(GuideTable(guide), false, separator, out);
  out += "\n";
  AppendLatexGuideLines(guide.afterExample, out);
  out += "}\n";
}

void AppendLatexBlock(const teach::Page& page, const teach::Block& block, const teach::WorksheetOptions& options,
                      std::string& out) {
  const numtext::DecimalSeparator separator = options.generate.separator;
  switch (block.kind) {
    case Kind::kHeaderLines:
      for (std::size_t i = 0; i < teach::kHeaderLines.size(); ++i) {
        if (i > 0) out += "\\quad ";
        AppendLatexText(teach::kHeaderLines[i], out);
        out += i == 0 ? ": \\rule{6cm}{0.4pt}" : ": \\rule{2.2cm}{0.4pt}";
      }
      out += "\n\n\\medskip\n";
      break;
    case Kind::kTasksTitle:
      out += "\\section*{";
      AppendLatexText(teach::kTasksTitle, out);
      out += "}\n";
      break;
    case Kind::kRules:
      out += "{\\small\\textbf{";
      AppendLatexText(teach::kRulesTitle, out);
      out += "}\n\n";
      for (const std::string& rule : teach::MarkingRules(page.equations)) {
        AppendLatexText(rule, out);
        out += "\n\n";
      }
      out += "}\n";
      break;
    case Kind::kKeyTitle:
      out += "\\section*{";
      AppendLatexText(teach::kKeyTitle, out);
      out += "}\n";
      break;
    case Kind::kTask: {
      // A minipage keeps the heading on the page of its task.
      const teach::GeneratedSystem& system = page.systems[block.system];
      out += "\n\\medskip\n\\begin{minipage}{\\linewidth}\n\\textbf{";
      AppendLatexText(teach::TaskHeading(page.tasks[block.system]), out);
      out += "}\\quad ";
      AppendLatexText(teach::VariantLabel(page.variants[block.system]), out);
      out += "\n";
      AppendLatexSystem(system, separator, out);
      // A blank table that may run on over the next page stands after the minipage.
      const bool longTable = LatexLongTable(system.equations, options.blankTables);
      if (longTable) out += "\\end{minipage}\n";
      if (options.blankTables) {
        out += "{";
        out += LatexSize(system.equations, "\\small");
        out += "\n";
        if (system.equations > 4) out += "\\setlength{\\tabcolsep}{3pt}\n";
        AppendLatexTableOf(teach::BlankTable(system), true, separator, out);
        out += "}\n\n\\medskip\n";
        // Five answer lines or more take two lines of print, broken ragged: the rules do not stretch.
        if (longTable) out += "{\\raggedright\n";
        AppendLatexText(system.AnswerHeading(), out);
        for (const std::string& line : teach::BlankAnswerLines(system.equations)) {
          out += "\\quad ";
          AppendLatexText(line, out);
          out += "\\rule{2.5cm}{0.4pt}";
        }
        out += "\n";
        if (longTable) out += "\\par}\n";
      }
      if (!longTable) out += "\\end{minipage}\n";
      break;
    }
    case Kind::kKey: {
      const teach::GeneratedSystem& system = page.systems[block.system];
      out += "\n\\begin{minipage}{\\linewidth}\n\\textbf{";
      AppendLatexText(teach::TaskHeading(page.tasks[block.system]), out);
      out += "}\\quad ";
      AppendLatexText(teach::VariantLabel(page.variants[block.system]), out);
      out += "\n\n\\smallskip\n{";
      out += LatexSize(system.equations, "\\small");
      out += "\n";
      // Nine equations' key in \tiny with gaps of 3 pt is 9,6 pt wider than the line.
      if (system.equations > 4)
        out += system.equations == 9 ? "\\setlength{\\tabcolsep}{2pt}\n" : "\\setlength{\\tabcolsep}{3pt}\n";
      const teach::WorksheetKey key = teach::KeyOf(system, options.keyKind);
      if (LatexFitted(system.equations)) out += "\\fitline{";
      AppendLatexTableOf(key.table, false, separator, out);
      if (LatexFitted(system.equations)) out += "}";
      out += "}\n\n\\smallskip\n";
      AppendLatexText(system.AnswerHeading(), out);
      for (const std::string& line : key.answerLines) {
        // "x1= -0,6673": the name as text, the number in math mode.
        out += "\\quad ";
        const std::string_view number = solver::AnswerNumber(line);
        AppendLatexText(std::string_view(line).substr(0, line.size() - number.size()), out);
        AppendLatexNumber(number, separator, out);
      }
      out += "\n\\end{minipage}\n\n\\bigskip\n";
      break;
    }
    case Kind::kGuide:
      AppendLatexGuide(separator, out);
      break;
  }
}

// --- markdown ---

void AppendMarkdownGuideLines(const std::vector<teach::GuideLine>& lines, std::string& out) {
  for (const teach::GuideLine& line : lines) {
    switch (line.kind) {
      case teach::GuideLine::Kind::kHeading:
        out += "**";
        AppendMarkdownText(line.text, out);
        out += "**\n\n";
        break;
      case teach::GuideLine::Kind::kText:
        AppendMarkdownText(line.text, out);
        out += "\n\n";
        break;
      case teach::GuideLine::Kind::kFormula:
        // A code block: the formula as typed, no markup read into it.
        out += "    " + line.text + "\n\n";
        break;
    }
  }
}

void AppendMarkdownGuide(numtext::DecimalSeparator separator, std::string& out) {
  const teach::HandGuide guide = teach::MakeHandGuide(separator);
  out += "# ";
  AppendMarkdownText(guide.title, out);
  out += "\n\n";
  AppendMarkdownGuideLines(guide.lines, out);
  out += "**";
  AppendMarkdownText(guide.exampleHeading, out);
  out += "**\n\n";
  for (const std::string& equation : guide.equations) out += "    " + equation + "\n";
  out += '\n';
  AppendHtmlTableOf(teach::WithTrueMinus(GuideTable(guide)), out);
  out += '\n';
  AppendMarkdownGuideLines(guide.afterExample, out);
}

void AppendMarkdownBlock(const teach::Page& page, const teach::Block& block, const teach::WorksheetOptions& options,
                         std::string& out) {
  const bool blankTables = options.blankTables;
  switch (block.kind) {
    case Kind::kHeaderLines:
      // A run of "_" between blanks is neither emphasis nor a rule: it prints as typed.
      for (std::size_t i = 0; i < teach::kHeaderLines.size(); ++i) {
        if (i > 0) out += "   ";
        out += teach::kHeaderLines[i];
        out += ": ";
        out += i == 0 ? kBlankLine : kShortBlankLine;
      }
      out += "\n\n";
      break;
    case Kind::kTasksTitle:
      out += "# ";
      out += teach::kTasksTitle;
      out += "\n\n";
      break;
    case Kind::kRules:
      out += "**";
      out += teach::kRulesTitle;
      out += "**\n\n";
      for (const std::string& rule : teach::MarkingRules(page.equations)) out += rule + "\n\n";
      break;
    case Kind::kKeyTitle:
      out += "# ";
      out += teach::kKeyTitle;
      out += "\n\n";
      break;
    case Kind::kTask: {
      const teach::GeneratedSystem& system = page.systems[block.system];
      out += "**" + teach::TaskHeading(page.tasks[block.system]) + "** · " +
             teach::VariantLabel(page.variants[block.system]) + "\n\n";
      // A code block keeps the equations aligned and unformatted.
      const std::vector<std::string> fields = system.FieldList();
      for (int row = 1; row <= system.equations; ++row)
        out += "    " + teach::EquationText(fields, system.equations, row) + "\n";
      out += '\n';
      if (blankTables) {
        AppendHtmlBlankTable(system, out);
        out += '\n';
      }
      break;
    }
    case Kind::kKey: {
      // The table and answer as HTML blocks: the one escaping of cell texts, whatever the separator.
      const teach::GeneratedSystem& system = page.systems[block.system];
      out += "## " + TaskLabel(page, block.system) + "\n\n";
      const teach::WorksheetKey key = teach::KeyOf(system, options.keyKind);
      AppendHtmlTableOf(teach::WithTrueMinus(key.table), out);
      out += '\n';
      AppendHtmlAnswer(system, key, out);
      out += '\n';
      break;
    }
    case Kind::kGuide:
      AppendMarkdownGuide(options.generate.separator, out);
      break;
  }
}

std::string_view DocumentTitle(const teach::WorksheetOptions& options) {
  return options.tasks ? teach::kTasksTitle : teach::kKeyTitle;
}

}  // namespace

void AppendFieldsLine(std::span<const std::string> fields, std::string& out) {
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) out += ';';
    out += fields[k];
  }
  out += '\n';
}

void AppendWorksheetStart(WorksheetFormat format, const teach::WorksheetOptions& options, std::string& out) {
  if (format == WorksheetFormat::kHtml || format == WorksheetFormat::kPdf)
    AppendHtmlStart(DocumentTitle(options), options.generate, options.blankTables, out);
  if (format == WorksheetFormat::kLatex) AppendLatexStart(options, out);
}

void AppendWorksheetEnd(WorksheetFormat format, std::string& out) {
  if (format == WorksheetFormat::kHtml || format == WorksheetFormat::kPdf) AppendHtmlEnd(out);
  if (format == WorksheetFormat::kLatex) out += "\\end{document}\n";
}

void AppendWorksheetPage(const teach::Page& page, bool firstPage, WorksheetFormat format,
                         const teach::WorksheetOptions& options, std::string& out) {
  switch (format) {
    case WorksheetFormat::kLines:
      for (const teach::GeneratedSystem& system : page.systems) AppendFieldsLine(system.FieldList(), out);
      break;
    case WorksheetFormat::kMarkdown: {
      const bool newSheet =
          page.firstOfPart || (!page.blocks.empty() && (page.blocks.front().kind == Kind::kHeaderLines ||
                                                        page.blocks.front().kind == Kind::kGuide));
      if (!firstPage && newSheet) out += "<div style=\"page-break-before: always\"></div>\n\n";
      for (const teach::Block& block : page.blocks) AppendMarkdownBlock(page, block, options, out);
      break;
    }
    case WorksheetFormat::kHtml:
    case WorksheetFormat::kPdf: {
      if (!firstPage) out += "<div class=\"pagebreak\"></div>\n";
      const bool across = LandscapePage(page, options);
      if (across) out += "<div class=\"across\">\n";
      for (const teach::Block& block : page.blocks) AppendHtmlBlock(page, block, options, out);
      if (across) out += "</div>\n";
      break;
    }
    case WorksheetFormat::kLatex: {
      if (!firstPage) out += "\n\\newpage\n";
      const bool across = LandscapePage(page, options);
      if (across) out += "\\begin{landscape}\n";
      for (const teach::Block& block : page.blocks) AppendLatexBlock(page, block, options, out);
      if (across) out += "\\end{landscape}\n";
      break;
    }
  }
}

bool LandscapeBlankTables(int equations, bool blankTables) { return blankTables && equations >= 5; }

bool LandscapePage(const teach::Page& page, const teach::WorksheetOptions& options) {
  return LandscapeBlankTables(page.equations, options.blankTables) &&
         std::any_of(page.blocks.begin(), page.blocks.end(),
                     [](const teach::Block& block) { return block.kind == Kind::kTask; });
}

std::string PdfPageHtml(const teach::Page& page, const teach::WorksheetOptions& options) {
  std::string html;
  AppendHtmlStart(DocumentTitle(options), options.generate, options.blankTables, html);
  for (const teach::Block& block : page.blocks) AppendHtmlBlock(page, block, options, html);
  AppendHtmlEnd(html);
  return html;
}

bool AppendWorksheet(const teach::WorksheetOptions& options, WorksheetFormat format, std::string& out,
                     std::string& error, const WorksheetPiece& piece) {
  const auto done = [&] { return !piece || piece(out); };
  if (format == WorksheetFormat::kLines) {
    teach::SystemSource source(options.generate);
    teach::GeneratedSystem system;
    for (int i = 0; i < options.generate.count; ++i) {
      if (!source.Next(system, error)) return false;
      AppendFieldsLine(system.FieldList(), out);
      if (!done()) return false;
    }
    return true;
  }
  AppendWorksheetStart(format, options, out);
  teach::WorksheetPages pages(options);
  teach::Page page;
  for (bool first = true; pages.Next(page, error); first = false) {
    AppendWorksheetPage(page, first, format, options, out);
    if (!done()) return false;
  }
  if (!error.empty()) return false;
  AppendWorksheetEnd(format, out);
  return done();
}

}  // namespace report
