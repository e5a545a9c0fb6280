// What --explain and --exact add to the text and json reports.
#include <charconv>
#include <span>
#include <vector>

#include "report/report.h"
#include "report/shortest_double.h"
#include "solver/cell_hint.h"

namespace report {

namespace {

// Dereferences run.check, so callers must first make sure it is set. A singular system gets one
// line and nothing else; otherwise each xi gets its exact value, plus its answer error when the
// run has an answer.
void AppendExactText(const SystemRun& run, std::string& out) {
  const solver::AnswerCheck& check = *run.check;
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
  // The bound is built from "0", the run's separator and "0001", so it reads 0.0001 or 0,0001 to
  // match the numbers above it.
  out += check.within ? "Все погрешности меньше 0" : "Не все погрешности меньше 0";
  out += run.separator.Text();
  out += "0001.\n";
}

// A stored double as a JSON number that reads back as the same double (shortest form).
void AppendJsonNumber(double value, std::string& out) { AppendShortestDouble(value, out); }

// One recorded cell, with the names of its formula and operands.
void AppendJsonRecord(const solver::CellRecord& cell, const solver::SchemeLayout& layout,
                      numtext::DecimalSeparator separator, std::string& out) {
  const solver::CellFormula& f = *cell.formula;
  out += "{\"cell\": [";
  out += std::to_string(f.column);
  out += ", ";
  out += std::to_string(f.row);
  out += "], \"formula\": ";
  AppendJsonString(solver::FormulaText(f, layout), out);
  out += ", \"operands\": [";
  for (std::size_t i = 0; i < cell.operands.size(); ++i) {
    if (i > 0) out += ", ";
    out += "{\"name\": ";
    AppendJsonString(solver::OperandName(f.operands[i], layout), out);
    out += ", \"text\": ";
    AppendJsonString(cell.operands[i], out);
    out += '}';
  }
  out += "], \"value\": ";
  // A faulted cell has null value and text; further down it gets a fault field and no e_minus_s.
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
    // Both the row's E field and the cell's own text are read as exact values with the run's
    // separator, so the difference carries no binary rounding.
    AppendJsonString(
        solver::ExactTextWithEllipsis(
            solver::ExactFieldValue(*cell.rowE, separator) - solver::ExactFieldValue(cell.text, separator), separator),
        out);
  }
  if (cell.Faulted()) {
    out += ", \"fault\": ";
    AppendJsonString(cell.fault, out);
  }
  out += ", \"hint\": ";
  AppendJsonString(solver::CellHint(cell, layout, separator), out);
  out += '}';
}

// What the headings of row 0 and the cells of column 0 stand for, as the window's hints say.
void AppendJsonHeadingHints(const solver::SchemeLayout& layout, std::string& out) {
  out += ", \"headings\": [";
  bool first = true;
  // The first flag puts a comma before every entry but the first.
  const auto add = [&](int column, int row) {
    if (!first) out += ", ";
    first = false;
    out += "{\"cell\": [";
    out += std::to_string(column);
    out += ", ";
    out += std::to_string(row);
    out += "], \"hint\": ";
    AppendJsonString(solver::HeadingHint(column, row, layout), out);
    out += '}';
  };
  // Row 0 is walked across all columns and column 0 only from row 1, so the corner cell (0, 0)
  // appears once.
  for (int c = 0; c < layout.Columns(); ++c) add(c, 0);
  for (int r = 1; r < layout.Rows(); ++r) add(0, r);
  out += ']';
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
  // Cell notes are numbered from 1. The block is skipped when nothing was recorded, so the text
  // gains no blank line for it.
  if (run.explain && !run.record.cells.empty()) {
    out += '\n';
    int number = 0;
    for (const solver::CellRecord& cell : run.record.cells) {
      out += std::to_string(++number);
      out += ". ";
      out += solver::CellHint(cell, run.calculation.Layout(), run.separator);
      out += '\n';
    }
  }
  // The exact section needs a computed check as well as the flag.
  if (run.exact && run.check) {
    out += '\n';
    AppendExactText(run, out);
  }
}

void AppendJsonExtras(const SystemRun& run, std::string& out) {
  // Unlike the text report, the explain array is written even when it is empty, so readers always
  // find the key.
  if (run.explain) {
    out += ", \"explain\": [";
    for (std::size_t i = 0; i < run.record.cells.size(); ++i) {
      if (i > 0) out += ", ";
      AppendJsonRecord(run.record.cells[i], run.calculation.Layout(), run.separator, out);
    }
    out += ']';
    AppendJsonHeadingHints(run.calculation.Layout(), out);
    out += ", \"field\": ";
    // The field entry is null when the run marked no faulty field.
    out += run.faultyField ? std::to_string(*run.faultyField) : "null";
  }
  if (run.exact) {
    // The answer lines' hints and the line that a copy of the table ends with, as the window
    // gives them after a complete solve.
    const bool solved = run.outcome == Outcome::kSolved && run.check;
    out += ", \"answer_hints\": ";
    // Hints need both a solved outcome and a check, since AnswerHint reads the check.
    if (solved) {
      std::vector<std::string> hints;
      for (int j = 1; j <= run.Equations(); ++j)
        hints.push_back(solver::AnswerHint(j, run.calculation, *run.check, run.separator));
      AppendJsonTexts(hints, out);
    } else {
      out += "null";
    }
    out += ", \"exact_line\": ";
    if (run.check)
      AppendJsonString(solver::ExactSolutionLine(*run.check, run.separator), out);
    else
      out += "null";
    out += ", \"exact\": ";
    // Exact values are null when there is no check or the system is singular. Errors are null when
    // there is no answer to compare.
    if (!run.check || run.check->singular) {
      out += "null";
    } else {
      const solver::AnswerCheck& check = *run.check;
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
    // The text output's lines after the answer, so that a page shows them as they are instead of
    // building them again from the numbers.
    out += ", \"exact_lines\": ";
    // AppendExactText ends every line with a newline, so find always succeeds and no empty
    // trailing line is produced. For example, "a\nb\n" splits into "a" and "b".
    if (run.check) {
      std::string text;
      AppendExactText(run, text);
      std::vector<std::string> lines;
      for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
      }
      AppendJsonTexts(lines, out);
    } else {
      out += "null";
    }
  }
}

}  // namespace report
