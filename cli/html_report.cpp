#include "cli/markup.h"
#include "cli/report.h"
#include "cli/table_markup.h"

namespace cli {

// A fragment, not a whole page: one <table> and the answer per system, so that a batch's reports
// can be pasted one after another into any page.
void AppendHtmlReport(const SystemRun& run, std::string& out) {
  AppendHtmlTable(run.Columns(), run.Rows(), [&run](int c, int r) -> const std::string& { return run.Cell(c, r); }, out);
  if (run.outcome != Outcome::kSolved) return;
  out += "<p><strong>";
  AppendHtmlText(run.AnswerHeading(), out);
  out += "</strong><br>\n";
  for (const std::string& line : run.AnswerLines()) {
    AppendHtmlText(line, out);
    out += "<br>\n";
  }
  out += "</p>\n";
}

}  // namespace cli
