#include "report/markup.h"
#include "report/report.h"
#include "report/table_markup.h"

namespace report {

// A fragment for a document that loads T2A and Russian babel (the headings are Cyrillic): the
// tabular, then the answer.
void AppendLatexReport(const SystemRun& run, std::string& out) {
  AppendLatexTable(
      run.Columns(), run.Rows(), [&run](int c, int r) -> const std::string& { return run.Cell(c, r); }, out);
  if (run.outcome != Outcome::kSolved) return;
  out += "\n\\medskip\n\\textbf{";
  AppendLatexText(run.AnswerHeading(), out);
  out += "}\\\\\n";
  for (const std::string& line : run.AnswerLines()) {
    AppendLatexText(line, out);
    out += "\\\\\n";
  }
}

}  // namespace report
