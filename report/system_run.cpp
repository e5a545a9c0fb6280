/*
 * Runs one system through the entry stage and the solve, and returns a SystemRun with the outcome
 * and what the window would show. Both RunSystem overloads record the settings, then give
 * RunStages a field reader and a solve. The reader decides whether the table is shown, a finished
 * solve sets kSolved, and any base::Exception becomes kStopped with its class and message. A span
 * of twelve fields is copied and sent to the three-equation overload; any other count builds a
 * GeneralCalculation first. With exact set, the answer check runs only once the table was shown.
 */
#include "report/system_run.h"

#include <algorithm>

#include "numtext/errors.h"
#include "numtext/faults.h"

namespace report {

// kSolved breaks out of the switch to the empty text returned below, so only a refused or stopped
// run has box text.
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

std::vector<std::string> SystemRun::AnswerLines() const {
  // resize cuts or pads the general lines to one per equation, so a stopped solve still yields n
  // lines, padded with empty strings.
  if (general) {
    std::vector<std::string> lines = general->AnswerLines();
    lines.resize(static_cast<std::size_t>(general->Equations()));
    return lines;
  }
  const solver::Answer& answer = calculation.LastAnswer();
  return {answer.x1Line, answer.x2Line, answer.x3Line};
}

namespace {

// The entry stage, then the solve once the fields are accepted; the outcome and any error in
// `run`, whichever calculation holds the table.
template <typename ReadFields, typename Solve>
void RunStages(SystemRun& run, ReadFields readFields, Solve solve) {
  // A refusal returns before tableShown is set. An exception thrown while reading the fields also
  // leaves it false, but one thrown by the solve leaves it true.
  try {
    if (!readFields()) {
      run.outcome = Outcome::kRefused;
      return;
    }
    run.tableShown = true;
    solve();
    run.outcome = Outcome::kSolved;
  } catch (const base::Exception& error) {
    run.outcome = Outcome::kStopped;
    run.errorClass = error.ClassName();
    run.errorMessage = error.Message();
    // As the window does once an error has been shown: back to the start-up settings.
    numtext::ResetFloatingPoint();
  }
}

}  // namespace

SystemRun RunSystem(const entry::FieldTexts& fields, numtext::DecimalSeparator separator, bool explain, bool exact) {
  SystemRun run;
  run.explain = explain;
  run.exact = exact;
  run.separator = separator;
  RunStages(
      run, [&] { return entry::ReadFields(fields, run.calculation.Coefficients(), separator); },
      [&] { run.calculation.Solve(separator, nullptr, explain ? &run.record : nullptr); });
  // The answer is passed only for a solved run; a stopped one is checked with no answer (nullptr).
  if (exact && run.tableShown)
    run.check = solver::CheckAnswer(fields, run.outcome == Outcome::kSolved ? &run.calculation.LastAnswer() : nullptr,
                                    separator);
  return run;
}

SystemRun RunSystem(std::span<const std::string> fields, numtext::DecimalSeparator separator, bool explain, bool exact) {
  if (fields.size() == entry::kFieldCount) {
    entry::FieldTexts texts;
    std::copy(fields.begin(), fields.end(), texts.begin());
    return RunSystem(texts, separator, explain, exact);
  }
  SystemRun run;
  run.explain = explain;
  run.exact = exact;
  run.separator = separator;
  // The number of equations comes from the field count, n(n+1), so 20 fields give four equations.
  run.general.emplace(solver::EquationsForFieldCount(fields.size()).value());
  RunStages(
      run, [&] { return solver::ReadFields(fields, *run.general, separator); },
      [&] { run.general->Solve(separator, explain ? &run.generalRecord : nullptr); });
  if (exact && run.tableShown) {
    const bool solved = run.outcome == Outcome::kSolved;
    run.generalCheck = solver::CheckAnswer(fields, run.general->Equations(), solved ? &run.general->AnswerLines() : nullptr, separator);
  }
  return run;
}

}  // namespace report
