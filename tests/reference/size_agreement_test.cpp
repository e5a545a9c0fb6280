// Systems of 2 to 9 equations: the solve of n equations against the exact reference on random
// systems of every kind and size.
#include <cstdio>
#include <map>
#include <string>

#include <gtest/gtest.h>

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
    reference::SystemGenerator generator(0x7269766b74610100ULL + 16 * static_cast<unsigned>(n) +
                                         static_cast<unsigned>(kind));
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

}  // namespace
