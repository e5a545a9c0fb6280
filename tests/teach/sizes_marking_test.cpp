// Marking tables of 2 to 9 equations. A table worked by hand is written out here step by step in
// exact rationals from the rules of the scheme (each number rounded to four decimals, half away
// from zero, from the numbers already written), not through the program's formula list, so that
// it is a second route to the numbers the marking must accept.
#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "solver/system_run.h"
#include "solver/exact_solution.h"
#include "solver/scheme_layout.h"
#include "teach/generate.h"
#include "report/gradebook_report.h"
#include "teach/marking.h"
#include "report/marking_report.h"
#include "teach/student_table.h"
#include "tests/teach/hand_numbers.h"

namespace {

using handwork::Faults;
using handwork::Four;
using numtext::kComma;

mpq_class Exact(const std::string& text) { return solver::ExactFieldValue(text, kComma); }

// A well-conditioned system of n equations with two-decimal fields, none of them "0": each
// diagonal element outweighs the rest of its row.
std::vector<std::string> RandomSystem(int n, std::uint64_t& state) {
  auto next = [&state](int bound) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(bound));
  };
  auto text = [](int hundredths) {
    std::string digits = std::to_string(hundredths < 0 ? -hundredths : hundredths);
    while (digits.size() < 3) digits.insert(0, "0");
    digits.insert(digits.size() - 2, ",");
    return (hundredths < 0 ? "-" : "") + digits;
  };
  std::vector<std::string> fields;
  for (int i = 1; i <= n; ++i) {
    std::vector<int> row(static_cast<std::size_t>(n + 1));
    int others = 0;
    for (int j = 1; j <= n + 1; ++j) {
      if (j == i) continue;
      int v = next(1999) - 999;
      if (v == 0) v = 7;
      row[static_cast<std::size_t>(j - 1)] = v;
      if (j <= n) others += v < 0 ? -v : v;
    }
    const int diagonal = others + 100 + next(500);
    row[static_cast<std::size_t>(i - 1)] = next(2) == 0 ? diagonal : -diagonal;
    for (const int v : row) fields.push_back(text(v));
  }
  return fields;
}

// The table worked by hand on `fields`, as a CSV with its headings and answer lines. A slip, when
// given, is written at its cell in place of the right number, and the work goes on from it.
class HandTable {
 public:
  struct Slip {
    int column;
    int row;
    std::string text;
  };

  HandTable(std::vector<std::string> fields, int n, std::optional<Slip> slip = std::nullopt)
      : l_{n}, fields_(std::move(fields)), slip_(std::move(slip)), cells_(static_cast<std::size_t>(l_.Cells())) {
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n + 1; ++j) Set(j, i, fields_[static_cast<std::size_t>(l_.Element(i, j) - 1)]);
    Work();
  }

  std::string Csv(bool headingRow = true, bool headingColumn = true) const {
    std::string csv;
    for (int r = headingRow ? 0 : 1; r < l_.Rows(); ++r) {
      for (int c = headingColumn ? 0 : 1; c < l_.Columns(); ++c) {
        if (c > (headingColumn ? 0 : 1)) csv += ';';
        csv += Cell(c, r);
      }
      csv += '\n';
    }
    for (int j = 1; j <= l_.n; ++j)
      csv += "x" + std::to_string(j) + "= " + answer_[static_cast<std::size_t>(j - 1)] + "\n";
    return csv;
  }

  const std::string& Cell(int c, int r) const { return cells_[static_cast<std::size_t>(r * l_.Columns() + c)]; }

 private:
  void Set(int c, int r, std::string text) { cells_[static_cast<std::size_t>(r * l_.Columns() + c)] = std::move(text); }
  // Writes the rounded value (or the slip) and returns what was written, as later steps use it.
  mpq_class Put(int c, int r, const mpq_class& value) {
    std::string text = Four(value);
    if (slip_ && slip_->column == c && slip_->row == r) text = slip_->text;
    Set(c, r, text);
    return Exact(text);
  }
  mpq_class A(int i, int j) const { return Exact(fields_[static_cast<std::size_t>(l_.Element(i, j) - 1)]); }

  void Work() {
    const int n = l_.n, F = l_.FreeColumn(), E = l_.ControlColumn(), S = l_.SumColumn(), R = l_.ResidualColumn();
    for (int r = 0; r < l_.Rows(); ++r) Set(0, r, "");
    for (int c = 1; c < l_.Columns(); ++c) Set(c, 0, l_.Heading(c));
    for (int k = 0; k <= n; ++k) Set(0, l_.BlockStart(k), l_.BlockLabel(k));
    // w[i][j]: equation i's written numbers in the current block, j = 1 … n+1 and E at n+2.
    std::vector<std::vector<mpq_class>> w(static_cast<std::size_t>(n + 1),
                                          std::vector<mpq_class>(static_cast<std::size_t>(n + 3)));
    for (int i = 1; i <= n; ++i) {
      mpq_class sum = 0;
      for (int j = 1; j <= n + 1; ++j) sum += w[i][j] = A(i, j);
      w[i][E] = Put(E, i, sum);
    }
    // d[k][j]: block k's divided row as written; multipliers m[k][i] for the corrections.
    std::vector<std::vector<mpq_class>> d(static_cast<std::size_t>(n),
                                          std::vector<mpq_class>(static_cast<std::size_t>(n + 3)));
    std::vector<std::vector<mpq_class>> m(static_cast<std::size_t>(n),
                                          std::vector<mpq_class>(static_cast<std::size_t>(n + 1)));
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
    std::vector<mpq_class> x(static_cast<std::size_t>(n + 1));
    for (int j = n; j >= 1; --j) {
      const int r = l_.UnknownRow(j);
      Put(j, r, d[j - 1][j]);
      mpq_class value = d[j - 1][F];
      for (int t = j + 1; t <= n; ++t) value -= d[j - 1][t] * x[t];
      x[j] = Put(F, r, value);
      Put(E, r, j == n ? d[n - 1][E] : 1 + x[j]);
    }
    // The residuals, then the free-term work again on them, from the rounded residuals.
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
  std::vector<std::string> fields_;
  std::optional<Slip> slip_;
  std::vector<std::string> cells_;
  std::vector<std::string> answer_;
};

std::optional<teach::Marking> Mark(const std::string& csv, teach::ReadError& error,
                                   std::optional<int> equations = std::nullopt,
                                   std::span<const std::string> fields = {}) {
  const auto table = teach::ReadStudentTable(csv, error, equations);
  if (!table) return std::nullopt;
  return teach::MarkTable(*table, fields, kComma, error);
}

// Faultless hand tables of every size are correct in every cell and answer line, and no control
// sum is flagged; so are the program's own tables, with or without their headings.
TEST(MarkingSizes, FaultlessTablesOfEverySizeAreCorrect) {
  std::uint64_t state = 2026;
  for (int n = solver::kMinEquations; n <= solver::kMaxEquations; ++n) {
    SCOPED_TRACE("n = " + std::to_string(n));
    const solver::SchemeLayout layout{n};
    for (int s = 0; s < 12; ++s) {
      const std::vector<std::string> fields = RandomSystem(n, state);
      const HandTable hand(fields, n);
      teach::ReadError error;
      const auto marking = Mark(hand.Csv(), error);
      ASSERT_TRUE(marking) << error.Text();
      EXPECT_EQ(marking->layout.n, n);
      EXPECT_TRUE(marking->AllCorrect() && Faults(*marking).empty()) << Faults(*marking) << "\n" << hand.Csv();
      EXPECT_EQ(marking->answers.size(), static_cast<std::size_t>(n));
      // The rows checked: every row of blocks A … A(n−1) after the given ones.
      EXPECT_EQ(static_cast<int>(marking->rows.size()), layout.BlockStart(n) - layout.BlockStart(0) - n);

      const solver::SystemRun run = solver::RunSystem(std::span<const std::string>(fields), kComma);
      ASSERT_EQ(run.outcome, solver::Outcome::kSolved);
      for (const bool headings : {true, false}) {
        std::string csv;
        for (int r = headings ? 0 : 1; r < run.Rows(); ++r) {
          for (int c = headings ? 0 : 1; c < run.Columns(); ++c)
            csv += (c > (headings ? 0 : 1) ? ";" : "") + run.Cell(c, r);
          csv += '\n';
        }
        for (const std::string& line : run.AnswerLines()) csv += line + "\n";
        const auto own = Mark(csv, error, std::nullopt,
                              headings ? std::span<const std::string>(fields) : std::span<const std::string>());
        ASSERT_TRUE(own) << error.Text();
        EXPECT_TRUE(own->AllCorrect() && Faults(*own).empty()) << Faults(*own) << "\n" << csv;
      }
    }
  }
}

// The systems a worksheet of each size hands out, worked faultlessly by hand, are correct.
TEST(MarkingSizes, WorksheetSystemsOfEverySizeWorkedByHandAreCorrect) {
  for (int n = solver::kMinEquations; n <= solver::kMaxEquations; ++n) {
    SCOPED_TRACE("n = " + std::to_string(n));
    teach::GenerateOptions options;
    options.count = 10;
    options.seed = 2026;
    options.equations = n;
    std::string error;
    const std::vector<teach::GeneratedSystem> systems = teach::GenerateSystems(options, error);
    ASSERT_EQ(systems.size(), 10u) << error;
    for (const teach::GeneratedSystem& system : systems) {
      const HandTable hand(system.FieldList(), n);
      teach::ReadError readError;
      const auto marking = Mark(hand.Csv(), readError);
      ASSERT_TRUE(marking) << readError.Text();
      EXPECT_TRUE(marking->AllCorrect() && Faults(*marking).empty()) << Faults(*marking) << "\n" << hand.Csv();
    }
  }
}

// A slip in a 4 × 4 table is wrong where it was made and carried after it; the control sum flags
// its row alone; the first error reads as that cell's hint on the student's numbers.
TEST(MarkingSizes, SlipInAFourByFourIsCarriedAndFlaggedInItsRow) {
  std::uint64_t state = 7;
  const std::vector<std::string> fields = RandomSystem(4, state);
  const solver::SchemeLayout l{4};
  const HandTable good(fields, 4);
  const int row = l.EquationRow(2, 4);  // block A2, equation 4: row 11
  const mpq_class right = Exact(good.Cell(4, row));
  const HandTable slipped(fields, 4, HandTable::Slip{4, row, Four(right + mpq_class(1, 100))});
  teach::ReadError error;
  const auto marking = Mark(slipped.Csv(), error);
  ASSERT_TRUE(marking) << error.Text();
  ASSERT_TRUE(marking->firstError);
  const teach::CellMark& first = marking->marks[*marking->firstError];
  EXPECT_EQ(std::make_pair(first.column, first.row), std::make_pair(4, row));
  EXPECT_EQ(first.verdict, teach::Verdict::kWrong);
  int wrongAfter = 0;
  for (std::size_t i = *marking->firstError + 1; i < marking->marks.size(); ++i)
    wrongAfter += teach::IsError(marking->marks[i].verdict);
  EXPECT_EQ(wrongAfter, 0) << Faults(*marking);
  std::vector<int> flagged;
  for (const teach::RowCheck& check : marking->rows)
    if (check.flagged) flagged.push_back(check.row);
  EXPECT_EQ(flagged, std::vector<int>{row});

  std::string text;
  report::AppendMarking(*marking, *teach::ReadStudentTable(slipped.Csv(), error), report::MarkingFormat::kText, kComma,
                        text);
  EXPECT_NE(text.find("Первая ошибка: строка 11, столбец x4 (неверно). Строка 11 (блок A2, уравнение 4 без x1 и x2), "
                      "столбец x4: a″44 = a′44 − a′42·a″24 = "),
            std::string::npos)
      << text;
  std::string json;
  report::AppendMarking(*marking, *teach::ReadStudentTable(slipped.Csv(), error), report::MarkingFormat::kJson, kComma,
                        json);
  EXPECT_TRUE(json.starts_with("{\"size\": 4, \"verdicts\": [")) << json.substr(0, 80);
  EXPECT_NE(json.find("\"formula\": \"v(4,8) − v(2,8)·v(4,9)\""), std::string::npos) << json;

  // The answer lines share 30 points: three of four right earn 22,5.
  teach::Marking oneLineWrong = *Mark(good.Csv(), error);
  oneLineWrong.answers[3].verdict = teach::Verdict::kWrong;
  EXPECT_EQ(teach::Score(oneLineWrong), 93);  // 70 + 22,5, rounded half away from zero
}

// How the size is told, and what a table of the wrong shape is told.
TEST(MarkingSizes, SizeFromOptionHeadingsLabelsOrRows) {
  std::uint64_t state = 11;
  const std::vector<std::string> four = RandomSystem(4, state);
  const HandTable hand(four, 4);
  // Without the heading row, the labels place block B; without both, the 18 rows tell.
  std::string labelsOnly = hand.Csv(false, true);
  std::string bare = hand.Csv(false, false);
  const struct {
    std::string name;
    std::string csv;
    std::optional<int> size;
    std::span<const std::string> fields;
    std::string says;  // "" when it is read and marked as four equations
  } cases[] = {
      {"headings", hand.Csv(), std::nullopt, {}, ""},
      {"labels", labelsOnly, std::nullopt, {}, ""},
      {"rows", bare, std::nullopt, {}, ""},
      {"size given", bare, 4, {}, ""},
      {"fields given", hand.Csv(), std::nullopt, four, ""},
      {"size against headings",
       hand.Csv(),
       3,
       {},
       "в таблице строк под строкой заголовков: 18, а нужно 12 (уравнений: 3)"},
      {"a row lost",
       bare.substr(bare.find('\n') + 1),
       std::nullopt,
       {},
       "в таблице строк: 17, а нужно 7, 12, 18, 25, 33, 42, 52 или 63"},
      {"a row lost, headings",
       hand.Csv().erase(hand.Csv().find("\nA1;") + 1,
                        hand.Csv().find('\n', hand.Csv().find("\nA1;") + 1) - hand.Csv().find("\nA1;")),
       std::nullopt,
       {},
       "строк под строкой заголовков: 17, а нужно 18 (уравнений: 4)"},
      {"fields of three", hand.Csv(), std::nullopt, std::span<const std::string>(entry::kExampleSystem),
       "в таблице уравнений: 4, а 12 текстов полей системы дают 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    teach::ReadError error;
    const auto marking = Mark(c.csv, error, c.size, c.fields);
    if (c.says.empty()) {
      ASSERT_TRUE(marking) << error.Text();
      EXPECT_EQ(marking->layout.n, 4);
      EXPECT_TRUE(marking->AllCorrect()) << Faults(*marking);
    } else {
      EXPECT_FALSE(marking);
      EXPECT_NE(error.message.find(c.says), std::string::npos) << error.Text();
    }
  }
}

}  // namespace
