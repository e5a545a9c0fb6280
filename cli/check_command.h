// trivekta-table check: marks a student's table (teach/student_table.h, teach/marking.h,
// report/marking_report.h).
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "numtext/separator.h"

namespace cli {

// `args` after the word "check". Reads the table from the file named, or from `in` when none
// (or "-") is named. The decimal separator: --separator, else the regional settings' (when they
// name a locale), else the one the table's numbers use, else ".". Exit status 0 when every cell
// and answer line is correct, 1 when any is not, 2 for input that cannot be read (with its line
// and column) or a wrong command line, 3 when the report cannot be written.
int RunCheckCommand(std::span<const std::string_view> args, std::optional<numtext::DecimalSeparator> localeSeparator,
                    std::istream& in, std::ostream& out, std::ostream& err);

std::string_view CheckHelpText();

}  // namespace cli
