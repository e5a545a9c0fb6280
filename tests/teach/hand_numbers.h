// What the hand-worked tables share: a number rounded as a person rounds it, and a marking's
// faults listed for a failure message.
#pragma once

#include <gmpxx.h>

#include <string>

#include "teach/marking.h"

namespace handwork {

// Rounded to four decimals, half away from zero, as a text with a comma.
inline std::string Four(const mpq_class& value) {
  const mpq_class scaled = abs(value) * 10000 + mpq_class(1, 2);
  const mpz_class units = scaled.get_num() / scaled.get_den();
  std::string digits = units.get_str();
  while (digits.size() < 5) digits.insert(0, "0");
  const std::size_t point = digits.size() - 4;
  return (value < 0 && units != 0 ? "-" : "") + digits.substr(0, point) + "," + digits.substr(point);
}

// Every cell and answer line that is not correct, and every row flagged or not checked.
inline std::string Faults(const teach::Marking& marking) {
  std::string faults;
  for (const teach::CellMark& mark : marking.marks)
    if (mark.verdict != teach::Verdict::kCorrect)
      faults += " (" + std::to_string(mark.column) + "," + std::to_string(mark.row) + ") " + mark.student + " " +
                std::string(teach::VerdictName(mark.verdict)) + ", key " + mark.expected + ";";
  for (const teach::AnswerMark& answer : marking.answers)
    if (answer.verdict != teach::Verdict::kCorrect)
      faults += " x" + std::to_string(answer.index) + " " + answer.student + " " +
                std::string(teach::VerdictName(answer.verdict)) + ", key " + answer.expected + ";";
  for (const teach::RowCheck& row : marking.rows)
    if (row.flagged || !row.made)
      faults += " row " + std::to_string(row.row) + (row.flagged ? " flagged;" : " not checked;");
  return faults;
}

}  // namespace handwork
