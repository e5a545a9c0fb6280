#include "report/system_run.h"

#include "numtext/errors.h"
#include "numtext/faults.h"

namespace report {

std::string SystemRun::BoxText() const {
  switch (outcome) {
    case Outcome::kRefused:
      return std::string(entry::kIncompleteMessage);
    case Outcome::kStopped:
      return numtext::ErrorBoxText(errorMessage);
    case Outcome::kSolved:
      break;
  }
  return {};
}

SystemRun RunSystem(const entry::FieldTexts& fields, numtext::DecimalSeparator separator, bool explain, bool exact) {
  SystemRun run;
  run.explain = explain;
  run.exact = exact;
  run.separator = separator;
  try {
    if (!entry::ReadFields(fields, run.calculation.Coefficients(), separator)) {
      run.outcome = Outcome::kRefused;
      return run;
    }
    run.tableShown = true;
    run.calculation.Solve(separator, nullptr, explain ? &run.record : nullptr);
    run.outcome = Outcome::kSolved;
  } catch (const base::Exception& error) {
    run.outcome = Outcome::kStopped;
    run.errorClass = error.ClassName();
    run.errorMessage = error.Message();
    // As the window does once an error has been shown: back to the start-up settings.
    numtext::ResetFloatingPoint();
  }
  if (exact && run.tableShown)
    run.check = solver::CheckAnswer(fields, run.outcome == Outcome::kSolved ? &run.calculation.LastAnswer() : nullptr,
                                    separator);
  return run;
}

}  // namespace report
