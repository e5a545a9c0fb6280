// The guide printed with a worksheet: how the table is worked by hand, one page in Russian, made
// from the hand rule (teach/hand_rule.h) so that it says what the key holds: the rule's digits
// are its constants, and the worked example of two equations is the rule's own table of it.
// report/worksheet_report.h writes it in each markup language.
#pragma once

#include <string>
#include <vector>

#include "numtext/separator.h"
#include "teach/hand_rule.h"

namespace teach {

// One line of the guide: a heading of a section, a paragraph, or a formula set apart.
struct GuideLine {
  enum class Kind { kHeading, kText, kFormula };
  Kind kind = Kind::kText;
  std::string text;  // plain text; "−" is the true minus, numbers with the worksheet's separator
};

struct HandGuide {
  std::string title;
  std::vector<GuideLine> lines;         // the rule, section by section
  std::string exampleHeading;           // "Пример: …"
  std::vector<std::string> equations;   // the example's equations, as the tasks print them
  std::vector<std::string> fields;      // its field texts
  HandTable example;                    // the example worked by the rule
  std::vector<GuideLine> afterExample;  // what the example shows: its residuals and answer
};

// The two equations of the example, as units of 0,01 (a11, a12, b1, a21, a22, b2).
inline constexpr int kGuideExample[] = {314, -127, 215, 186, 243, -352};

// The guide with numbers written with `separator`.
HandGuide MakeHandGuide(numtext::DecimalSeparator separator);

}  // namespace teach
