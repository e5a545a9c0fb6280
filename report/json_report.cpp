#include "base/utf8.h"
#include "report/report.h"
#include "entry/entry.h"

namespace report {

void AppendJsonString(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
  out += '"';
  // Bytes that need nothing are copied in runs: most strings here are short numbers.
  std::size_t run = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
      ++pos;
      continue;
    }
    std::size_t length = 1;
    unsigned codePoint = byte;
    if (byte >= 0x80) {
      length = base::Utf8SequenceLength(text, pos);
      codePoint = length == 2   ? ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(text[pos + 1]) & 0x3Fu)
                  : length == 3 ? ((byte & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[pos + 1]) & 0x3Fu) << 6) |
                                      (static_cast<unsigned char>(text[pos + 2]) & 0x3Fu)
                                : 0;
      // The C1 controls and the bidirectional formatting characters are escaped like the C0
      // controls: valid raw, but a terminal showing the line would obey them.
      const bool escaped = (codePoint >= 0x80 && codePoint <= 0x9F) || codePoint == 0x200E || codePoint == 0x200F ||
                           (codePoint >= 0x202A && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069);
      if (length > 0 && !escaped) {
        pos += length;  // well-formed: part of the run
        continue;
      }
      if (length == 0) length = 1;
    }
    out.append(text, run, pos - run);
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte >= 0x80 && length == 1) {
          out += kReplacement;
        } else {
          out += "\\u";
          for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(codePoint >> shift) & 0x0F];
        }
    }
    pos += length;
    run = pos;
  }
  out.append(text, run, text.size() - run);
  out += '"';
}

void AppendJsonReport(const SystemRun& run, std::string& out) {
  out += '{';
  // The table's size, where it is not the window's three equations.
  if (run.Equations() != 3) {
    out += "\"size\": ";
    out += std::to_string(run.Equations());
    out += ", ";
  }
  out += "\"cells\": [";
  for (int r = 0; r < run.Rows(); ++r) {
    out += r == 0 ? "[" : ", [";
    for (int c = 0; c < run.Columns(); ++c) {
      if (c > 0) out += ", ";
      AppendJsonString(run.Cell(c, r), out);
    }
    out += ']';
  }
  out += "], \"answer\": ";
  if (run.outcome == Outcome::kSolved) {
    out += '[';
    const std::vector<std::string> lines = run.AnswerLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) out += ", ";
      AppendJsonString(lines[i], out);
    }
    out += ']';
  } else {
    out += "null";
  }
  out += ", \"refused\": ";
  if (run.outcome == Outcome::kRefused)
    AppendJsonString(entry::kIncompleteMessage, out);
  else
    out += "null";
  out += ", \"error\": ";
  if (run.outcome == Outcome::kStopped) {
    out += "{\"class\": ";
    AppendJsonString(run.errorClass, out);
    out += ", \"message\": ";
    AppendJsonString(run.errorMessage, out);
    out += '}';
  } else {
    out += "null";
  }
  // What the window shows besides the table: whether the table came into view, and the text of
  // its message box or error box.
  out += ", \"table_shown\": ";
  out += run.tableShown ? "true" : "false";
  out += ", \"box\": ";
  if (run.outcome == Outcome::kSolved)
    out += "null";
  else
    AppendJsonString(run.BoxText(), out);
  AppendJsonExtras(run, out);
  out += "}\n";
}

}  // namespace report
