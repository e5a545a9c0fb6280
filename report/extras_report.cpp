// What --explain and --exact add to the text and json reports.
#include <charconv>
#include <span>
#include <vector>

#include "report/report.h"
#include "report/shortest_double.h"
#include "solver/cell_hint.h"
#include "solver/general_hint.h"

namespace report {

namespace {

// The check of either solve, in the n-equation form.
solver::GeneralAnswerCheck CheckOf(const SystemRun& run) {
  if (run.generalCheck) return *run.generalCheck;
  const solver::AnswerCheck& three = *run.check;
  solver::GeneralAnswerCheck check;
  check.singular = three.singular;
  check.exact.assign(three.exact.begin(), three.exact.end());
  check.x.assign(three.x.begin(), three.x.end());
  check.hasAnswer = three.hasAnswer;
  check.error.assign(three.error.begin(), three.error.end());
  check.errorText.assign(three.errorText.begin(), three.errorText.end());
  check.within = three.within;
  return check;
}

bool HasCheck(const SystemRun& run) { return run.check.has_value() || run.generalCheck.has_value(); }

void AppendExactText(const SystemRun& run, std::string& out) {
  const solver::GeneralAnswerCheck check = CheckOf(run);
  if (check.singular) {
    out += "Точного решения нет: определитель системы равен нулю.\n";
    return;
  }
  out += "Точное решение:\n";
  for (std::size_t i = 0; i < check.exact.size(); ++i) {
    out += 'x';
    out += std::to_string(i + 1);
    out += " = ";
    out += solver::ExactTextWithEllipsis(check.exact[i], run.separator);
    if (check.hasAnswer) {
      out += ", погрешность ответа ";
      out += solver::ExactTextWithEllipsis(check.error[i], run.separator);
    }
    out += '\n';
  }
  if (!check.hasAnswer) return;
  out += check.within ? "Все погрешности меньше 0" : "Не все погрешности меньше 0";
  out += run.separator.Text();
  out += "0001.\n";
}

// A stored double as a JSON number that reads back as the same double (shortest form).
void AppendJsonNumber(double value, std::string& out) {
  AppendShortestDouble(value, out);
}

// One recorded cell of either solve, with the names of its formula and operands.
template <class Record, class Formula>
void AppendJsonRecord(const Record& cell, const Formula& formula, std::span<const std::string> names,
                      numtext::DecimalSeparator separator, std::string& out) {
  const auto& f = *cell.formula;
  out += "{\"cell\": [";
  out += std::to_string(f.column);
  out += ", ";
  out += std::to_string(f.row);
  out += "], \"formula\": ";
  AppendJsonString(formula, out);
  out += ", \"operands\": [";
  for (std::size_t i = 0; i < cell.operands.size(); ++i) {
    if (i > 0) out += ", ";
    out += "{\"name\": ";
    AppendJsonString(names[i], out);
    out += ", \"text\": ";
    AppendJsonString(cell.operands[i], out);
    out += '}';
  }
  out += "], \"value\": ";
  if (cell.Faulted()) {
    out += "null, \"text\": null";
  } else {
    AppendJsonNumber(cell.value, out);
    out += ", \"text\": ";
    AppendJsonString(cell.text, out);
  }
  out += ", \"committed\": ";
  out += f.Committed() ? "true" : "false";
  if (cell.rowE && !cell.Faulted()) {
    out += ", \"e_minus_s\": ";
    AppendJsonString(solver::ExactTextWithEllipsis(solver::ExactFieldValue(*cell.rowE, separator) -
                                                       solver::ExactFieldValue(cell.text, separator),
                                                   separator),
                     out);
  }
  if (cell.Faulted()) {
    out += ", \"fault\": ";
    AppendJsonString(cell.fault, out);
  }
  out += '}';
}

void AppendJsonTexts(const std::vector<std::string>& texts, std::string& out) {
  out += '[';
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ", ";
    AppendJsonString(texts[i], out);
  }
  out += ']';
}

}  // namespace

void AppendTextExtras(const SystemRun& run, std::string& out) {
  if (run.explain && !run.record.cells.empty()) {
    out += '\n';
    int number = 0;
    for (const solver::CellRecord& cell : run.record.cells) {
      out += std::to_string(++number);
      out += ". ";
      out += solver::CellHint(cell, run.separator);
      out += '\n';
    }
  }
  if (run.explain && run.general && !run.generalRecord.cells.empty()) {
    out += '\n';
    int number = 0;
    for (const solver::GeneralCellRecord& cell : run.generalRecord.cells) {
      out += std::to_string(++number);
      out += ". ";
      out += solver::CellHint(cell, run.general->Layout(), run.separator);
      out += '\n';
    }
  }
  if (run.exact && HasCheck(run)) {
    out += '\n';
    AppendExactText(run, out);
  }
}

void AppendJsonExtras(const SystemRun& run, std::string& out) {
  if (run.explain) {
    out += ", \"explain\": [";
    for (std::size_t i = 0; i < run.record.cells.size(); ++i) {
      if (i > 0) out += ", ";
      const solver::CellRecord& cell = run.record.cells[i];
      std::vector<std::string> names;
      for (std::size_t k = 0; k < cell.operands.size(); ++k) names.push_back(solver::OperandName(cell.formula->operands[k]));
      AppendJsonRecord(cell, solver::FormulaText(*cell.formula), names, run.separator, out);
    }
    if (run.general) {
      const solver::SchemeLayout& layout = run.general->Layout();
      for (std::size_t i = 0; i < run.generalRecord.cells.size(); ++i) {
        if (i > 0) out += ", ";
        const solver::GeneralCellRecord& cell = run.generalRecord.cells[i];
        std::vector<std::string> names;
        for (const solver::Operand& operand : cell.formula->operands) names.push_back(solver::OperandName(operand, layout));
        AppendJsonRecord(cell, solver::FormulaText(*cell.formula, layout), names, run.separator, out);
      }
    }
    out += ']';
  }
  if (run.exact) {
    out += ", \"exact\": ";
    if (!HasCheck(run) || CheckOf(run).singular) {
      out += "null";
      return;
    }
    const solver::GeneralAnswerCheck check = CheckOf(run);
    out += "{\"x\": ";
    AppendJsonTexts(check.x, out);
    out += ", \"error\": ";
    if (check.hasAnswer)
      AppendJsonTexts(check.errorText, out);
    else
      out += "null";
    out += ", \"within\": ";
    out += check.within ? "true" : "false";
    out += '}';
  }
}

}  // namespace report
