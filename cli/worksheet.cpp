#include "cli/worksheet.h"

#include "cli/markup.h"
#include "cli/report.h"
#include "cli/table_markup.h"

namespace cli {

namespace {

constexpr std::string_view kMinus = "\xE2\x88\x92";                                     // U+2212
constexpr std::string_view kSubscripts[3] = {"\xE2\x82\x81", "\xE2\x82\x82", "\xE2\x82\x83"};  // ₁ ₂ ₃

const std::string& Field(const entry::FieldTexts& fields, int row, int column) {
  return fields[static_cast<std::size_t>(4 * (row - 1) + column - 1)];
}

// A field text split into its sign and its magnitude's text. A generated field has at most one
// leading "-".
struct Signed {
  bool negative;
  std::string_view magnitude;
};
Signed SplitSign(std::string_view text) {
  if (!text.empty() && text.front() == '-') return {true, text.substr(1)};
  return {false, text};
}

// The terms of one equation, as (sign, magnitude) pairs for x1, x2, x3 and the free term; the
// caller writes them in its own markup.
template <typename Term, typename Free>
void ForEachTerm(const entry::FieldTexts& fields, int row, Term term, Free free) {
  for (int j = 1; j <= 3; ++j) term(j, SplitSign(Field(fields, row, j)));
  free(SplitSign(Field(fields, row, 4)));
}

// A number in LaTeX math mode: a comma as {,} so that it takes no space after it; any other
// separator as upright text.
void AppendLatexNumber(std::string_view magnitude, numtext::DecimalSeparator separator, std::string& out) {
  const std::string_view sep = separator.Text();
  for (std::size_t pos = 0; pos < magnitude.size();) {
    if (magnitude.substr(pos, sep.size()) == sep) {
      if (sep == ",")
        out += "{,}";
      else if (sep == ".")
        out += '.';
      else {
        out += "\\text{";
        AppendLatexText(sep, out);
        out += '}';
      }
      pos += sep.size();
    } else {
      out += magnitude[pos++];  // a digit
    }
  }
}

void AppendAnswerLines(const solver::Answer& answer, std::string_view before,
                       void (*escape)(std::string_view, std::string&), std::string& out) {
  for (const std::string* line : {&answer.x1Line, &answer.x2Line, &answer.x3Line}) {
    out += before;
    escape(*line, out);
  }
}

void AppendLines(const std::vector<teach::GeneratedSystem>& systems, std::string& out) {
  for (const teach::GeneratedSystem& system : systems) {
    for (std::size_t k = 0; k < system.fields.size(); ++k) {
      if (k > 0) out += ';';
      out += system.fields[k];
    }
    out += '\n';
  }
}

void AppendMarkdown(const std::vector<teach::GeneratedSystem>& systems, std::string& out) {
  out += "# ";
  out += kTasksTitle;
  out += "\n";
  for (std::size_t i = 0; i < systems.size(); ++i) {
    out += "\n**" + TaskHeading(i + 1) + "**\n\n";
    for (int row = 1; row <= 3; ++row) {
      out += "    ";  // a code block keeps the three equations aligned and unformatted
      out += EquationText(systems[i].fields, row);
      out += '\n';
    }
  }
  out += "\n<div style=\"page-break-before: always\"></div>\n\n# ";
  out += kKeyTitle;
  out += "\n";
  for (std::size_t i = 0; i < systems.size(); ++i) {
    out += "\n## " + TaskHeading(i + 1) + "\n\n";
    std::string table;
    SystemRun run;
    run.outcome = Outcome::kSolved;
    run.tableShown = true;
    run.calculation = systems[i].calculation;
    AppendReport(run, Format::kMarkdown, table);
    out += table;
  }
}

void AppendHtmlSystem(const entry::FieldTexts& fields, std::string& out) {
  out += "<table class=\"system\">\n";
  for (int row = 1; row <= 3; ++row) {
    out += "<tr>";
    ForEachTerm(
        fields, row,
        [&](int j, Signed term) {
          out += "<td>";
          if (j > 1) out += term.negative ? kMinus : std::string_view("+");
          else if (term.negative) out += kMinus;
          out += "</td><td>";
          AppendHtmlText(term.magnitude, out);
          out += "&middot;x<sub>" + std::to_string(j) + "</sub></td>";
        },
        [&](Signed free) {
          out += "<td>=</td><td>";
          if (free.negative) out += kMinus;
          AppendHtmlText(free.magnitude, out);
          out += "</td>";
        });
    out += "</tr>\n";
  }
  out += "</table>\n";
}

void AppendHtml(const std::vector<teach::GeneratedSystem>& systems, std::string& out) {
  AppendHtmlDocumentStart(kTasksTitle, out);
  out += "<h2>";
  AppendHtmlText(kTasksTitle, out);
  out += "</h2>\n";
  for (std::size_t i = 0; i < systems.size(); ++i) {
    out += "<p class=\"task\">" + TaskHeading(i + 1) + "</p>\n";
    AppendHtmlSystem(systems[i].fields, out);
  }
  for (std::size_t i = 0; i < systems.size(); ++i) {
    if (i % kKeysPerPage == 0) {
      out += "<div class=\"pagebreak\"></div>\n";
      if (i == 0) {
        out += "<h2>";
        AppendHtmlText(kKeyTitle, out);
        out += "</h2>\n";
      }
    }
    out += "<p><b>" + TaskHeading(i + 1) + "</b></p>\n";
    AppendHtmlTable(systems[i].calculation.Table(), out);
    const solver::Answer& answer = systems[i].calculation.LastAnswer();
    out += "<p>";
    AppendHtmlText(answer.heading, out);
    AppendAnswerLines(answer, " ", AppendHtmlText, out);
    out += "</p>\n";
  }
  AppendHtmlDocumentEnd(out);
}

void AppendLatex(const std::vector<teach::GeneratedSystem>& systems, numtext::DecimalSeparator separator, std::string& out) {
  AppendLatexDocumentStart(out);
  out += "\\section*{";
  AppendLatexText(kTasksTitle, out);
  out += "}\n";
  for (std::size_t i = 0; i < systems.size(); ++i) {
    // Columns: term, sign, term, sign, term, "=", free term; thin spaces in place of the
    // binary-operator spacing that a sign alone in its cell loses.
    out += "\n\\noindent\\textbf{" + TaskHeading(i + 1) +
           "}\n\\[\n\\left\\{\\begin{array}{r@{\\;}c@{\\;}r@{\\;}c@{\\;}r@{\\;}c@{\\;}r}\n";
    for (int row = 1; row <= 3; ++row) {
      ForEachTerm(
          systems[i].fields, row,
          [&](int j, Signed term) {
            if (j > 1) out += term.negative ? " & - & " : " & + & ";
            else if (term.negative) out += '-';
            AppendLatexNumber(term.magnitude, separator, out);
            out += "\\,x_" + std::to_string(j);
          },
          [&](Signed free) {
            out += " & = & ";
            if (free.negative) out += '-';
            AppendLatexNumber(free.magnitude, separator, out);
            out += " \\\\\n";
          });
    }
    out += "\\end{array}\\right.\n\\]\n";
  }
  for (std::size_t i = 0; i < systems.size(); ++i) {
    if (i % kKeysPerPage == 0) {
      out += "\n\\newpage\n";
      if (i == 0) {
        out += "\\section*{";
        AppendLatexText(kKeyTitle, out);
        out += "}\n";
      }
    }
    out += "\n\\noindent\\textbf{" + TaskHeading(i + 1) + "}\n\n\\smallskip\n{\\small\n";
    AppendLatexTable(systems[i].calculation.Table(), out);
    out += "}\n\n\\smallskip\n";
    const solver::Answer& answer = systems[i].calculation.LastAnswer();
    AppendLatexText(answer.heading, out);
    AppendAnswerLines(answer, "\\quad ", AppendLatexText, out);
    out += "\n\n\\bigskip\n";
  }
  AppendLatexDocumentEnd(out);
}

}  // namespace

std::string TaskHeading(std::size_t index) { return "Задача " + std::to_string(index); }

std::string EquationText(const entry::FieldTexts& fields, int row) {
  std::string text;
  ForEachTerm(
      fields, row,
      [&](int j, Signed term) {
        if (j > 1) {
          text += ' ';
          text += term.negative ? kMinus : std::string_view("+");
          text += ' ';
        } else if (term.negative) {
          text += kMinus;
        }
        text += term.magnitude;
        text += "·x";
        text += kSubscripts[j - 1];
      },
      [&](Signed free) {
        text += " = ";
        if (free.negative) text += kMinus;
        text += free.magnitude;
      });
  return text;
}

void AppendWorksheet(const std::vector<teach::GeneratedSystem>& systems, WorksheetFormat format,
                     numtext::DecimalSeparator separator, std::string& out) {
  switch (format) {
    case WorksheetFormat::kLines:
      AppendLines(systems, out);
      break;
    case WorksheetFormat::kMarkdown:
      AppendMarkdown(systems, out);
      break;
    case WorksheetFormat::kHtml:
    case WorksheetFormat::kPdf:
      AppendHtml(systems, out);
      break;
    case WorksheetFormat::kLatex:
      AppendLatex(systems, separator, out);
      break;
  }
}

}  // namespace cli
