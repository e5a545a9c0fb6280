/*
 * Writes generated worksheets as lines of field texts, markdown, HTML (also used for PDF), or
 * LaTeX. AppendWorksheet drives the rest. For lines it draws systems straight from a SystemSource.
 * For the other formats it writes the preamble, asks WorksheetPages for each page, and hands each
 * page to AppendWorksheetPage. That function puts a break before every page but the first and
 * renders each block with the format's block writer. The document is closed only if page
 * generation ended without an error. Markdown borrows the HTML writers for the blank table, the
 * key table and the answer, so cell texts are escaped in one place.
 */
#include "cli/worksheet.h"

#include <algorithm>
#include <cstdio>

#include "base/utf8.h"

#include "report/markup.h"
#include "report/table_markup.h"

namespace cli {

namespace {

using Kind = teach::Block::Kind;

// The lines of the header, with room to write in.
constexpr std::string_view kBlankLine = "________________________";
// The first header line gets the long blank; every later one gets this short one.
constexpr std::string_view kShortBlankLine = "____________";

std::string TaskLabel(const teach::Page& page, std::size_t i) {
  // Heading and variant joined by " · ", the label of a key in HTML and markdown.
  return teach::TaskHeading(page.tasks[i]) + " · " + teach::VariantLabel(page.variants[i]);
}

// The key's table with every negative number printed with the true minus.
solver::Table PrintedTable(const solver::Table& table) {
  solver::Table printed;
  // Copies all kRows × kColumns cells, headings included, through teach::PrintedNumber; cells are
  // addressed column first.
  for (int r = 0; r < solver::kRows; ++r)
    for (int c = 0; c < solver::kColumns; ++c) printed.SetCell(c, r, teach::PrintedNumber(table.Cell(c, r)));
  return printed;
}

// "ОТВЕТ: x1= 0,2022 &nbsp; x2= …" as an HTML paragraph.
void AppendHtmlAnswer(const solver::Answer& answer, std::string& out) {
  out += "<p>";
  report::AppendHtmlText(answer.heading, out);
  // Each of the three lines follows the heading after two non-breaking spaces.
  for (const std::string* line : {&answer.x1Line, &answer.x2Line, &answer.x3Line}) {
    out += " &nbsp; ";
    report::AppendHtmlText(teach::PrintedNumber(*line), out);
  }
  out += "</p>\n";
}

// --- HTML (and the HTML blocks of markdown) ---

void AppendHtmlStart(std::string_view title, std::string& out) {
  out += "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
  report::AppendHtmlText(title, out);
  // Page-break properties appear in both the old and the new spelling: a task or key stays on one
  // page, and each .pagebreak div starts a new one.
  out += "</title>\n<style>\n"
         "body { font-family: 'Liberation Sans', 'DejaVu Sans', Arial, sans-serif; font-size: 10pt; }\n"
         "table.trivekta { border-collapse: collapse; margin: 0.4em 0; }\n"
         "table.trivekta th, table.trivekta td { border: 1px solid #888; padding: 2px 6px; text-align: right; "
         "white-space: nowrap; }\n"
         "table.trivekta th { background: #eee; }\n"
         "table.trivekta td.blank { padding: 10px 40px; }\n"
         "table.system td { padding: 2px 4px; font-size: 13pt; white-space: nowrap; }\n"
         "table.system td.term { text-align: right; }\n"
         "p.header { margin-bottom: 10px; font-size: 11pt; }\n"
         "p.task { margin-top: 14px; margin-bottom: 2px; font-weight: bold; }\n"
         "span.variant { font-weight: normal; }\n"
         "div.rules p { margin: 2px 0; font-size: 9pt; }\n"
         "div.task, div.key { page-break-inside: avoid; break-inside: avoid; }\n"
         ".pagebreak { page-break-before: always; break-before: page; }\n"
         "</style>\n</head>\n<body>\n";
}

void AppendHtmlEnd(std::string& out) { out += "</body>\n</html>\n"; }

void AppendHtmlHeaderLines(std::string& out) {
  out += "<p class=\"header\">";
  for (std::size_t i = 0; i < teach::kHeaderLines.size(); ++i) {
    // The separating spaces go only between items, not before the first.
    if (i > 0) out += " &nbsp;&nbsp; ";
    report::AppendHtmlText(teach::kHeaderLines[i], out);
    out += ": ";
    out += i == 0 ? kBlankLine : kShortBlankLine;
  }
  out += "</p>\n";
}

void AppendHtmlRules(std::string& out) {
  out += "<div class=\"rules\">\n<p><b>";
  report::AppendHtmlText(teach::kRulesTitle, out);
  out += "</b></p>\n";
  for (const std::string& rule : teach::MarkingRules()) {
    out += "<p>";
    report::AppendHtmlText(rule, out);
    out += "</p>\n";
  }
  out += "</div>\n";
}

void AppendHtmlSystem(const entry::FieldTexts& fields, std::string& out) {
  out += "<table class=\"system\">\n";
  // Rows 1 to 3 of the system. EquationTerms gives three coefficient terms and the free term, each
  // split into a sign and a magnitude.
  for (int row = 1; row <= 3; ++row) {
    const std::array<teach::Term, 4> terms = teach::EquationTerms(fields, row);
    out += "<tr>";
    for (std::size_t j = 0; j < 3; ++j) {
      // The first term's minus stays with its number; the others stand between the terms.
      if (j > 0) {
        out += "<td>";
        out += terms[j].negative ? teach::kMinus : std::string_view("+");
        out += "</td>";
      }
      out += "<td class=\"term\">";
      if (j == 0 && terms[j].negative) out += teach::kMinus;
      report::AppendHtmlText(terms[j].magnitude, out);
      // j + 1 turns the zero-based term index into the subscripts 1 to 3.
      out += "&middot;x<sub>" + std::to_string(j + 1) + "</sub></td>";
    }
    out += "<td>=</td><td class=\"term\">";
    // The free term keeps its own minus, as the first term does.
    if (terms[3].negative) out += teach::kMinus;
    report::AppendHtmlText(terms[3].magnitude, out);
    out += "</td></tr>\n";
  }
  out += "</table>\n";
}

void AppendHtmlBlankTable(const solver::Table& key, std::string& out) {
  const solver::Table blank = teach::BlankTable(key);
  report::AppendHtmlTable(PrintedTable(blank), out, [&blank](int column, int row) -> std::string_view {
    // Only empty body cells get the class "blank", which the style pads into room for writing. The
    // heading row (row 0) and the label column (column 0) get no class.
    return row > 0 && column > 0 && blank.Cell(column, row).empty() ? "blank" : "";
  });
}

// With blankTables, an empty table follows each task. A key block always prints the solved table
// and its answer.
void AppendHtmlBlock(const teach::Page& page, const teach::Block& block, bool blankTables, std::string& out) {
  switch (block.kind) {
    case Kind::kHeaderLines:
      AppendHtmlHeaderLines(out);
      break;
    case Kind::kTasksTitle:
      out += "<h2>";
      report::AppendHtmlText(teach::kTasksTitle, out);
      out += "</h2>\n";
      break;
    case Kind::kRules:
      AppendHtmlRules(out);
      break;
    case Kind::kKeyTitle:
      out += "<h2>";
      report::AppendHtmlText(teach::kKeyTitle, out);
      out += "</h2>\n";
      break;
    case Kind::kTask: {
      // One index, block.system, picks the system, its task and its variant from the page.
      const teach::GeneratedSystem& system = page.systems[block.system];
      out += "<div class=\"task\">\n<p class=\"task\">";
      report::AppendHtmlText(teach::TaskHeading(page.tasks[block.system]), out);
      out += " &nbsp; <span class=\"variant\">";
      report::AppendHtmlText(teach::VariantLabel(page.variants[block.system]), out);
      out += "</span></p>\n";
      AppendHtmlSystem(system.fields, out);
      if (blankTables) AppendHtmlBlankTable(system.calculation.Table(), out);
      out += "</div>\n";
      break;
    }
    case Kind::kKey: {
      const teach::GeneratedSystem& system = page.systems[block.system];
      out += "<div class=\"key\">\n<p class=\"task\">";
      report::AppendHtmlText(TaskLabel(page, block.system), out);
      out += "</p>\n";
      report::AppendHtmlTable(PrintedTable(system.calculation.Table()), out);
      AppendHtmlAnswer(system.calculation.LastAnswer(), out);
      out += "</div>\n";
      break;
    }
  }
}

// --- LaTeX ---

// The code point of a one-character separator.
char32_t CodePoint(std::string_view utf8) {
  const auto byte = [&utf8](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
  // Decodes by byte count without checking continuation bytes. For example, "," is one byte and
  // gives 0x2C, and the bytes D0 90 give (0x10 << 6) | 0x10 = 0x410. Every length other than 1 to
  // 3 takes the four-byte branch.
  switch (utf8.size()) {
    case 1: return byte(0);
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default: return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
  }
}

// pdfLaTeX with T2A prints ASCII and Cyrillic; any other character stops it with "Unicode
// character not set up for use with LaTeX".
bool LatexPrints(char32_t c) { return c < 0x80 || (c >= 0x400 && c <= 0x4FF); }

void AppendLatexStart(const teach::WorksheetOptions& options, std::string& out) {
  out += "\\documentclass[a4paper,11pt]{article}\n"
         "\\usepackage[T2A]{fontenc}\n"
         "\\usepackage[utf8]{inputenc}\n"
         "\\usepackage[russian]{babel}\n"
         "\\usepackage[margin=2cm]{geometry}\n"
         "\\usepackage{amsmath}\n";
  // The separator's code point decides whether the preamble must declare it.
  const char32_t separator = CodePoint(options.generate.separator.Text());
  if (!LatexPrints(separator)) {
    // A decimal separator such as the Arabic U+066B: the fonts of this document have no glyph
    // for it, so a comma stands in for it on paper.
    char code[16];
    // "%04X" pads to at least four upper-case hex digits, the form \DeclareUnicodeCharacter takes.
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(separator));
    out += "\\DeclareUnicodeCharacter{";
    out += code;
    // The comma is braced so that math mode adds no space after it, as in AppendLatexMath.
    out += "}{{,}}\n";
  }
  out += "\\setlength{\\parindent}{0pt}\n\\begin{document}\n";
}

// A number text in math mode ("-0{,}5291", wrapped in "$" by AppendLatexNumber): the minus and the digits as TeX sets them, a comma
// separator as "{,}" so that it takes no space after it, any other separator as text.
void AppendLatexMath(std::string_view text, numtext::DecimalSeparator separator, std::string& out) {
  const std::string_view sep = separator.Text();
  for (std::size_t pos = 0; pos < text.size();) {
    // The separator is matched before the digit test, so a multi-byte separator is taken whole.
    // For example, "-0,5291" with "," becomes "-0{,}5291".
    if (text.substr(pos, sep.size()) == sep) {
      if (sep == ",")
        out += "{,}";
      else if (sep == ".")
        out += '.';
      else {
        out += "\\text{";
        report::AppendLatexText(sep, out);
        out += '}';
      }
      pos += sep.size();
    } else if (text[pos] == '-' || (text[pos] >= '0' && text[pos] <= '9')) {
      out += text[pos++];
    } else {
      // An exponent letter or anything else a cell may hold: as text.
      const std::size_t length = std::max<std::size_t>(1, base::Utf8SequenceLength(text, pos));
      out += "\\text{";
      report::AppendLatexText(text.substr(pos, length), out);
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

void AppendLatexSystem(const entry::FieldTexts& fields, numtext::DecimalSeparator separator, std::string& out) {
  // Columns: term, sign, term, sign, term, "=", free term; thin spaces in place of the
  // binary-operator spacing that a sign alone in its cell loses.
  // In-line rather than display math: no display skips, so that nine tasks fit on a page.
  out += "\\par\\smallskip\\hspace*{1em}$\\left\\{\\begin{array}{r@{\\;}c@{\\;}r@{\\;}c@{\\;}r@{\\;}c@{\\;}r}\n";
  for (int row = 1; row <= 3; ++row) {
    const std::array<teach::Term, 4> terms = teach::EquationTerms(fields, row);
    for (std::size_t j = 0; j < 4; ++j) {
      // j == 3 is the free term, so an "=" column stands before it instead of a sign.
      if (j == 3)
        out += " & = & ";
      else if (j > 0)
        out += terms[j].negative ? " & - & " : " & + & ";
      // The first coefficient and the free term carry their own minus; the middle terms' signs sit
      // in the sign columns.
      if ((j == 0 || j == 3) && terms[j].negative) out += '-';
      AppendLatexMath(terms[j].magnitude, separator, out);
      // "\," is a thin space between a coefficient and its unknown.
      if (j < 3) out += "\\,x_" + std::to_string(j + 1);
    }
    out += " \\\\\n";
  }
  out += "\\end{array}\\right.$\\par\\smallskip\n";
}

// The key's table, or a blank one: headings and labels as text, numbers in math mode; a blank
// table gets room to write in.
void AppendLatexTableOf(const solver::Table& table, bool blank, numtext::DecimalSeparator separator, std::string& out) {
  // A blank table gets ruled columns of fixed 1.55 cm width. A key table has one rule, after the
  // label column, and right-aligned numbers.
  out += blank ? "\\begin{tabular}{|l|*{7}{p{1.55cm}|}}\n\\hline\n" : "\\begin{tabular}{l|rrrrrrr}\n";
  for (int r = 0; r < solver::kRows; ++r) {
    for (int c = 0; c < solver::kColumns; ++c) {
      if (c > 0) out += " & ";
      const std::string& text = table.Cell(c, r);
      // Row 0 and column 0 are printed as text, other non-empty cells as numbers, and empty cells
      // stay empty.
      if (r == 0 || c == 0)
        report::AppendLatexText(text, out);
      else if (!text.empty())
        AppendLatexNumber(text, separator, out);
    }
    // A zero-width strut gives each blank row 7 mm of height, 2 mm of it below the baseline.
    if (blank) out += "\\rule[-2mm]{0pt}{7mm}";
    // The key rules only below the heading row; a blank table rules under every row.
    out += r == 0 || blank ? " \\\\ \\hline\n" : " \\\\\n";
  }
  out += "\\end{tabular}\n";
}

void AppendLatexBlock(const teach::Page& page, const teach::Block& block, const teach::WorksheetOptions& options,
                      std::string& out) {
  const numtext::DecimalSeparator separator = options.generate.separator;
  switch (block.kind) {
    case Kind::kHeaderLines:
      for (std::size_t i = 0; i < teach::kHeaderLines.size(); ++i) {
        if (i > 0) out += "\\quad ";
        report::AppendLatexText(teach::kHeaderLines[i], out);
        out += i == 0 ? ": \\rule{6cm}{0.4pt}" : ": \\rule{2.2cm}{0.4pt}";
      }
      out += "\n\n\\medskip\n";
      break;
    case Kind::kTasksTitle:
      out += "\\section*{";
      report::AppendLatexText(teach::kTasksTitle, out);
      out += "}\n";
      break;
    case Kind::kRules:
      out += "{\\small\\textbf{";
      report::AppendLatexText(teach::kRulesTitle, out);
      out += "}\n\n";
      for (const std::string& rule : teach::MarkingRules()) {
        report::AppendLatexText(rule, out);
        out += "\n\n";
      }
      out += "}\n";
      break;
    case Kind::kKeyTitle:
      out += "\\section*{";
      report::AppendLatexText(teach::kKeyTitle, out);
      out += "}\n";
      break;
    case Kind::kTask: {
      // A minipage keeps the heading on the page of its task.
      const teach::GeneratedSystem& system = page.systems[block.system];
      out += "\n\\medskip\n\\begin{minipage}{\\linewidth}\n\\textbf{";
      report::AppendLatexText(teach::TaskHeading(page.tasks[block.system]), out);
      out += "}\\quad ";
      report::AppendLatexText(teach::VariantLabel(page.variants[block.system]), out);
      out += "\n";
      AppendLatexSystem(system.fields, separator, out);
      if (options.blankTables) {
        out += "{\\small\n";
        AppendLatexTableOf(teach::BlankTable(system.calculation.Table()), true, separator, out);
        out += "}\n";
      }
      out += "\\end{minipage}\n";
      break;
    }
    case Kind::kKey: {
      const teach::GeneratedSystem& system = page.systems[block.system];
      const solver::Answer& answer = system.calculation.LastAnswer();
      out += "\n\\begin{minipage}{\\linewidth}\n\\textbf{";
      report::AppendLatexText(teach::TaskHeading(page.tasks[block.system]), out);
      out += "}\\quad ";
      report::AppendLatexText(teach::VariantLabel(page.variants[block.system]), out);
      out += "\n\n\\smallskip\n{\\small\n";
      AppendLatexTableOf(system.calculation.Table(), false, separator, out);
      out += "}\n\n\\smallskip\n";
      report::AppendLatexText(answer.heading, out);
      for (const std::string* line : {&answer.x1Line, &answer.x2Line, &answer.x3Line}) {
        // "x1= -0,6673": the name as text, the number in math mode.
        out += "\\quad ";
        // Splits the answer line at four bytes: "x1= " is printed as text and the rest as a
        // number. This relies on that fixed four-byte prefix.
        report::AppendLatexText(std::string_view(*line).substr(0, 4), out);
        AppendLatexNumber(std::string_view(*line).substr(4), separator, out);
      }
      out += "\n\\end{minipage}\n\n\\bigskip\n";
      break;
    }
  }
}

// --- markdown ---

void AppendMarkdownBlock(const teach::Page& page, const teach::Block& block, bool blankTables, std::string& out) {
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
      for (const std::string& rule : teach::MarkingRules()) out += rule + "\n\n";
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
      // A code block keeps the three equations aligned and unformatted.
      for (int row = 1; row <= 3; ++row) out += "    " + teach::EquationText(system.fields, row) + "\n";
      out += '\n';
      if (blankTables) {
        // Raw HTML inside markdown, so the blank table gets the same "blank" cells as in HTML.
        AppendHtmlBlankTable(system.calculation.Table(), out);
        out += '\n';
      }
      break;
    }
    case Kind::kKey: {
      // The table and answer as HTML blocks: the one escaping of cell texts, whatever the separator.
      const teach::GeneratedSystem& system = page.systems[block.system];
      // The key's label is a level-two heading under the level-one key title.
      out += "## " + TaskLabel(page, block.system) + "\n\n";
      report::AppendHtmlTable(PrintedTable(system.calculation.Table()), out);
      out += '\n';
      AppendHtmlAnswer(system.calculation.LastAnswer(), out);
      out += '\n';
      break;
    }
  }
}

std::string_view DocumentTitle(const teach::WorksheetOptions& options) {
  // The task title when options.tasks is set, otherwise the key title.
  return options.tasks ? teach::kTasksTitle : teach::kKeyTitle;
}

}  // namespace

void AppendFieldsLine(const entry::FieldTexts& fields, std::string& out) {
  for (std::size_t k = 0; k < fields.size(); ++k) {
    // The texts are joined with ';', one system per line, with no separator before the first.
    if (k > 0) out += ';';
    out += fields[k];
  }
  out += '\n';
}

void AppendWorksheetStart(WorksheetFormat format, const teach::WorksheetOptions& options, std::string& out) {
  // PDF shares the HTML start and end; lines and markdown have neither.
  if (format == WorksheetFormat::kHtml || format == WorksheetFormat::kPdf) AppendHtmlStart(DocumentTitle(options), out);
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
      for (const teach::GeneratedSystem& system : page.systems) AppendFieldsLine(system.fields, out);
      break;
    case WorksheetFormat::kMarkdown: {
      // Markdown has no pages, so a break goes only where a new sheet begins: on a page that
      // starts a part, or on one whose first block is the header lines. The first page never gets
      // one.
      const bool newSheet = page.firstOfPart || (!page.blocks.empty() && page.blocks.front().kind == Kind::kHeaderLines);
      if (!firstPage && newSheet) out += "<div style=\"page-break-before: always\"></div>\n\n";
      for (const teach::Block& block : page.blocks) AppendMarkdownBlock(page, block, options.blankTables, out);
      break;
    }
    case WorksheetFormat::kHtml:
    case WorksheetFormat::kPdf:
      // In HTML and PDF, every page after the first starts on a new sheet.
      if (!firstPage) out += "<div class=\"pagebreak\"></div>\n";
      for (const teach::Block& block : page.blocks) AppendHtmlBlock(page, block, options.blankTables, out);
      break;
    case WorksheetFormat::kLatex:
      if (!firstPage) out += "\n\\newpage\n";
      for (const teach::Block& block : page.blocks) AppendLatexBlock(page, block, options, out);
      break;
  }
}

std::string PdfPageHtml(const teach::Page& page, const teach::WorksheetOptions& options) {
  // A complete HTML document for one page, without the page-break div.
  std::string html;
  AppendHtmlStart(DocumentTitle(options), html);
  for (const teach::Block& block : page.blocks) AppendHtmlBlock(page, block, options.blankTables, html);
  AppendHtmlEnd(html);
  return html;
}

bool AppendWorksheet(const teach::WorksheetOptions& options, WorksheetFormat format, std::string& out,
                     std::string& error) {
  if (format == WorksheetFormat::kLines) {
    teach::SystemSource source(options.generate);
    teach::GeneratedSystem system;
    // The lines format generates `count` systems directly, with no preamble or pages. The first
    // failure returns with `error` set by Next, and the lines already appended stay in `out`.
    for (int i = 0; i < options.generate.count; ++i) {
      if (!source.Next(system, error)) return false;
      AppendFieldsLine(system.fields, out);
    }
    return true;
  }
  AppendWorksheetStart(format, options, out);
  teach::WorksheetPages pages(options);
  teach::Page page;
  // Next returns false both at the end and on failure. A non-empty `error` tells the two apart,
  // and in that case the document is left without its end.
  for (bool first = true; pages.Next(page, error); first = false) AppendWorksheetPage(page, first, format, options, out);
  if (!error.empty()) return false;
  AppendWorksheetEnd(format, out);
  return true;
}

}  // namespace cli
