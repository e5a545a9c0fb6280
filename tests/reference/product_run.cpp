/*
 * Runs the program's own entry and solve on one set of field texts and records the outcome in the
 * reference's terms: refusal, error class and message, the answer lines, and each cell's text and
 * kept value. The table is read after the try block, so cells written before an exception still
 * appear in the outcome. ProductSolve works on the fixed table of three equations and
 * ProductSolveOfSize on the n-equation Calculation. Differences then turns two outcomes of the
 * same shape into one text line per disagreement.
 */
#include "tests/reference/product_run.h"

#include <cstdio>

#include "base/exception.h"
#include "entry/entry.h"
#include "solver/calculation.h"

namespace reference {

Outcome ProductSolve(const std::array<std::string, 12>& fields, std::string_view separator) {
  Outcome out;
  solver::Calculation calc;
  // The separator text is converted once, and both the entry and the solve use that one
  // DecimalSeparator.
  const auto decimal = numtext::DecimalSeparator::FromLocaleText(separator);
  try {
    // A false return means the system was refused; returning here leaves cells and kept values at
    // their defaults, because the table is never read.
    if (!entry::ReadFields(fields, calc.Elements(), decimal)) {
      out.refused = true;
      return out;
    }
    calc.Solve(decimal);
    out.x1Line = calc.LastAnswer().lines[0];
    out.x2Line = calc.LastAnswer().lines[1];
    out.x3Line = calc.LastAnswer().lines[2];
  } catch (const base::Exception& e) {
    out.errorClass = e.ClassName();
    out.errorMessage = e.Message();
  }
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      // Row-major index: row r, column c sits at r * kColumns + c, while Cell and Kept take the
      // column first.
      const auto i = static_cast<std::size_t>(r * kColumns + c);
      out.cells[i] = calc.Table().Cell(c, r);
      out.kept[i] = calc.Kept(c, r);
    }
  return out;
}

OutcomeOfSize ProductSolveOfSize(const std::vector<std::string>& fields, std::string_view separator) {
  OutcomeOfSize out;
  // std::optional::value throws std::bad_optional_access when the field count makes no system
  // size.
  out.n = solver::EquationsForFieldCount(fields.size()).value();
  solver::Calculation calc(out.n);
  const auto decimal = numtext::DecimalSeparator::FromLocaleText(separator);
  try {
    // Unlike ProductSolve, a refusal here still falls through to the loop below, so the table is
    // recorded either way.
    if (!entry::ReadFields(fields, calc.Elements(), decimal)) {
      out.refused = true;
    } else {
      calc.Solve(decimal);
      out.answerLines = calc.LastAnswer().lines;
    }
  } catch (const base::Exception& e) {
    out.errorClass = e.ClassName();
    out.errorMessage = e.Message();
  }
  for (int r = 0; r < out.Rows(); ++r)
    for (int c = 0; c < out.Columns(); ++c) {
      out.cells.push_back(calc.Cell(c, r));
      out.kept.push_back(calc.Kept(c, r));
    }
  return out;
}

namespace {

// "%a" prints the double exactly in hexadecimal, so two kept values that differ only in their last
// bit still show different texts.
std::string Hex(double d) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%a", d);
  return buffer;
}

}  // namespace

std::vector<std::string> Differences(const Outcome& product, const Outcome& expected) {
  std::vector<std::string> lines;
  // A line is added only when the two texts differ, naming the item and quoting both texts.
  auto differ = [&lines](const std::string& what, const std::string& got, const std::string& want) {
    if (got != want) lines.push_back(what + ": \"" + got + "\", reference \"" + want + "\"");
  };
  differ("refused", product.refused ? "yes" : "no", expected.refused ? "yes" : "no");
  // Class and message are joined, so one line reports a difference in either.
  differ("error", product.errorClass + " " + product.errorMessage, expected.errorClass + " " + expected.errorMessage);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const auto i = static_cast<std::size_t>(r * kColumns + c);
      char cell[16];
      std::snprintf(cell, sizeof cell, "(%d,%d)", c, r);
      differ(std::string("cell ") + cell, product.cells[i], expected.cells[i]);
      // Only the values the reference kept; a kept zero may differ from the product's in sign.
      if (expected.kept[i] && *expected.kept[i] != *product.kept[i])
        differ(std::string("v") + cell, Hex(*product.kept[i]), Hex(*expected.kept[i]));
    }
  // The answer lines are compared last, after every cell.
  differ("x1 line", product.x1Line, expected.x1Line);
  differ("x2 line", product.x2Line, expected.x2Line);
  differ("x3 line", product.x3Line, expected.x3Line);
  return lines;
}

std::vector<std::string> Differences(const OutcomeOfSize& product, const OutcomeOfSize& expected) {
  std::vector<std::string> lines;
  auto differ = [&lines](const std::string& what, const std::string& got, const std::string& want) {
    if (got != want) lines.push_back(what + ": \"" + got + "\", reference \"" + want + "\"");
  };
  differ("size", std::to_string(product.n), std::to_string(expected.n));
  // With different sizes the layouts of the cells differ, so the comparison stops after the size
  // line.
  if (product.n != expected.n) return lines;
  differ("refused", product.refused ? "yes" : "no", expected.refused ? "yes" : "no");
  differ("error", product.errorClass + " " + product.errorMessage, expected.errorClass + " " + expected.errorMessage);
  for (int r = 0; r < expected.Rows(); ++r)
    for (int c = 0; c < expected.Columns(); ++c) {
      const auto i = static_cast<std::size_t>(r * expected.Columns() + c);
      // Two ints take at most 11 characters each, so "(c,r)" fits in 32 bytes.
      char cell[32];
      std::snprintf(cell, sizeof cell, "(%d,%d)", c, r);
      differ(std::string("cell ") + cell, product.cells[i], expected.cells[i]);
      if (expected.kept[i] && *expected.kept[i] != *product.kept[i])
        differ(std::string("v") + cell, Hex(*product.kept[i]), Hex(*expected.kept[i]));
    }
  std::string got, want;
  // The answer lines are joined with "; ", so one line reports any difference, including a
  // different number of lines.
  for (const std::string& line : product.answerLines) got += line + "; ";
  for (const std::string& line : expected.answerLines) want += line + "; ";
  differ("answer", got, want);
  return lines;
}

}  // namespace reference
