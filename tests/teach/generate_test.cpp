// Worksheet systems: every promise of a generated system checked on a few thousand of them by
// routes of the test's own, the same systems for the same seed, and the edge of "within 0,0001".
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "numtext/number_text.h"
#include "solver/exact_solution.h"
#include "teach/generate.h"
#include "teach/tolerance.h"

namespace {

using numtext::kComma;

std::vector<teach::GeneratedSystem> Generate(int count, std::uint64_t seed, int decimals = 2, int range = 10) {
  teach::GenerateOptions options;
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
    for (std::size_t k = 0; k < system.fields.size(); ++k) out += (k > 0 ? ";" : "") + system.fields[k];
    out += '\n';
  }
  return out;
}

// ‖A⁻¹‖∞ by another road than the generator's adjugate: the three columns of the inverse as
// exact solutions of A·x = e_j.
mpq_class InverseNorm(const solver::ExactMatrix& m) {
  std::array<mpq_class, 3> rowSums{0, 0, 0};
  for (int j = 0; j < 3; ++j) {
    solver::ExactMatrix unit = m;
    for (int i = 0; i < 3; ++i) unit[static_cast<std::size_t>(4 * i + 3)] = i == j ? 1 : 0;
    const auto column = solver::SolveExactly(unit);
    EXPECT_TRUE(column);
    for (int i = 0; i < 3; ++i) rowSums[static_cast<std::size_t>(i)] += abs((*column)[static_cast<std::size_t>(i)]);
  }
  return std::max({rowSums[0], rowSums[1], rowSums[2]});
}

// A cell's text as a double, the way a person reads it: sign, digits, comma, digits.
double CellNumber(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  return std::stod(text);
}

TEST(Generate, EverySystemKeepsEveryPromise) {
  // The default settings with the bounds a person is promised, then other settings with theirs
  // scaled by the range.
  const struct {
    int count;
    std::uint64_t seed;
    int decimals;
    int range;
    double maxCell, minPivot;
  } settings[] = {{2000, 1, 2, 10, 1000, 0.5},   {400, 99, 0, 20, 2000, 1},  {400, 7, 4, 3, 300, 0.15},
                  {300, 12345, 1, 1000, 1e5, 50}, {300, 2026, 1, 1, 100, 0.05}};
  for (const auto& s : settings) {
    SCOPED_TRACE(testing::Message() << "seed " << s.seed << ", decimals " << s.decimals << ", range " << s.range);
    for (const teach::GeneratedSystem& system : Generate(s.count, s.seed, s.decimals, s.range)) {
      const solver::ExactMatrix m = solver::ExactFieldValues(system.fields, kComma);
      for (std::size_t k = 0; k < 12; ++k) {
        const std::string& text = system.fields[k];
        ASSERT_NE(text, "0");
        ASSERT_NE(sgn(m[k]), 0) << text;
        ASSERT_LE(abs(m[k]), s.range) << text;
        const std::size_t comma = text.find(',');
        ASSERT_LE(comma == std::string::npos ? 0 : text.size() - comma - 1, static_cast<std::size_t>(s.decimals)) << text;
      }
      const solver::Calculation& calc = system.calculation;
      ASSERT_FALSE(calc.LastAnswer().x1Line.empty()) << Lines({system});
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
      ASSERT_LE(norm * InverseNorm(m), teach::kMaxCondition) << Lines({system});
      const auto exact = solver::SolveExactly(m);
      ASSERT_TRUE(exact);
      const std::array<double, 3>& answer = calc.Corrected();
      for (int i = 0; i < 3; ++i) {
        const mpq_class& x = (*exact)[static_cast<std::size_t>(i)];
        // The table's own x before the correction: x1 in row 12, x3 in row 10.
        ASSERT_LE(abs(solver::ExactFieldValue(table.Cell(4, 12 - i), kComma) - x), mpq_class(1, 1000)) << Lines({system});
        // The number shown: the fixed text of the corrected value.
        const mpq_class shown = solver::ExactFieldValue(numtext::FixedText(answer[static_cast<std::size_t>(i)], kComma), kComma);
        ASSERT_LT(abs(shown - x), mpq_class(1, 10000)) << Lines({system});
      }
    }
  }
}

// An error of exactly 0,0001 is one unit off in the fourth decimal: not within, for the
// generator as for the answer check.
TEST(Generate, AnErrorOfExactlyOneTenThousandthIsRejected) {
  solver::Answer answer;
  answer.x1Line = "x1= 0,2001";
  answer.x2Line = "x2= -1,0000";
  answer.x3Line = "x3= 3,5000";
  const struct {
    mpq_class x1;
    bool kept;
  } cases[] = {{mpq_class(2, 10), false},               // off by exactly 0,0001
               {mpq_class(2002, 10000), false},          // off by exactly 0,0001 the other way
               {mpq_class(200001, 1000000), true},      // off by 0,00009
               {mpq_class(2001, 10000), true}};
  for (const auto& c : cases) {
    const solver::ExactVector exact{c.x1, mpq_class(-1), mpq_class(7, 2)};
    EXPECT_EQ(teach::AnswerFault(answer, exact, kComma).empty(), c.kept) << c.x1.get_str();
  }
  EXPECT_FALSE(teach::WithinAnswerTolerance(mpq_class(-1, 10000)));
  EXPECT_TRUE(teach::WithinAnswerTolerance(mpq_class(9999, 100000000)));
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
