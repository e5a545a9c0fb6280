#include "report/markup.h"
#include "report/report.h"
#include "report/table_markup.h"

namespace report {

// A fragment for a document that loads T2A and Russian babel (the headings are Cyrillic): the
// tabular, then the answer.
void AppendLatexReport(const SystemRun& run, std::string& out) {
  AppendLatexTable(run.calculation.Table(), out);
  if (run.outcome != Outcome::kSolved) return;
  const solver::Answer& answer = run.calculation.LastAnswer();
  out += "\n\\medskip\n\\textbf{";
  AppendLatexText(answer.heading, out);
  out += "}\\\\\n";
  for (const std::string* line : {&answer.x1Line, &answer.x2Line, &answer.x3Line}) {
    AppendLatexText(*line, out);
    out += "\\\\\n";
  }
}

}  // namespace report
