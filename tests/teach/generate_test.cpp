// Worksheet systems: every promise of a generated system checked on a few thousand of them by
// routes of the test's own, the same systems for the same seed, and the edge of "within 0,0001".
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "numtext/number_text.h"
#include "solver/exact_solution.h"
#include "solver/exact_solution.h"
#include "solver/answer_check.h"
#include "teach/generate.h"

namespace {

using numtext::kComma;

std::vector<teach::GeneratedSystem> Generate(int count, std::uint64_t seed, int decimals = 2, int range = 10,
                                             int equations = 3) {
  teach::GenerateOptions options;
  options.equations = equations;
  options.count = count;
  options.seed = seed;
  options.decimals = decimals;
  options.range = range;
  std::string error;
  auto systems = teach::GenerateSystems(options, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(systems.size(), static_cast<std::size_t>(count));
  return systems;
}

std::string Lines(const std::vector<teach::GeneratedSystem>& systems) {
  std::string out;
  for (const teach::GeneratedSystem& system : systems) {
    const std::vector<std::string> fields = system.FieldList();
    for (std::size_t k = 0; k < fields.size(); ++k) out += (k > 0 ? ";" : "") + fields[k];
    out += '\n';
  }
  return out;
}

// ‖A⁻¹‖∞ of n equations the same way: column j of the inverse solves A·x = e_j exactly.
mpq_class InverseNorm(std::vector<mpq_class> elements, int n) {
  std::vector<mpq_class> rowSums(static_cast<std::size_t>(n), 0);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) elements[static_cast<std::size_t>(i * (n + 1) + n)] = i == j ? 1 : 0;
    const auto column = solver::SolveExactly(elements, n);
    EXPECT_TRUE(column);
    if (!column) return 0;
    for (int i = 0; i < n; ++i) rowSums[static_cast<std::size_t>(i)] += abs((*column)[static_cast<std::size_t>(i)]);
  }
  return *std::max_element(rowSums.begin(), rowSums.end());
}

// Every size from 2 to 9 keeps the promises of three equations, checked on the table as printed
// and against the exact solution found here.
// A cell's text as a double, the way a person reads it: sign, digits, comma, digits.
double CellNumber(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  return std::stod(text);
}

// A setting of the generator and the bounds it promises.
struct Setting {
  int count;
  std::uint64_t seed;
  int decimals;
  int range;
  double maxCell, minPivot;
};

TEST(Generate, EverySystemKeepsEveryPromise) {
  // The default settings with the bounds a person is promised, then other settings with theirs
  // scaled by the range.
  const Setting settings[] = {{2000, 1, 2, 10, 1000, 0.5},
                              {400, 99, 0, 20, 2000, 1},
                              {400, 7, 4, 3, 300, 0.15},
                              {300, 12345, 1, 1000, 1e5, 50},
                              {300, 2026, 1, 1, 100, 0.05}};
  for (const auto& s : settings) {
    SCOPED_TRACE(testing::Message() << "seed " << s.seed << ", decimals " << s.decimals << ", range " << s.range);
    for (const teach::GeneratedSystem& system : Generate(s.count, s.seed, s.decimals, s.range)) {
      const std::vector<mpq_class> m = solver::ExactFieldValues(system.fields, kComma);
      for (std::size_t k = 0; k < 12; ++k) {
        const std::string& text = system.fields[k];
        ASSERT_NE(text, "0");
        ASSERT_NE(sgn(m[k]), 0) << text;
        ASSERT_LE(abs(m[k]), s.range) << text;
        const std::size_t comma = text.find(',');
        ASSERT_LE(comma == std::string::npos ? 0 : text.size() - comma - 1, static_cast<std::size_t>(s.decimals))
            << text;
      }
      const solver::Calculation& calc = system.calculation;
      ASSERT_FALSE(calc.LastAnswer().lines[0].empty()) << Lines({system});
      const solver::Table& table = calc.Table();
      for (int row = 1; row < solver::kRows; ++row) {
        for (int column = 1; column < solver::kColumns; ++column) {
          if (table.Cell(column, row).empty()) continue;
          ASSERT_LT(std::fabs(CellNumber(table.Cell(column, row))), s.maxCell) << Lines({system});
        }
      }
      for (const auto& [column, row] : {std::pair{1, 1}, {2, 5}, {3, 8}})
        ASSERT_GE(std::fabs(CellNumber(table.Cell(column, row))), s.minPivot) << Lines({system});
      mpq_class norm = 0;
      for (int i = 0; i < 3; ++i)
        norm = std::max(norm, mpq_class(abs(m[4 * i]) + abs(m[4 * i + 1]) + abs(m[4 * i + 2])));
      ASSERT_LE(norm * InverseNorm(m, 3), teach::kMaxCondition) << Lines({system});
      const auto exact = solver::SolveExactly(m, 3);
      ASSERT_TRUE(exact);
      const std::vector<double>& answer = calc.Corrected();
      for (int i = 0; i < 3; ++i) {
        const mpq_class& x = (*exact)[static_cast<std::size_t>(i)];
        // The table's own x before the correction: x1 in row 12, x3 in row 10.
        ASSERT_LE(abs(solver::ExactFieldValue(table.Cell(4, 12 - i), kComma) - x), mpq_class(1, 1000))
            << Lines({system});
        // The number shown: the fixed text of the corrected value.
        const mpq_class shown =
            solver::ExactFieldValue(numtext::FixedText(answer[static_cast<std::size_t>(i)], kComma), kComma);
        ASSERT_LT(abs(shown - x), mpq_class(1, 10000)) << Lines({system});
      }
    }
  }
}

TEST(Generate, EverySizeKeepsEveryPromise) {
  const Setting settings[] = {{150, 1, 2, 10, 1000, 0.5}, {40, 2026, 0, 1, 100, 0.05}, {40, 77, 4, 1000, 1e5, 50}};
  for (int n = solver::kMinEquations; n <= solver::kMaxEquations; ++n) {
    const solver::SchemeLayout layout{n};
    for (const auto& s : settings) {
      SCOPED_TRACE(testing::Message() << n << " equations, seed " << s.seed << ", decimals " << s.decimals << ", range "
                                      << s.range);
      for (const teach::GeneratedSystem& system : Generate(s.count, s.seed, s.decimals, s.range, n)) {
        ASSERT_EQ(system.equations, n);
        const std::vector<std::string> fields = system.FieldList();
        ASSERT_EQ(fields.size(), static_cast<std::size_t>(n * (n + 1)));
        std::vector<mpq_class> elements;
        for (const std::string& text : fields) {
          elements.push_back(solver::ExactFieldValue(text, kComma));
          ASSERT_NE(sgn(elements.back()), 0) << text;
          ASSERT_LE(abs(elements.back()), s.range) << text;
          const std::size_t comma = text.find(',');
          ASSERT_LE(comma == std::string::npos ? 0 : text.size() - comma - 1, static_cast<std::size_t>(s.decimals));
        }
        const std::vector<std::string> answer = system.AnswerLines();
        ASSERT_EQ(answer.size(), static_cast<std::size_t>(n)) << Lines({system});
        ASSERT_EQ(system.AnswerHeading(), "ОТВЕТ:");
        for (int row = 1; row < layout.Rows(); ++row) {
          for (int column = 1; column < layout.Columns(); ++column) {
            const std::string& text = system.Cell(column, row);
            if (text.empty()) continue;
            ASSERT_EQ(text.find_first_of("Ee"), std::string::npos) << text << '\n' << Lines({system});
            ASSERT_LT(std::fabs(CellNumber(text)), s.maxCell) << Lines({system});
          }
        }
        // Each block's divisor: a11, then the first equation of block k at column k+1.
        ASSERT_GE(std::fabs(CellNumber(system.Cell(1, 1))), s.minPivot) << Lines({system});
        for (int k = 1; k < n; ++k)
          ASSERT_GE(std::fabs(CellNumber(system.Cell(k + 1, layout.EquationRow(k, k + 1)))), s.minPivot)
              << k << '\n'
              << Lines({system});
        mpq_class norm = 0;
        for (int i = 0; i < n; ++i) {
          mpq_class sum = 0;
          for (int j = 0; j < n; ++j) sum += abs(elements[static_cast<std::size_t>(i * (n + 1) + j)]);
          norm = std::max(norm, sum);
        }
        ASSERT_LE(norm * InverseNorm(elements, n), teach::ConditionBound(n)) << Lines({system});
        const auto exact = solver::SolveExactly(elements, n);
        ASSERT_TRUE(exact);
        ASSERT_EQ(system.Solution(), *exact);
        for (int j = 1; j <= n; ++j) {
          const mpq_class& x = (*exact)[static_cast<std::size_t>(j - 1)];
          const std::string table = system.Cell(layout.FreeColumn(), layout.UnknownRow(j));
          ASSERT_LE(abs(solver::ExactFieldValue(table, kComma) - x), mpq_class(1, 1000)) << j << '\n'
                                                                                         << Lines({system});
          const std::string& line = answer[static_cast<std::size_t>(j - 1)];
          ASSERT_EQ(line.substr(0, 4), "x" + std::to_string(j) + "= ");
          ASSERT_TRUE(solver::WithinTolerance(solver::ExactFieldValue(line.substr(4), kComma) - x)) << line << '\n'
                                                                                                    << Lines({system});
        }
      }
    }
  }
}

TEST(Generate, SameSeedSameSystemsOfEverySize) {
  for (const int n : {2, 4, 9}) {
    SCOPED_TRACE(n);
    const std::string first = Lines(Generate(6, 2026, 2, 10, n));
    EXPECT_EQ(Lines(Generate(6, 2026, 2, 10, n)), first);
    EXPECT_TRUE(first.starts_with(Lines(Generate(2, 2026, 2, 10, n))));
    EXPECT_NE(Lines(Generate(6, 2027, 2, 10, n)), first);
  }
}

// The systems of two and four equations, pinned the way those of three are.
TEST(Generate, PinnedSizes) {
  EXPECT_EQ(Lines(Generate(2, 2026, 2, 10, 2)),
            "1,1;5,13;4,19;5,87;9,95;3,37\n"
            "7,73;2,4;9,32;-8,67;-9,21;-6,24\n");
  EXPECT_EQ(Lines(Generate(1, 2026, 1, 3, 4)),
            "1,5;0,3;1,1;2,3;-0,2;2,7;3;-1,5;2,1;2,7;-2,7;-1,4;1,5;1,7;0,8;-0,5;2,7;-0,7;1,8;1,6\n");
}

// Why a system of other than three equations is thrown away, one small system for each promise.
TEST(Generate, SizedSystemFaults) {
  const struct {
    std::vector<std::string> fields;
    int range;
    std::string fault;
  } cases[] = {
      {{"1", "1", "3", "1", "-1", "1"}, 10, ""},
      {{"1", "1", "3", "1", "0", "1"}, 10, "a field is empty or \"0\""},
      {{"1", "1", "3", "1", "1", "1"}, 10, "the solve stops: "},   // the second pivot is 0,0000
      {{"0,1", "1", "3", "1", "-1", "1"}, 10, "a small pivot"},    // a11 below 10/20
      {{"1", "1", "3", "1", "1,2", "1"}, 10, "a small pivot"},     // block 1's divisor 0,2
      {{"1", "1", "150", "1", "-1", "1"}, 1, "a cell too large"},  // 150 is not below 100·1
      // Every cell exact, so the table's answer is the exact one, and yet ‖A‖·‖A⁻¹‖ = 210,5²/0,25.
      {{"0,5", "10", "1", "10", "200,5", "10"}, 10, "ill-conditioned"},
  };
  for (const auto& c : cases) {
    solver::Calculation calculation(2);
    std::vector<mpq_class> exact;
    const std::string fault = teach::WorksheetFault(c.fields, c.range, kComma, calculation, exact);
    EXPECT_EQ(fault.substr(0, c.fault.size()), c.fault) << c.fields[0] << ' ' << c.fields[4];
    EXPECT_EQ(fault.empty(), c.fault.empty()) << fault;
  }
}

// An error of exactly 0,0001 is one unit off in the fourth decimal: not within, for the
// generator as for the answer check.
TEST(Generate, AnErrorOfExactlyOneTenThousandthIsRejected) {
  const std::vector<std::string> answer = {"x1= 0,2001", "x2= -1,0000", "x3= 3,5000"};
  const struct {
    mpq_class x1;
    bool kept;
  } cases[] = {{mpq_class(2, 10), false},           // off by exactly 0,0001
               {mpq_class(2002, 10000), false},     // off by exactly 0,0001 the other way
               {mpq_class(200001, 1000000), true},  // off by 0,00009
               {mpq_class(2001, 10000), true}};
  for (const auto& c : cases) {
    const std::vector<mpq_class> exact{c.x1, mpq_class(-1), mpq_class(7, 2)};
    EXPECT_EQ(solver::AnswerFault(answer, exact, kComma).empty(), c.kept) << c.x1.get_str();
  }
  EXPECT_FALSE(solver::WithinTolerance(mpq_class(-1, 10000)));
  EXPECT_TRUE(solver::WithinTolerance(mpq_class(9999, 100000000)));
}

TEST(Generate, SameSeedSameSystems) {
  const std::string first = Lines(Generate(20, 2026));
  EXPECT_EQ(Lines(Generate(20, 2026)), first);
  EXPECT_NE(Lines(Generate(20, 2027)), first);
  // A shorter run is the start of a longer one.
  EXPECT_TRUE(first.starts_with(Lines(Generate(5, 2026))));
  // The seeds 0 and 2^64 - 1 work like any other.
  EXPECT_NE(Lines(Generate(3, 0)), Lines(Generate(3, UINT64_MAX)));
}

TEST(Generate, PinnedSoThatAChangeOfGeneratorOrPlatformShows) {
  const std::string first = Lines(Generate(2, 2026));
  EXPECT_EQ(first,
            "1,1;5,13;4,19;5,87;9,95;3,37;7,73;2,4;9,32;-8,67;-9,21;-6,24\n"
            "7,69;0,87;8,9;2,8;6,34;-1,01;-1,81;8,4;-8,56;-8,08;2,41;8,53\n");
}

TEST(Generate, UnitsText) {
  const struct {
    std::int64_t units;
    int decimals;
    const char* text;
  } cases[] = {{-215, 2, "-2,15"}, {110, 2, "1,1"}, {300, 2, "3"}, {5, 2, "0,05"}, {-5, 0, "-5"}, {1, 4, "0,0001"}};
  for (const auto& c : cases) EXPECT_EQ(teach::UnitsText(c.units, c.decimals, kComma), c.text);
}

}  // namespace
