// trivekta-table check: marks a student's table (student_table.h, marking.h, marking_report.h).
#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string_view>

#include "numtext/separator.h"

namespace cli {

// `args` after the word "check". Reads the table from the file named, or from `in` when none
// (or "-") is named. Exit status 0 when every cell is correct, 1 when any is not, 2 for input
// that cannot be read (with its line and column) or a wrong command line.
int RunCheckCommand(std::span<const std::string_view> args, numtext::DecimalSeparator localeSeparator,
                    std::istream& in, std::ostream& out, std::ostream& err);

std::string_view CheckHelpText();

}  // namespace cli
