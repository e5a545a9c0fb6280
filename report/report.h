// The six ways, one for each --format, that a solved (or refused, or stopped) system is written
// to standard output.
//
//   text      the 13 × 8 table in columns aligned by display width, then "ОТВЕТ:" and the lines
//             x1, x2, x3 as the window stacks them
//   csv       the 13 rows ";"-delimited, quoted where needed, then the three answer lines
//   markdown  a pipe table (row 0 as its header row), then the answer as a list
//   json      one line per system: {"cells": …, "answer": …, "refused": …, "error": …}
//   html      a <table> fragment, then the answer as a paragraph
//   latex     a tabular fragment, then the answer
//
// text, csv and markdown show a table only where the window would show one (SystemRun::
// tableShown) and an answer only for a solved system; json always gives its one line, with ""
// for cells that were never written and null for what does not apply.
#pragma once

#include <string>
#include <string_view>

#include "solver/system_run.h"

namespace report {

using solver::Outcome;
using solver::SystemRun;

enum class Format { kText, kCsv, kMarkdown, kJson, kHtml, kLatex };

// True when the format writes anything for this run.
bool HasReport(const SystemRun& run, Format format);

// Appends the run's report, ending in "\n"; appends nothing when HasReport is false.
void AppendReport(const SystemRun& run, Format format, std::string& out);

void AppendTextReport(const SystemRun& run, std::string& out);
void AppendCsvReport(const SystemRun& run, std::string& out);
void AppendMarkdownReport(const SystemRun& run, std::string& out);
void AppendJsonReport(const SystemRun& run, std::string& out);
void AppendHtmlReport(const SystemRun& run, std::string& out);
void AppendLatexReport(const SystemRun& run, std::string& out);

// What --explain and --exact add: after a text report its numbered list and exact solution; in a
// json object its "explain" and "exact" members (each with its leading ", "). Nothing for an
// option not given.
void AppendTextExtras(const SystemRun& run, std::string& out);
void AppendJsonExtras(const SystemRun& run, std::string& out);

// A JSON string literal for any bytes: quotes, backslashes and control characters escaped (DEL,
// the C1 controls and the bidirectional formatting characters too, so that no line drives a
// terminal), and every byte outside a well-formed UTF-8 sequence replaced by U+FFFD, so the line
// is always valid JSON and valid UTF-8.
//   a"b      -> "a\"b"
//   \x00     -> "\u0000"
//   \xFF     -> "\uFFFD" (written as the character itself)
void AppendJsonString(std::string_view text, std::string& out);

}  // namespace report
