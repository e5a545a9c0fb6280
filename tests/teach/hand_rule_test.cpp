// The hand rule (teach/hand_rule.h) against a second route: the scheme worked here loop by loop
// from the textbook's formulas in exact rationals, not through the program's formula list, every
// number rounded half away from zero to four decimals (six in the residual column) from the
// numbers already written. The rule must give the same table cell for cell, `check` must give it
// full marks, and its corrected answer must keep generate's promise of 0,0001.
#include <gmpxx.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "solver/answer_check.h"
#include "solver/exact_solution.h"
#include "solver/scheme_layout.h"
#include "report/worksheet_report.h"
#include "teach/generate.h"
#include "teach/hand_guide.h"
#include "teach/hand_rule.h"
#include "teach/worksheet.h"
#include "teach/marking.h"
#include "teach/student_table.h"
#include "tests/teach/hand_numbers.h"

namespace {

using handwork::Faults;
using numtext::kComma;

mpq_class Exact(const std::string& text) { return solver::ExactFieldValue(text, kComma); }

// `value` rounded half away from zero to `decimals` decimals, as a text with a comma.
std::string Rounded(const mpq_class& value, int decimals) {
  mpz_class scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const mpq_class scaled = abs(value) * scale + mpq_class(1, 2);
  const mpz_class units = scaled.get_num() / scaled.get_den();
  std::string digits = units.get_str();
  while (digits.size() < static_cast<std::size_t>(decimals) + 1) digits.insert(0, "0");
  digits.insert(digits.size() - static_cast<std::size_t>(decimals), ",");
  return (value < 0 && units != 0 ? "-" : "") + digits;
}

// The second route: the cells it writes (column, row, text) and the answer.
class Route {
 public:
  Route(const std::vector<std::string>& fields, int n) : l_{n}, fields_(fields), cells_(l_.Cells()) { Work(); }

  const std::string& Cell(int c, int r) const { return cells_[static_cast<std::size_t>(r * l_.Columns() + c)]; }
  const std::vector<mpq_class>& Answer() const { return answer_; }

 private:
  mpq_class A(int i, int j) const { return Exact(fields_[static_cast<std::size_t>(l_.Element(i, j) - 1)]); }
  mpq_class Put(int c, int r, const mpq_class& value, int decimals = 4) {
    std::string& cell = cells_[static_cast<std::size_t>(r * l_.Columns() + c)];
    cell = Rounded(value, decimals);
    return Exact(cell);
  }

  void Work() {
    const int n = l_.n, F = l_.FreeColumn(), E = l_.ControlColumn(), S = l_.SumColumn(), R = l_.ResidualColumn();
    const auto size = static_cast<std::size_t>(n + 3);
    // w[i]: equation i as last written (columns 1 … n+1, E at n+2); d[k]: block k's divided row.
    std::vector<std::vector<mpq_class>> w(size, std::vector<mpq_class>(size));
    std::vector<std::vector<mpq_class>> d(size, std::vector<mpq_class>(size));
    std::vector<mpq_class> m(size * size);  // m[k·size + i]: the multiplier of equation i at step k
    for (int i = 1; i <= n; ++i) {
      mpq_class sum = 0;
      for (int j = 1; j <= n + 1; ++j) {
        w[i][j] = A(i, j);
        cells_[static_cast<std::size_t>(i * l_.Columns() + j)] =
            fields_[static_cast<std::size_t>(l_.Element(i, j) - 1)];
        sum += w[i][j];
      }
      w[i][E] = Put(E, i, sum);
      Put(S, i, sum);
    }
    for (int k = 0; k < n; ++k) {
      for (int i = k + 1; k > 0 && i <= n; ++i) {
        const int r = l_.EquationRow(k, i);
        const mpq_class mult = m[static_cast<std::size_t>(k) * size + static_cast<std::size_t>(i)] = w[i][k];
        mpq_class sum = 0;
        for (int j = k + 1; j <= E; ++j) {
          w[i][j] = Put(j, r, w[i][j] - mult * d[k - 1][j]);
          if (j <= F) sum += w[i][j];
        }
        Put(S, r, sum);
      }
      const int r = l_.DividedRow(k);
      const mpq_class pivot = w[k + 1][k + 1];
      mpq_class sum = 0;
      for (int j = k + 1; j <= E; ++j) {
        d[k][j] = Put(j, r, w[k + 1][j] / pivot);
        if (j <= F) sum += d[k][j];
      }
      Put(S, r, sum);
    }
    std::vector<mpq_class> x(size), control(size);
    for (int j = n; j >= 1; --j) {
      const int r = l_.UnknownRow(j);
      const mpq_class one = Put(j, r, 1);
      mpq_class value = d[j - 1][F], check = d[j - 1][E];
      for (int t = j + 1; t <= n; ++t) {
        value -= d[j - 1][t] * x[t];
        check -= d[j - 1][t] * control[t];
      }
      x[j] = Put(F, r, value);
      control[j] = Put(E, r, check);
      Put(S, r, one + x[j]);
    }
    // Residuals r = b − A·x̄ from the written x̄, then the same elimination on them.
    std::vector<mpq_class> c(size), cd(size), corr(size);
    for (int i = 1; i <= n; ++i) {
      mpq_class lhs = 0;
      for (int j = 1; j <= n; ++j) lhs += A(i, j) * x[j];
      c[i] = Put(R, i, A(i, F) - lhs, 6);
    }
    for (int k = 0; k < n; ++k) {
      if (k > 0)
        for (int i = k + 1; i <= n; ++i)
          c[i] = Put(R, l_.EquationRow(k, i),
                     c[i] - m[static_cast<std::size_t>(k) * size + static_cast<std::size_t>(i)] * cd[k - 1], 6);
      cd[k] = Put(R, l_.DividedRow(k), c[k + 1] / (k == 0 ? A(1, 1) : w[k + 1][k + 1]), 6);
    }
    for (int j = n; j >= 1; --j) {
      mpq_class value = cd[j - 1];
      for (int t = j + 1; t <= n; ++t) value -= d[j - 1][t] * corr[t];
      corr[j] = Put(R, l_.UnknownRow(j), value, 6);
    }
    for (int j = 1; j <= n; ++j) answer_.push_back(Exact(Rounded(x[j] + corr[j], 4)));
  }

  solver::SchemeLayout l_;
  std::vector<std::string> fields_;
  std::vector<std::string> cells_;
  std::vector<mpq_class> answer_;
};

// The hand table as a student hands it in: headings, labels, every cell and the answer lines.
std::string Csv(const teach::HandTable& hand) {
  std::string csv;
  for (int r = 0; r < hand.layout.Rows(); ++r) {
    for (int c = 0; c < hand.layout.Columns(); ++c) csv += (c > 0 ? ";" : "") + hand.Cell(c, r);
    csv += '\n';
  }
  for (const std::string& line : hand.answerLines) csv += line + "\n";
  return csv;
}

std::vector<teach::GeneratedSystem> Systems(int n, int count, std::uint64_t seed, int decimals = 2, int range = 10) {
  teach::GenerateOptions options;
  options.equations = n;
  options.count = count;
  options.seed = seed;
  options.decimals = decimals;
  options.range = range;
  std::string error;
  std::vector<teach::GeneratedSystem> systems = teach::GenerateSystems(options, error);
  EXPECT_EQ(static_cast<int>(systems.size()), count) << error;
  return systems;
}

// Generated systems of every size and setting: the rule's table is the second route's cell for
// cell (nothing written where the route writes nothing), `check` marks it correct throughout with
// no control sum flagged and the whole score, and the answer is the route's.
TEST(HandRule, EqualsTheSecondRouteAndGetsFullMarks) {
  const struct {
    std::uint64_t seed;
    int decimals;
    int range;
    int count;
  } settings[] = {{2026, 2, 10, 12}, {9, 0, 300, 4}, {10, 4, 2, 4}};
  for (int n = solver::kMinEquations; n <= solver::kMaxEquations; ++n) {
    for (const auto& s : settings) {
      for (const teach::GeneratedSystem& system : Systems(n, s.count, s.seed, s.decimals, s.range)) {
        SCOPED_TRACE("n = " + std::to_string(n) + ", seed " + std::to_string(s.seed));
        const std::optional<teach::HandTable> hand = teach::WorkByHand(system.fields, n, kComma);
        ASSERT_TRUE(hand);
        const Route route(system.fields, n);
        const solver::SchemeLayout& l = hand->layout;
        for (int r = 1; r < l.Rows(); ++r)
          for (int c = 1; c < l.Columns(); ++c)
            EXPECT_EQ(hand->Cell(c, r), route.Cell(c, r)) << "(" << c << "," << r << ")";
        EXPECT_EQ(hand->answer, route.Answer());

        teach::ReadError error;
        const auto table = teach::ReadStudentTable(Csv(*hand), error);
        ASSERT_TRUE(table) << error.Text();
        const auto marking = teach::MarkTable(*table, system.fields, kComma, error);
        ASSERT_TRUE(marking) << error.Text();
        EXPECT_TRUE(marking->AllCorrect() && Faults(*marking).empty()) << Faults(*marking) << "\n" << Csv(*hand);
        EXPECT_EQ(teach::ScoreOf(*marking).total, 100);
      }
    }
  }
}

// generate's promise: the faultless hand table's corrected answer lies within 0,0001 of the exact
// solution, on every system it hands out, by the second route's own numbers.
TEST(HandRule, CorrectedAnswerOfEveryGeneratedSystemIsWithinTheTolerance) {
  for (int n = solver::kMinEquations; n <= solver::kMaxEquations; ++n) {
    SCOPED_TRACE("n = " + std::to_string(n));
    for (const teach::GeneratedSystem& system : Systems(n, n <= 5 ? 300 : 150, 77)) {
      const Route route(system.fields, n);
      for (std::size_t j = 0; j < system.exact.size(); ++j)
        EXPECT_TRUE(solver::WithinTolerance(route.Answer()[j] - system.exact[j])) << "x" << j + 1;
    }
  }
}

// The fault generate refuses a system for (WorksheetFault ends with it): a hand answer 0,0001 or
// more from the exact solution, and none when it is within.
TEST(HandRule, HandAnswerFaultSeesAMissOfOneUnit) {
  // The same system against its solution and against one moved by 0,0001 in x1.
  const std::vector<std::string> fields = {"3", "7", "1", "6", "3", "-2"};
  const std::vector<mpq_class> exact = *solver::SolveExactly(solver::ExactFieldValues(fields, kComma), 2);
  EXPECT_EQ(teach::HandAnswerFault(fields, 2, exact, kComma), "");
  std::vector<mpq_class> moved = exact;
  moved[0] += mpq_class(1, 10000);
  EXPECT_NE(teach::HandAnswerFault(fields, 2, moved, kComma), "");
}

// The key a worksheet prints is the hand table (the teacher's example: variant 2026-1, row 5's E is
// −123,9005 by hand and −123,9010 in the program's own table), and --key program keeps the
// program's.
TEST(HandRule, WorksheetKeyIsTheHandTable) {
  for (int n = solver::kMinEquations; n <= solver::kMaxEquations; ++n) {
    SCOPED_TRACE("n = " + std::to_string(n));
    for (const teach::GeneratedSystem& system : Systems(n, 3, 2026)) {
      const Route route(system.fields, n);
      const teach::WorksheetTable key = teach::KeyTable(system);
      const solver::SchemeLayout l = system.Layout();
      for (int r = 1; r < l.Rows(); ++r)
        for (int c = 1; c < l.Columns(); ++c)
          EXPECT_EQ(key.Cell(c, r), route.Cell(c, r)) << "(" << c << "," << r << ")";
      const std::vector<std::string> lines = teach::KeyAnswerLines(system);
      ASSERT_EQ(lines.size(), static_cast<std::size_t>(n));
      for (int j = 1; j <= n; ++j)
        EXPECT_EQ(Exact(std::string(solver::AnswerNumber(lines[static_cast<std::size_t>(j - 1)]))),
                  route.Answer()[static_cast<std::size_t>(j - 1)]);
      const teach::WorksheetTable program = teach::KeyTable(system, teach::KeyKind::kProgram);
      for (int r = 0; r < l.Rows(); ++r)
        for (int c = 0; c < l.Columns(); ++c) EXPECT_EQ(program.Cell(c, r), system.Cell(c, r));
      EXPECT_EQ(teach::KeyAnswerLines(system, teach::KeyKind::kProgram), system.AnswerLines());
    }
  }
  const teach::GeneratedSystem first = Systems(3, 1, 2026).front();
  EXPECT_EQ(teach::KeyTable(first).Cell(5, 5), "-123,9005");
  EXPECT_EQ(teach::KeyTable(first, teach::KeyKind::kProgram).Cell(5, 5), "-123,9010");
  for (const bool hand : {true, false}) {
    teach::WorksheetOptions options;
    options.generate.seed = 2026;
    options.tasks = false;
    options.keyKind = hand ? teach::KeyKind::kHand : teach::KeyKind::kProgram;
    std::string html, error;
    ASSERT_TRUE(report::AppendWorksheet(options, report::WorksheetFormat::kHtml, html, error)) << error;
    EXPECT_EQ(html.find("<td>−123,9005</td>") != std::string::npos, hand);
    EXPECT_EQ(html.find("<td>−123,9010</td>") != std::string::npos, !hand);
  }
}

// The guide's example is worked by the rule: its table is the second route's, its answer keeps
// the promise, and each of its cells is printed on the guide's page in every format.
TEST(HandRule, GuideExampleComesFromTheRule) {
  const teach::HandGuide guide = teach::MakeHandGuide(kComma);
  ASSERT_EQ(guide.fields.size(), 6u);
  const Route route(guide.fields, 2);
  const solver::SchemeLayout& l = guide.example.layout;
  for (int r = 1; r < l.Rows(); ++r)
    for (int c = 1; c < l.Columns(); ++c)
      EXPECT_EQ(guide.example.Cell(c, r), route.Cell(c, r)) << "(" << c << "," << r << ")";
  const std::vector<mpq_class> exact = *solver::SolveExactly(solver::ExactFieldValues(guide.fields, kComma), 2);
  for (std::size_t j = 0; j < exact.size(); ++j) {
    EXPECT_TRUE(solver::WithinTolerance(guide.example.answer[j] - exact[j]));
    // The example shows what the correction is for: it moves some unknown.
    EXPECT_NE(route.Cell(l.ResidualColumn(), l.UnknownRow(static_cast<int>(j) + 1)), "0,000000");
  }
  teach::WorksheetOptions options;
  options.generate.seed = 2026;
  options.key = false;
  for (const auto format : {report::WorksheetFormat::kMarkdown, report::WorksheetFormat::kHtml}) {
    std::string page, error;
    ASSERT_TRUE(report::AppendWorksheet(options, format, page, error)) << error;
    const std::string guidePart = page.substr(page.find(guide.title));
    for (int r = 1; r < l.Rows(); ++r) {
      for (int c = 1; c < l.Columns(); ++c) {
        if (!route.Cell(c, r).empty()) {
          EXPECT_NE(guidePart.find(">" + teach::PrintedNumber(route.Cell(c, r)) + "<"), std::string::npos)
              << route.Cell(c, r);
        }
      }
    }
    for (const std::string& line : guide.example.answerLines)
      EXPECT_NE(guidePart.find(teach::PrintedNumber(line)), std::string::npos) << line;
  }
  std::string latex, error;
  ASSERT_TRUE(report::AppendWorksheet(options, report::WorksheetFormat::kLatex, latex, error)) << error;
  EXPECT_NE(latex.find("$0{,}000243$"), std::string::npos);
}

}  // namespace
