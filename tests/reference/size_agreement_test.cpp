// Systems of 2 to 9 equations: the solve of n equations against the exact reference on random
// systems of every kind and size, and, at n = 3, against the window's own solve: the same cells,
// kept values, answer, errors and cell explanations.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "entry/entry.h"
#include "solver/calculation.h"
#include "solver/cell_hint.h"
#include "solver/general_calculation.h"
#include "solver/general_hint.h"
#include "tests/reference/product_run.h"
#include "tests/reference/random_systems.h"

namespace {

using reference::SystemKind;

constexpr int kKinds = static_cast<int>(std::size(reference::kAllKinds));

// The exhaustive run spreads 1,000,000 systems evenly over the eight sizes and the kinds; the
// regular run takes fewer of the larger systems, whose reference costs about n³.
int SystemsPerKind(int n) {
#ifdef TRIVEKTA_EXHAUSTIVE
  (void)n;
  return 1'000'000 / (8 * kKinds) + 1;
#else
  return n <= 4 ? 150 : n <= 6 ? 40 : 12;
#endif
}

std::string Describe(const reference::RandomSystemOfSize& s) {
  std::string text = "separator \"" + s.separator + "\", fields";
  for (const std::string& f : s.fields) text += " \"" + f + "\"";
  return text;
}

class SizeAgreement : public testing::TestWithParam<int> {};

TEST_P(SizeAgreement, EveryKindMatchesTheReference) {
  const int n = GetParam();
  std::map<std::string, int> outcomes;
  int compared = 0;
  int differingSystems = 0;
  for (SystemKind kind : reference::kAllKinds) {
    reference::SystemGenerator generator(0x7269766b74610100ULL + 16 * static_cast<unsigned>(n) + static_cast<unsigned>(kind));
    for (int i = 0; i < SystemsPerKind(n); ++i, ++compared) {
      const reference::RandomSystemOfSize s = generator.Next(kind, n);
      const reference::OutcomeOfSize expected = reference::SolveOfSize(s.fields, s.separator);
      const std::vector<std::string> differences =
          reference::Differences(reference::ProductSolveOfSize(s.fields, s.separator), expected);
      ++outcomes[expected.refused ? "refused" : expected.errorClass.empty() ? "complete" : expected.errorClass];
      if (differences.empty()) continue;
      if (++differingSystems <= 5) {
        std::string report = std::string(reference::KindName(kind)) + ", " + Describe(s);
        for (std::size_t k = 0; k < differences.size() && k < 20; ++k) report += "\n  " + differences[k];
        ADD_FAILURE() << report;
      }
    }
  }
  std::string summary;
  for (const auto& [outcome, count] : outcomes) summary += " " + outcome + " " + std::to_string(count);
  std::printf("n = %d: %d systems compared, %d differing;%s\n", n, compared, differingSystems, summary.c_str());
  EXPECT_EQ(differingSystems, 0);
}

INSTANTIATE_TEST_SUITE_P(TwoToNine, SizeAgreement, testing::Range(2, 10),
                         [](const testing::TestParamInfo<int>& info) { return "n" + std::to_string(info.param); });

// What one solve left: every cell, every kept value, the answer lines, the error, and the
// explanation of every cell it recorded.
struct Seen {
  std::vector<std::string> cells;
  std::vector<double> kept;
  std::vector<std::string> answer;
  std::string error;
  std::vector<std::string> hints;
};

Seen ThreeEquationSolve(const std::vector<std::string>& fields, numtext::DecimalSeparator separator) {
  Seen seen;
  solver::Calculation calc;
  solver::SolveRecord record;
  entry::FieldTexts texts;
  std::copy(fields.begin(), fields.end(), texts.begin());
  try {
    if (entry::ReadFields(texts, calc.Coefficients(), separator)) {
      calc.Solve(separator, nullptr, &record);
      seen.answer = {calc.LastAnswer().x1Line, calc.LastAnswer().x2Line, calc.LastAnswer().x3Line};
    } else {
      seen.error = "refused";
    }
  } catch (const base::Exception& e) {
    seen.error = std::string(e.ClassName()) + " " + e.Message();
  }
  for (int r = 0; r < solver::kRows; ++r)
    for (int c = 0; c < solver::kColumns; ++c) {
      seen.cells.push_back(calc.Table().Cell(c, r));
      seen.kept.push_back(calc.Kept(c, r));
    }
  for (const solver::CellRecord& cell : record.cells) seen.hints.push_back(solver::CellHint(cell, separator));
  return seen;
}

Seen GeneralSolve(const std::vector<std::string>& fields, numtext::DecimalSeparator separator) {
  Seen seen;
  solver::GeneralCalculation calc(3);
  solver::GeneralSolveRecord record;
  try {
    if (solver::ReadFields(fields, calc, separator)) {
      calc.Solve(separator, &record);
      seen.answer = calc.AnswerLines();
    } else {
      seen.error = "refused";
    }
  } catch (const base::Exception& e) {
    seen.error = std::string(e.ClassName()) + " " + e.Message();
  }
  for (int r = 0; r < calc.Layout().Rows(); ++r)
    for (int c = 0; c < calc.Layout().Columns(); ++c) {
      seen.cells.push_back(calc.Cell(c, r));
      seen.kept.push_back(calc.Kept(c, r));
    }
  for (const solver::GeneralCellRecord& cell : record.cells) seen.hints.push_back(solver::CellHint(cell, calc.Layout(), separator));
  return seen;
}

class ThreeEquations : public testing::TestWithParam<SystemKind> {};

TEST_P(ThreeEquations, GeneralSolveIsTheWindowsSolve) {
#ifdef TRIVEKTA_EXHAUSTIVE
  constexpr int kSystems = 100'000 / kKinds + 1;
#else
  constexpr int kSystems = 400;
#endif
  reference::SystemGenerator generator(0x7269766b74610300ULL + static_cast<unsigned>(GetParam()));
  int differing = 0;
  for (int i = 0; i < kSystems; ++i) {
    const reference::RandomSystemOfSize s = generator.Next(GetParam(), 3);
    const auto separator = numtext::DecimalSeparator::FromLocaleText(s.separator);
    const Seen window = ThreeEquationSolve(s.fields, separator);
    const Seen general = GeneralSolve(s.fields, separator);
    // Kept values compared bit for bit, so that a zero of the other sign shows.
    const bool sameKept = window.kept.size() == general.kept.size() &&
                          std::memcmp(window.kept.data(), general.kept.data(), window.kept.size() * sizeof(double)) == 0;
    if (window.cells == general.cells && sameKept && window.answer == general.answer && window.error == general.error &&
        window.hints == general.hints)
      continue;
    if (++differing <= 3) {
      std::string report = Describe(s);
      for (std::size_t k = 0; k < window.cells.size(); ++k)
        if (window.cells[k] != general.cells[k])
          report += "\n  cell " + std::to_string(k) + ": \"" + general.cells[k] + "\", window \"" + window.cells[k] + "\"";
      for (std::size_t k = 0; k < window.hints.size() && k < general.hints.size(); ++k)
        if (window.hints[k] != general.hints[k]) report += "\n  hint: " + general.hints[k] + "\n  window: " + window.hints[k];
      report += "\n  error: " + general.error + " / window " + window.error;
      ADD_FAILURE() << report;
    }
  }
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(RandomSystems, ThreeEquations, testing::ValuesIn(reference::kAllKinds),
                         [](const testing::TestParamInfo<SystemKind>& info) {
                           std::string name = reference::KindName(info.param);
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
