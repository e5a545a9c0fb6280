/*
 * Runs one system the way the window does and records how it ended: input refused, solved, or
 * stopped by an exception with its class and message. BoxText then gives the text to show for that
 * outcome.
 */
#include "cli/system_run.h"

#include "numtext/errors.h"
#include "numtext/faults.h"

namespace cli {

std::string SystemRun::BoxText() const {
  switch (outcome) {
    case Outcome::kRefused:
      return std::string(entry::kIncompleteMessage);
    case Outcome::kStopped:
      return numtext::ErrorBoxText(errorMessage);
    case Outcome::kSolved:
      // A solved run has no box text, so the result is empty.
      break;
  }
  return {};
}

SystemRun RunSystem(const entry::FieldTexts& fields, numtext::DecimalSeparator separator) {
  SystemRun run;
  try {
    if (!entry::ReadFields(fields, run.calculation.Coefficients(), separator)) {
      run.outcome = Outcome::kRefused;
      return run;
    }
    // This is set before Solve, so a run stopped by an exception still reports that the table was
    // shown.
    run.tableShown = true;
    run.calculation.Solve(separator);
    run.outcome = Outcome::kSolved;
  } catch (const base::Exception& error) {
    run.outcome = Outcome::kStopped;
    run.errorClass = error.ClassName();
    run.errorMessage = error.Message();
    // As the window does once an error has been shown: back to the start-up settings.
    numtext::ResetFloatingPoint();
  }
  return run;
}

}  // namespace cli
