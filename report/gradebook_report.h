// A class's gradebook written out: one row per student (teach/gradebook.h), in CSV or as an HTML
// page.
#pragma once

#include <string>
#include <vector>

#include "teach/gradebook.h"

namespace report {

// ";"-separated with a heading row, quoted where needed; the answer "yes" or "no":
// student;variant;score;answer;correct;carried;from_key;rounding;wrong;unreadable;missing;first_error;problem
void AppendGradebookCsv(const std::vector<teach::GradebookEntry>& entries, std::string& out);

// A whole page with the same table, in Russian, rows coloured by whether the work is faultless.
void AppendGradebookHtml(const std::vector<teach::GradebookEntry>& entries, std::string& out);

}  // namespace report
