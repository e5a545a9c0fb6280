// A marked table, written for a person (text, markdown, html; Russian) or for a program (json).
//
//   text      the notes on how the file was read (another encoding, another decimal separator),
//             a summary line with the counts, the answer lines' verdicts, the first error worded
//             as its cell's hint on the student's numbers (formula, numbers, result) with the key's
//             text and the student's, the blank cells, the rows whose E − S is flagged and those
//             not checked, then the table with a mark after each marked cell (a cell longer than
//             40 characters cut, so that it does not widen its whole column)
//   markdown  the same, the table as a pipe table
//   html      a whole page, the table's cells coloured by verdict
//   json      one object, one line ("notes": […] after "size" when the file was read otherwise
//             than as written):
//             {"verdicts": [{"cell": [c, r], "verdict": …, "expected": …, "student": …,
//                            "carried": … or null}, …],
//              "rows": [{"row": r, "checked": true, "e_minus_s": …, "bound": …, "flagged": …}
//                       or {"row": r, "checked": false, "why": "blank" or "zero pivot"}, …],
//                       (a row of block B worked by the control route: "e_minus_s" is x̄ − (x + 1))
//              "answers": [{"x": 1, "verdict": …, "expected": …, "student": …, "carried": …}, …],
//              "first_error": {"cell": [c, r], "verdict": …, "formula": …, "with_numbers": …,
//                              "hint": …, "expected": …, "carried": … or null, "student": …} or null,
//              "counts": {"correct": n, "carried": n, "from_key": n, "rounding": n, "wrong": n,
//                         "unreadable": n, "missing": n},
//              "score": {"total": n, "cells": …, "answer": …, "control_penalty": …,
//                        "first_flagged_row": r or null}}
//             (each answer also has "exact": the exact xj, and "near_exact": true or false)
#pragma once

#include <string>

#include "teach/marking.h"

namespace report {

enum class MarkingFormat { kText, kMarkdown, kHtml, kJson };

// A verdict in Russian words: "верно", "верно по своим числам", …, "не заполнено".
std::string_view VerdictLabel(teach::Verdict verdict);

// The mark written after a cell's text: "✓", "→", "↯", "≈", "✗", "⌧", "?".
std::string_view VerdictMark(teach::Verdict verdict);

void AppendMarking(const teach::Marking& marking, const teach::StudentTable& table, MarkingFormat format,
                   numtext::DecimalSeparator separator, std::string& out);

}  // namespace report
