#include "solver/system_run.h"

#include "entry/entry.h"
#include "numtext/errors.h"
#include "numtext/faults.h"
#include "solver/scheme_layout.h"

namespace solver {

bool EnterAndSolve(Calculation& calculation, std::span<const std::string> fields, numtext::DecimalSeparator separator,
                   SolveView* view, SolveRecord* record) {
  if (!entry::ReadFields(fields, calculation.Elements(), separator)) return false;
  calculation.Solve(separator, view, record);
  return true;
}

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
  std::vector<std::string> lines = calculation.LastAnswer().lines;
  lines.resize(static_cast<std::size_t>(Equations()));
  return lines;
}

SystemRun RunSystem(std::span<const std::string> fields, numtext::DecimalSeparator separator, bool explain,
                    bool exact) {
  SystemRun run(EquationsForFieldCount(fields.size()).value());
  run.explain = explain;
  run.exact = exact;
  run.separator = separator;
  try {
    run.outcome = EnterAndSolve(run.calculation, fields, separator, nullptr, explain ? &run.record : nullptr)
                      ? Outcome::kSolved
                      : Outcome::kRefused;
  } catch (const base::Exception& error) {
    run.outcome = Outcome::kStopped;
    run.errorClass = error.ClassName();
    run.errorMessage = error.Message();
    // As the window does once an error has been shown: back to the start-up settings.
    numtext::ResetFloatingPoint();
  }
  // The window shows its table once the entry has stored every field: the solve's first step.
  run.tableShown = run.calculation.Began();
  if (explain && run.outcome == Outcome::kRefused) {
    if (const auto k = entry::IncompleteField(fields)) run.faultyField = *k + 1;
  } else if (explain && run.outcome == Outcome::kStopped && !run.tableShown) {
    // The entry stores the fields in order: the first one that does not parse stopped it.
    std::vector<double> scratch(fields.size());
    for (std::size_t k = 0; k < fields.size() && !run.faultyField; ++k) {
      try {
        entry::StoreCoefficient(scratch, fields[k], static_cast<int>(k + 1), separator);
      } catch (const base::Exception&) {
        run.faultyField = k + 1;
      }
    }
    numtext::ResetFloatingPoint();
  }
  if (exact && run.tableShown) {
    const bool solved = run.outcome == Outcome::kSolved;
    run.check = CheckAnswer(fields, solved ? &run.calculation.LastAnswer().lines : nullptr, separator);
  }
  return run;
}

}  // namespace solver
