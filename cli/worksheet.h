// Worksheets: the generated systems as tasks, typeset as equations, then an answer key with each
// system's whole table and answer on pages of its own.
//
//   lines     the twelve field texts ";"-separated, one system a line (input for the batch mode)
//   markdown  tasks as lines of equations, the key after a page break
//   html      a whole page; the key begins on a new printed page, two systems a page
//   latex     a whole document (T2A, Russian babel); the key on new pages, two systems a page
// The PDF (pdf_worksheet.h) prints the html form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "teach/generate.h"

namespace cli {

enum class WorksheetFormat { kLines, kMarkdown, kHtml, kLatex, kPdf };

// Keys printed on one page: a 13-row table and its answer take a little under half of A4.
inline constexpr int kKeysPerPage = 2;

// Headings of the worksheet.
inline constexpr std::string_view kTasksTitle = "Решите системы уравнений методом Гаусса (схема единственного деления)";
inline constexpr std::string_view kKeyTitle = "Ответы";
std::string TaskHeading(std::size_t index);  // "Задача 3"

// One equation of a system in plain text, with true minus signs and subscripts:
//   row 1 of the example system -> "1,14·x₁ − 2,15·x₂ − 5,11·x₃ = −4,16"
std::string EquationText(const entry::FieldTexts& fields, int row);

// Appends the worksheet in one of the text formats (not kPdf).
void AppendWorksheet(const std::vector<teach::GeneratedSystem>& systems, WorksheetFormat format,
                     numtext::DecimalSeparator separator, std::string& out);

}  // namespace cli
