// One student's table, from its text to its marking: read it, find its system, mark it.
//
// The system is, in this order: the fields given, the variant code given, the code of the
// table's own "Вариант" line, or the table's own given rows (variant.h names the codes). The
// table's number of equations is the one given, else that of the fields given, else what the
// table shows (student_table.h). The decimal separator is the one given, else the one the
// table's numbers use, else ".".
//   the program's own table of task 4 of seed 2026, code "2026-4"  -> marked, all correct
//   the same table, code "2026-5"                                 -> error "the table is for another system: …"
//   "hello"                                                        -> error "line 2, column 1: the table has …"
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numtext/separator.h"
#include "teach/marking.h"
#include "teach/student_table.h"

namespace teach {

struct TableCheck {
  std::optional<StudentTable> table;
  std::optional<Marking> marking;
  numtext::DecimalSeparator separator;  // the one used
  std::string variant;                  // the code marked against, "" for none
  std::string error;                    // one line, when not marked
};

// The systems of variant codes, each drawn once for a whole class.
class VariantSystems {
 public:
  // The fields of the code's system written with `separator`, or std::nullopt with `error` set.
  std::optional<std::vector<std::string>> Fields(const std::string& code, numtext::DecimalSeparator separator,
                                                 std::string& error);

 private:
  std::map<std::string, std::pair<std::optional<std::vector<std::string>>, std::string>, std::less<>> cache_;
};

// `fields` empty: none given. `equations`: the table's n, when given. `weights`: what the score
// is worked with.
TableCheck CheckTable(std::string_view text, std::span<const std::string> fields, const std::string& variant,
                      std::optional<numtext::DecimalSeparator> separator, VariantSystems& variants,
                      std::optional<int> equations = std::nullopt, const MarkWeights& weights = {});

}  // namespace teach
