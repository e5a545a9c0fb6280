#include "report/markup.h"
#include "report/report.h"
#include "report/table_markup.h"

namespace report {

// A fragment, not a whole page: one <table> and the answer per system, so that a batch's reports
// can be pasted one after another into any page.
void AppendHtmlReport(const SystemRun& run, std::string& out) {
  AppendHtmlTable(run.calculation.Table(), out);
  if (run.outcome != Outcome::kSolved) return;
  const solver::Answer& answer = run.calculation.LastAnswer();
  out += "<p><strong>";
  AppendHtmlText(answer.heading, out);
  out += "</strong><br>\n";
  for (const std::string* line : {&answer.x1Line, &answer.x2Line, &answer.x3Line}) {
    AppendHtmlText(*line, out);
    out += "<br>\n";
  }
  out += "</p>\n";
}

}  // namespace report
