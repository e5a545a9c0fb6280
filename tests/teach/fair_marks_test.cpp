// Fair marks: tables of worksheet variants worked by hand with one planted slip each, and the
// score, verdicts and control-sum rows each must get. The hand work is written out here in exact
// rationals, each number rounded to four decimals from the numbers already written, so that it
// is a second route to the numbers the marking must accept; a slip written into the table is
// what the later steps work from.
#include <gmpxx.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "report/marking_report.h"
#include "solver/exact_solution.h"
#include "solver/scheme_layout.h"
#include "teach/gradebook.h"
#include "teach/marking.h"
#include "teach/table_check.h"
#include "tests/teach/hand_numbers.h"

namespace {

using handwork::Faults;
using handwork::Four;
using numtext::kComma;
using teach::Verdict;

mpq_class Exact(const std::string& text) { return solver::ExactFieldValue(text, kComma); }

// A cell: column, row.
using Place = std::pair<int, int>;

struct HandWork {
  // Texts written in place of the right number, the work going on from them (a given cell's
  // text is a miscopy).
  std::map<Place, std::string> slips;
  // Block B's E by the textbook's control route, x̄j = E of the divided row − Σ its values·x̄t,
  // instead of 1 + xj.
  bool controlRoute = false;
  // Each answer line's number, when not the student's x plus correction.
  std::map<int, std::string> answers;
};

// A variant's table worked by hand, as a CSV with its "Вариант" line, headings and answer lines.
class HandTable {
 public:
  HandTable(const std::vector<std::string>& fields, int n, HandWork work)
      : l_{n}, work_(std::move(work)), cells_(static_cast<std::size_t>(l_.Cells())) {
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n + 1; ++j) {
        const Place cell{j, i};
        const auto slip = work_.slips.find(cell);
        Set(j, i, slip != work_.slips.end() ? slip->second : fields[static_cast<std::size_t>(l_.Element(i, j) - 1)]);
      }
    Work();
  }

  std::string Csv(const std::string& variant) const {
    std::string csv = "Вариант " + variant + "\n";
    for (int r = 0; r < l_.Rows(); ++r) {
      for (int c = 0; c < l_.Columns(); ++c) csv += (c > 0 ? ";" : "") + Cell(c, r);
      csv += '\n';
    }
    for (int j = 1; j <= l_.n; ++j) {
      const auto given = work_.answers.find(j);
      csv += "x" + std::to_string(j) + "= " +
             (given != work_.answers.end() ? given->second : answer_[static_cast<std::size_t>(j - 1)]) + "\n";
    }
    return csv;
  }

  const std::string& Cell(int c, int r) const { return cells_[static_cast<std::size_t>(r * l_.Columns() + c)]; }

 private:
  void Set(int c, int r, std::string text) { cells_[static_cast<std::size_t>(r * l_.Columns() + c)] = std::move(text); }
  mpq_class Put(int c, int r, const mpq_class& value) {
    const auto slip = work_.slips.find({c, r});
    Set(c, r, slip != work_.slips.end() ? slip->second : Four(value));
    return Exact(Cell(c, r));
  }
  // The student's own copy of the system.
  mpq_class A(int i, int j) const { return Exact(Cell(j, i)); }

  void Work() {
    const int n = l_.n, F = l_.FreeColumn(), E = l_.ControlColumn(), S = l_.SumColumn(), R = l_.ResidualColumn();
    for (int r = 0; r < l_.Rows(); ++r) Set(0, r, "");
    for (int c = 1; c < l_.Columns(); ++c) Set(c, 0, l_.Heading(c));
    for (int k = 0; k <= n; ++k) Set(0, l_.BlockStart(k), l_.BlockLabel(k));
    using Rows = std::vector<std::vector<mpq_class>>;
    const std::vector<mpq_class> blankRow(static_cast<std::size_t>(n + 3));
    Rows w(static_cast<std::size_t>(n + 1), blankRow), d(static_cast<std::size_t>(n), blankRow),
        m(static_cast<std::size_t>(n), blankRow);
    for (int i = 1; i <= n; ++i) {
      mpq_class sum = 0;
      for (int j = 1; j <= n + 1; ++j) sum += w[i][j] = A(i, j);
      w[i][E] = Put(E, i, sum);
    }
    for (int k = 0; k < n; ++k) {
      if (k > 0)
        for (int i = k + 1; i <= n; ++i) {
          const int r = l_.EquationRow(k, i);
          m[k][i] = w[i][k];
          mpq_class sum = 0;
          for (int j = k + 1; j <= n + 1; ++j) sum += w[i][j] = Put(j, r, w[i][j] - m[k][i] * d[k - 1][j]);
          w[i][E] = Put(E, r, w[i][E] - m[k][i] * d[k - 1][E]);
          Put(S, r, sum);
        }
      const int r = l_.DividedRow(k);
      const mpq_class pivot = w[k + 1][k + 1];
      mpq_class sum = 0;
      for (int j = k + 1; j <= n + 1; ++j) sum += d[k][j] = Put(j, r, w[k + 1][j] / pivot);
      d[k][E] = Put(E, r, w[k + 1][E] / pivot);
      Put(S, r, sum);
    }
    std::vector<mpq_class> x(static_cast<std::size_t>(n + 1)), xbar(static_cast<std::size_t>(n + 1));
    for (int j = n; j >= 1; --j) {
      const int r = l_.UnknownRow(j);
      Put(j, r, d[j - 1][j]);
      mpq_class value = d[j - 1][F], control = d[j - 1][E];
      for (int t = j + 1; t <= n; ++t) {
        value -= d[j - 1][t] * x[t];
        control -= d[j - 1][t] * xbar[t];
      }
      x[j] = Put(F, r, value);
      xbar[j] = Put(E, r, j == n ? d[n - 1][E] : work_.controlRoute ? control : 1 + x[j]);
    }
    std::vector<mpq_class> c(static_cast<std::size_t>(n + 1));
    for (int i = 1; i <= n; ++i) {
      mpq_class lhs = 0;
      for (int j = 1; j <= n; ++j) lhs += A(i, j) * x[j];
      c[i] = Put(R, i, A(i, F) - lhs);
    }
    std::vector<mpq_class> cd(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      if (k > 0)
        for (int i = k + 1; i <= n; ++i) c[i] = Put(R, l_.EquationRow(k, i), c[i] - m[k][i] * cd[k - 1]);
      cd[k] = Put(R, l_.DividedRow(k), c[k + 1] / (k == 0 ? A(1, 1) : w[k + 1][k + 1]));
    }
    std::vector<mpq_class> corr(static_cast<std::size_t>(n + 1));
    for (int j = n; j >= 1; --j) {
      mpq_class value = cd[j - 1];
      for (int t = j + 1; t <= n; ++t) value -= d[j - 1][t] * corr[t];
      corr[j] = Put(R, l_.UnknownRow(j), value);
    }
    for (int j = 1; j <= n; ++j) answer_.push_back(Four(x[j] + corr[j]));
  }

  solver::SchemeLayout l_;
  HandWork work_;
  std::vector<std::string> cells_;
  std::vector<std::string> answer_;
};

std::vector<std::string> VariantFields(const std::string& code) {
  teach::VariantSystems variants;
  std::string error;
  const auto fields = variants.Fields(code, kComma, error);
  EXPECT_TRUE(fields) << error;
  return fields.value_or(std::vector<std::string>{});
}

teach::TableCheck Check(const std::string& csv, const teach::MarkWeights& weights = {}) {
  teach::VariantSystems variants;
  return teach::CheckTable(csv, {}, "", kComma, variants, std::nullopt, weights);
}

std::string Text(const teach::TableCheck& check) {
  std::string text;
  report::AppendMarking(*check.marking, *check.table, report::MarkingFormat::kText, kComma, text);
  return text;
}

// The right text of a cell of the variant's faultless hand table, changed by `units` of the
// fourth decimal (or, for a given number, its text with two digits swapped).
std::string Off(const HandTable& good, Place cell, int units) {
  return Four(Exact(good.Cell(cell.first, cell.second)) + mpq_class(units, 10000));
}

std::vector<int> FlaggedRows(const teach::Marking& marking) {
  std::vector<int> rows;
  for (const teach::RowCheck& row : marking.rows)
    if (row.flagged) rows.push_back(row.row);
  return rows;
}

// Every answer line of a faultless hand table, of the textbook's control route or the program's,
// earns its points; each table scores full marks, in 3 × 3 variants and in a larger size.
TEST(FairMarks, FaultlessTablesByEitherBlockBRouteScoreFullMarks) {
  for (const std::string code : {"2026-1", "2026-2", "2026-3", "2026-4", "2026-5", "2026-6", "2026-7", "2026-8",
                                 "2026-9", "2026-10", "2026-11", "2026-12", "2026-1-n4", "2026-2-n5"}) {
    const std::vector<std::string> fields = VariantFields(code);
    const int n = *solver::EquationsForFieldCount(fields.size());
    for (const bool controlRoute : {false, true}) {
      SCOPED_TRACE(code + (controlRoute ? ", block B by the control route" : ""));
      const HandTable hand(fields, n, {{}, controlRoute, {}});
      const teach::TableCheck check = Check(hand.Csv(code));
      ASSERT_TRUE(check.marking) << check.error;
      EXPECT_TRUE(check.marking->AllCorrect()) << Faults(*check.marking) << "\n" << hand.Csv(code);
      EXPECT_EQ(teach::Score(*check.marking), 100) << Faults(*check.marking);
      EXPECT_TRUE(teach::AnswerRight(*check.marking));
      EXPECT_NE(Text(check).find("Баллы: 100 из 100 (клетки 70 из 70, ответ 30 из 30)."), std::string::npos)
          << Text(check);
    }
  }
}

// The control route differs from 1 + xj in the fourth decimal in most 3 × 3 variants; a table
// that makes both numbers differ shows it is not a test of nothing.
TEST(FairMarks, ControlRouteDiffersFromOnePlusXInMostVariants) {
  int differing = 0;
  for (int task = 1; task <= 12; ++task) {
    const std::string code = "2026-" + std::to_string(task);
    const std::vector<std::string> fields = VariantFields(code);
    const HandTable byProgram(fields, 3, {}), byControl(fields, 3, {{}, true, {}});
    differing += byProgram.Cell(5, 11) != byControl.Cell(5, 11) || byProgram.Cell(5, 12) != byControl.Cell(5, 12);
  }
  EXPECT_GE(differing, 6);
}

// One planted slip each, and what the marking must make of it. The score is out of 100 with
// the default weights: 70 for the cells (65 of them in a 3 × 3 table marked against its
// variant), 30 for the answer lines near the exact solution, 5 off each row whose control sums
// disagree.
TEST(FairMarks, PlantedSlipsGetTheirFairScore) {
  struct Case {
    const char* name;
    std::string code;
    // The slips, from the faultless table of the variant.
    std::function<HandWork(const HandTable& good)> work;
    std::vector<std::pair<Place, Verdict>> verdicts;  // cells that must get these
    std::vector<int> flagged;                         // rows whose E − S disagree beyond rounding
    bool answerEarns;                                 // every answer line earns its points
    int score;
  };
  const Case cases[] = {
      // The sign of a23 (row 5, x3 column of block A1) turned, every later cell worked from it:
      // the slip costs its cell, the control sum shows it in row 5 and it was left standing, the
      // answer is far from the exact solution.
      {"sign slip carried through",
       "2026-1",
       [](const HandTable& good) {
         const std::string right = good.Cell(3, 5);
         return HandWork{{{{3, 5}, right.starts_with('-') ? right.substr(1) : "-" + right}}, false, {}};
       },
       {{{3, 5}, Verdict::kWrong}, {{4, 9}, Verdict::kCarried}, {{4, 12}, Verdict::kCarried}},
       {5},
       false,
       64},  // 70·64/65 + 0 − 5 = 63,9
      // a23 copied 7,83 for 7,73 (2026-1 has a23 = 7,73 in the given row 2): a slip in its cell,
      // carried forward; marked, not refused as another system. E of row 2 is worked from the
      // copy, so no control sum disagrees; the answer solves another system and is far.
      {"miscopied coefficient",
       "2026-1",
       [](const HandTable&) {
         return HandWork{{{{3, 2}, "7,83"}}, false, {}};
       },
       {{{3, 2}, Verdict::kWrong}, {{5, 2}, Verdict::kCarried}, {{4, 12}, Verdict::kCarried}},
       {},
       false,
       69},  // 70·64/65 = 68,9
      // After a slip in row 5, the student writes the key's number at (4,7) and works on from it:
      // the key's number earns its cell in full; the slip costs its own cell and its row's control
      // sum. Row 7, whose E and S agree, is not blamed for row 5's slip that it did not carry.
      {"number equal to the key but not from own numbers",
       "2026-1",
       [](const HandTable& good) {
         return HandWork{{{{4, 5}, Off(good, {4, 5}, 100)}, {{4, 7}, good.Cell(4, 7)}}, false, {}};
       },
       {{{4, 5}, Verdict::kWrong}, {{6, 5}, Verdict::kCarried}, {{4, 7}, Verdict::kFromKey}},
       {5},
       true,
       94},  // 70·64/65 + 30 − 5 = 93,9
      // The textbook's back substitution through the control column: right.
      {"block B by the control route",
       "2026-4",
       [](const HandTable&) {
         return HandWork{{}, true, {}};
       },
       {},
       {},
       true,
       100},
      // The control route as the textbook checks it: x2 written 0,01 off and worked on from, x̄2
      // right by the control route, so x̄2 ≠ x2 + 1 beyond rounding in row 11, left standing. Row
      // 12 carries the slip in x1 and x̄1 alike and is not blamed.
      {"block B by the control route, its check left disagreeing",
       "2026-4",
       [](const HandTable& good) {
         return HandWork{{{{4, 11}, Off(good, {4, 11}, 100)}}, true, {}};
       },
       {{{4, 11}, Verdict::kWrong}, {{5, 11}, Verdict::kCorrect}, {{4, 12}, Verdict::kCarried}},
       {11},
       false,
       84},  // 70·64/65 + 20 (x2 not within 0,0001 of the exact solution) − 5 = 83,9
      // S of row 6 summed 0,01 off and left so: the S cell is wrong and the row disagrees.
      {"control disagreement left standing",
       "2026-2",
       [](const HandTable& good) {
         return HandWork{{{{6, 6}, Off(good, {6, 6}, 100)}}, false, {}};
       },
       {{{6, 6}, Verdict::kWrong}},
       {6},
       true,
       94},  // 70·64/65 + 30 − 5 = 93,9
      // A residual 0,02 off, carried into the corrections: every cell after it is right on the
      // student's numbers, the answer lines too, but x1 is far from the exact solution. The
      // control sums do not cover the residual column.
      {"answer far from exact",
       "2026-3",
       [](const HandTable& good) {
         return HandWork{{{{7, 1}, Off(good, {7, 1}, 200)}}, false, {}};
       },
       {{{7, 1}, Verdict::kWrong}, {{7, 4}, Verdict::kCarried}},
       {},
       false,
       69},  // 70·64/65 + 0 = 68,9
      // A 4 × 4 variant: b″4 (row 11) written 1 too large, carried to the end. The corrections
      // of the residual column take most of it back: x2, x3 and x4 come within 0,0001 of the
      // exact solution and earn their lines; x1 (0,00015 off) does not.
      {"slip carried through, four equations",
       "2026-1-n4",
       [](const HandTable& good) {
         return HandWork{{{{5, 11}, Off(good, {5, 11}, 10000)}}, false, {}};
       },
       {{{5, 11}, Verdict::kWrong}, {{5, 15}, Verdict::kCarried}, {{6, 18}, Verdict::kCarried}},
       {11},
       false,
       87},  // 70·107/108 + 22,5 − 5 = 86,9
      // The same variant with a34 copied 0,78 for 0,87: marked on the student's copy.
      {"miscopied coefficient, four equations",
       "2026-1-n4",
       [](const HandTable&) {
         return HandWork{{{{4, 3}, "0,78"}}, false, {}};
       },
       {{{4, 3}, Verdict::kWrong}, {{6, 3}, Verdict::kCarried}, {{5, 18}, Verdict::kCarried}},
       {},
       false,
       69},  // 70·107/108 = 69,4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> fields = VariantFields(c.code);
    const int n = *solver::EquationsForFieldCount(fields.size());
    const HandTable good(fields, n, {});
    const HandTable slipped(fields, n, c.work(good));
    const teach::TableCheck check = Check(slipped.Csv(c.code));
    ASSERT_TRUE(check.marking) << check.error;
    const teach::Marking& marking = *check.marking;
    for (const auto& [cell, verdict] : c.verdicts) {
      const teach::CellMark* mark = marking.Find(cell.first, cell.second);
      ASSERT_NE(mark, nullptr);
      EXPECT_EQ(mark->verdict, verdict) << "(" << cell.first << "," << cell.second << ")" << Faults(marking);
    }
    EXPECT_EQ(FlaggedRows(marking), c.flagged) << Faults(marking);
    EXPECT_EQ(teach::AnswerRight(marking), c.answerEarns) << Faults(marking);
    EXPECT_EQ(teach::Score(marking), c.score) << Faults(marking) << "\n" << Text(check);
    const std::string text = Text(check);
    if (c.flagged.empty()) {
      EXPECT_NE(text.find("Контрольные суммы: расхождений E и S сверх округления нет."), std::string::npos) << text;
    } else {
      // The report names the row where the disagreement first appeared, and no row it did not.
      EXPECT_NE(text.find("(впервые в строке " + std::to_string(c.flagged.front()) + ", расхождение оставлено)"),
                std::string::npos)
          << text;
      EXPECT_EQ(text.find("E − S = 0,"), std::string::npos) << text;
    }
  }
}

}  // namespace
