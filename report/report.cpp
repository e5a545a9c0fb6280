/*
 * Sends a solved system's report to one writer for each output format, using HasReport to decide
 * whether anything is written at all.
 */
#include "report/report.h"

namespace report {

// JSON always writes its line; every other format, CSV, HTML and LaTeX included, writes only when
// the table is shown.
bool HasReport(const SystemRun& run, Format format) { return format == Format::kJson || run.tableShown; }

void AppendReport(const SystemRun& run, Format format, std::string& out) {
  if (!HasReport(run, format)) return;
  switch (format) {
    case Format::kText:
      AppendTextReport(run, out);
      // Only the text format adds the extras here, after its report.
      AppendTextExtras(run, out);
      break;
    case Format::kCsv:
      AppendCsvReport(run, out);
      break;
    case Format::kMarkdown:
      AppendMarkdownReport(run, out);
      break;
    case Format::kJson:
      AppendJsonReport(run, out);
      break;
    case Format::kHtml:
      AppendHtmlReport(run, out);
      break;
    case Format::kLatex:
      AppendLatexReport(run, out);
      break;
  }
}

}  // namespace report
