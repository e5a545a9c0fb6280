// The program's solve against the exact reference on random systems of every kind: every cell,
// every kept value, the answer lines, refusals and error texts must agree.
#include <cstdio>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/reference/product_run.h"
#include "tests/reference/random_systems.h"

namespace {

using reference::SystemKind;

#ifdef TRIVEKTA_EXHAUSTIVE
// 1'000'000 / 7 + 1 is 142858, so seven kinds together make at least a million systems.
constexpr int kSystemsPerKind = 1'000'000 / 7 + 1;
#else
constexpr int kSystemsPerKind = 1000;
#endif

// Quotes the separator and each field, so spaces and empty fields are visible in a failure report.
std::string Describe(const reference::RandomSystem& s) {
  std::string text = "separator \"" + s.separator + "\", fields";
  for (const std::string& f : s.fields) text += " \"" + f + "\"";
  return text;
}

class Agreement : public testing::TestWithParam<SystemKind> {};

TEST_P(Agreement, WholeTableAnswerAndErrorsMatchTheReference) {
  // The seed is offset by the kind's value, so each kind draws its own fixed, repeatable sequence.
  reference::SystemGenerator generator(0x7269766b74610000ULL + static_cast<unsigned>(GetParam()));
  std::map<std::string, int> outcomes;  // how the systems ended, so that a kind that never
                                        // completes (or never fails) shows in the log
  int differingSystems = 0;
  std::size_t differingLines = 0;
  for (int n = 0; n < kSystemsPerKind; ++n) {
    const reference::RandomSystem s = generator.Next(GetParam());
    const reference::Outcome expected = reference::Solve(s.fields, s.separator);
    const std::vector<std::string> differences =
        reference::Differences(reference::ProductSolve(s.fields, s.separator), expected);
    // The key is "refused", "complete" when there is no error class, or else the error class
    // itself.
    ++outcomes[expected.refused ? "refused" : expected.errorClass.empty() ? "complete" : expected.errorClass];
    if (differences.empty()) continue;
    differingLines += differences.size();
    // Only the first five differing systems are reported in full; the rest are only counted.
    if (++differingSystems <= 5) {
      std::string report = Describe(s);
      for (const std::string& line : differences) report += "\n  " + line;
      ADD_FAILURE() << report;
    }
  }
  std::string summary;
  for (const auto& [outcome, count] : outcomes) summary += " " + outcome + " " + std::to_string(count);
  // The summary is printed even when every system agrees, so that the counts of each outcome can
  // be read.
  std::printf("%s: %d systems compared, %d differing, %zu differing cells/values/texts;%s\n",
              reference::KindName(GetParam()), kSystemsPerKind, differingSystems, differingLines, summary.c_str());
  EXPECT_EQ(differingSystems, 0);
}

INSTANTIATE_TEST_SUITE_P(RandomSystems, Agreement, testing::ValuesIn(reference::kAllKinds),
                         [](const testing::TestParamInfo<SystemKind>& info) {
                           std::string name = reference::KindName(info.param);
                           // Test names may hold only letters, digits and underscores, so
                           // "near-singular" becomes "nearsingular".
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
