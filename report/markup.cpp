/*
 * Escapes arbitrary text for HTML, LaTeX, Markdown and CSV output, and writes the fixed starts and
 * ends of whole HTML and LaTeX documents. The three markup escapers share ForEachCharacter: it
 * copies well-formed multi-byte UTF-8 and replaces malformed bytes, C1 controls and bidirectional
 * formatting characters with U+FFFD, and it passes each ASCII byte to a per-language lambda that
 * picks its escape. The document helpers use AppendHtmlText for the page title.
 */
#include "report/markup.h"

#include "base/utf8.h"

namespace report {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The bidirectional formatting characters U+200E, U+200F, U+202A to U+202E and U+2066 to U+2069
// at `pos`: they would reorder what a terminal or a page shows around them.
bool IsBidiFormatting(std::string_view text, std::size_t pos) {
  // Every listed character is three bytes starting with 0xE2, so fewer than three remaining bytes
  // can never match.
  if (pos + 2 >= text.size() || static_cast<unsigned char>(text[pos]) != 0xE2) return false;
  const auto b1 = static_cast<unsigned char>(text[pos + 1]), b2 = static_cast<unsigned char>(text[pos + 2]);
  return (b1 == 0x80 && (b2 == 0x8E || b2 == 0x8F || (b2 >= 0xAA && b2 <= 0xAE))) ||
         (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9);
}

// Calls `ascii` for each byte below 0x80 with its position and copies well-formed multi-byte
// sequences; a byte outside one, the C1 controls U+0080 to U+009F (which some terminals obey) and
// the bidirectional formatting characters become U+FFFD.
template <typename Ascii>
void ForEachCharacter(std::string_view text, std::string& out, Ascii ascii) {
  for (std::size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      ascii(static_cast<char>(byte), pos);
      ++pos;
      continue;
    }
    const std::size_t length = base::Utf8SequenceLength(text, pos);
    // A two-byte 0xC2 sequence whose second byte is below 0xA0 encodes U+0080 to U+009F; for
    // example "\xC2\x85" becomes U+FFFD.
    const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[pos + 1]) < 0xA0;
    const bool bidi = length == 3 && IsBidiFormatting(text, pos);
    if (length == 0 || c1 || bidi) {
      out += kReplacement;
      // A zero length is treated as no well-formed sequence, so only one byte is dropped and the
      // next byte is read again as a possible sequence start.
      pos += length == 0 ? 1 : length;
      continue;
      ++pos;
    } else {
      out.append(text, pos, length);
      pos += length;
    }
  }
}

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

void AppendHtmlText(std::string_view text, std::string& out) {
  ForEachCharacter(text, out, [&out](char c, std::size_t) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '\t':
      case '\n':
        // Tab and line feed are written raw because HTML treats them as whitespace.
        out += c;
        break;
      // A browser reads it as a line break anyway; raw, it would move a terminal's cursor.
      case '\r':
        out += ' ';
        break;
      default:
        if (IsControl(c))
          out += kReplacement;
        else
          out += c;
    }
  });
}

void AppendLatexText(std::string_view text, std::string& out) {
  ForEachCharacter(text, out, [&out](char c, std::size_t) {
    switch (c) {
      case '\\':
        out += "\\textbackslash{}";
        break;
      case '{':
        out += "\\{";
        break;
      case '}':
        out += "\\}";
        break;
      case '$':
        out += "\\$";
        break;
      case '&':
        out += "\\&";
        break;
      case '#':
        out += "\\#";
        break;
      case '%':
        out += "\\%";
        break;
      case '_':
        out += "\\_";
        break;
      case '^':
        out += "\\textasciicircum{}";
        break;
      case '~':
        out += "\\textasciitilde{}";
        break;
      // Ligatures and quotes that TeX would merge: keep them as typed.
      case '-':
        // "-{}" keeps TeX from joining "--" or "---" into a dash: "--" becomes "-{}-{}".
        out += "-{}";
        break;
      case '<':
        out += "\\textless{}";
        break;
      case '>':
        out += "\\textgreater{}";
        break;
      case '|':
        out += "\\textbar{}";
        break;
      case '"':
        out += "\\textquotedbl{}";
        break;
      case '\t':
      case '\n':
      case '\r':
        // A raw line break could end a table row's line or, when doubled, start a new paragraph,
        // so it becomes a blank.
        out += ' ';
        break;
      default:
        if (IsControl(c))
          out += kReplacement;
        else
          out += c;
    }
  });
}

void AppendMarkdownText(std::string_view text, std::string& out) {
  auto startsAt = [text](std::size_t pos, std::string_view what) {
    if (pos + what.size() > text.size()) return false;
    for (std::size_t i = 0; i < what.size(); ++i)
      if ((text[pos + i] | 0x20) != what[i]) return false;
    return true;
  };
  ForEachCharacter(text, out, [&](char c, std::size_t pos) {
    // Each of these characters gets a backslash, so a '|' cannot end a pipe-table cell early.
    if (std::string_view("\\|*_`<>[]~&#@!").find(c) != std::string_view::npos) {
      out += '\\';
      out += c;
    } else if (c == '.' && pos >= 3 && startsAt(pos - 3, "www")) {
      out += "\\.";  // "www." would start an extended autolink
    } else if (c == ':' && startsAt(pos + 1, "//")) {
      out += "\\:";  // so would "http://" and its kind
    } else if (c == '\t' || c == '\n' || c == '\r') {
      out += ' ';
    } else if (IsControl(c)) {
      out += kReplacement;
    } else {
      out += c;
    }
  });
}

void AppendHtmlDocumentStart(std::string_view title, std::string& out, std::string_view style) {
  out += "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
  AppendHtmlText(title, out);
  out +=
      "</title>\n<style>\n"
      "body { font-family: 'Liberation Sans', 'DejaVu Sans', Arial, sans-serif; }\n"
      "table.trivekta { border-collapse: collapse; margin: 0.5em 0; }\n"
      "table.trivekta th, table.trivekta td { border: 1px solid #888; padding: 2px 6px; text-align: right; white-space: nowrap; }\n"
      "table.trivekta th { background: #eee; white-space: nowrap; }\n"
      "table.system td { padding: 2px 4px; font-size: 13pt; white-space: nowrap; }\n"
      "p.task { margin-top: 14px; font-weight: bold; }\n"
      ".correct { background: #c8f0c8; } .carried { background: #d8e8ff; }\n"
      ".rounding { background: #fff0b0; } .wrong { background: #f8c0c0; } .missing { background: #ddd; }\n"
      ".from_key { background: #f0d0f0; } .unreadable { background: #f8c0c0; }\n"
      ".pagebreak { page-break-before: always; break-before: page; }\n";
  // The document's own rules come after the shared ones, so under CSS cascade order they win when
  // their selectors are equally specific.
  out += style;
  out += "</style>\n</head>\n<body>\n";
}

void AppendHtmlDocumentEnd(std::string& out) { out += "</body>\n</html>\n"; }

void AppendLatexPreamble(std::string& out) {
  out +=
      "\\documentclass[a4paper,11pt]{article}\n"
      "\\usepackage[T2A]{fontenc}\n"
      "\\usepackage[utf8]{inputenc}\n"
      "\\usepackage[russian]{babel}\n"
      "\\usepackage[margin=2cm]{geometry}\n"
      "\\usepackage{amsmath}\n";
}

void AppendLatexDocumentStart(std::string& out) {
  // The shared preamble must come before \begin{document}, because packages can only be loaded
  // there.
  AppendLatexPreamble(out);
  out += "\\begin{document}\n";
}

void AppendLatexDocumentEnd(std::string& out) { out += "\\end{document}\n"; }

void AppendCsvField(std::string_view text, std::string& out) {
  // A field without ';', a quote, CR or LF is copied unchanged. Otherwise it is quoted and its
  // quotes are doubled: 3;5 becomes "3;5" and a"b becomes "a""b".
  if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace report
