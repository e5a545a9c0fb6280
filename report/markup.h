// Escaping for the markup languages the tool writes: HTML, LaTeX and Markdown.
//
// Cells and answer lines come from the solve, but the decimal separator is any character the
// user chose ("<", "&", "\" or "%" all work), and marking and worksheets quote what a student or a
// teacher typed; so every text goes through one of these.
#pragma once

#include <string>
#include <string_view>

namespace report {

// HTML text and attribute values: & < > " ' as entities; a carriage return as a blank; control
// characters other than tab and line feed, the C1 controls and bytes outside a well-formed UTF-8
// sequence as U+FFFD.
//   a<b&"c"  -> a&lt;b&amp;&quot;c&quot;      "\x01" -> U+FFFD
void AppendHtmlText(std::string_view text, std::string& out);

// LaTeX text mode: the ten special characters as commands that print them; line breaks and
// control characters as blanks and U+FFFD as above. Cyrillic stays as UTF-8 (the documents the
// tool writes load T2A and Russian babel).
//   50%_{x} -> 50\%\_\{x\}      a\b -> a\textbackslash{}b      ~^ -> \textasciitilde{}\textasciicircum{}
void AppendLatexText(std::string_view text, std::string& out);

// Markdown (GitHub's flavour) inline text, fit for a pipe-table cell: a backslash before each
// character that could end a cell or start markup (\ | * _ ` < > [ ] ~ & # @ !), before the "."
// of "www." and the ":" of "://" (which start autolinks); line breaks and tabs as blanks; control
// characters and bytes outside a well-formed UTF-8 sequence as U+FFFD.
//   a|b*c -> a\|b\*c      www.x.ru -> www\.x.ru      http://x -> http\://x      "\x1B[2J" -> U+FFFD\[2J
void AppendMarkdownText(std::string_view text, std::string& out);

// The HTML head the tool's whole documents share (UTF-8, a title, a small style sheet with the
// table look and page breaks for printing), up to and including <body>. `style`: rules of the
// document's own, after the shared ones (a style sheet, not style attributes, which a page's
// content security policy may refuse).
void AppendHtmlDocumentStart(std::string_view title, std::string& out, std::string_view style = {});
void AppendHtmlDocumentEnd(std::string& out);

// The LaTeX preamble the tool's whole documents share, up to and including \begin{document}.
// The document class and the packages every document needs, before any of its own.
void AppendLatexPreamble(std::string& out);
void AppendLatexDocumentStart(std::string& out);
void AppendLatexDocumentEnd(std::string& out);

// One field of a CSV line separated by ";" (RFC 4180 quoting): only a field that holds ";", a
// quote or a line break is quoted, with its quotes doubled. With the decimal separator ";" every
// fractional number is quoted.
void AppendCsvField(std::string_view text, std::string& out);

}  // namespace report
