#include "report/markup.h"
#include "report/report.h"
#include "report/table_markup.h"

namespace report {

// A fragment, not a whole page: one <table> and the answer per system, so that a batch's reports
// can be pasted one after another into any page.
void AppendHtmlReport(const SystemRun& run, std::string& out) {
  AppendHtmlTable(
      run.Columns(), run.Rows(), [&run](int c, int r) -> const std::string& { return run.Cell(c, r); }, out);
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

}  // namespace report
