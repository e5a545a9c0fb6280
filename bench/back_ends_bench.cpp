// One whole solve with this build's back end of the extended type, and the ~50 text round trips
// of a solve done with std::to_chars (fixed, 4 decimals) and std::from_chars, in one run so that
// the ratio compares like with like. Goal: a solve no slower than its round trips with the
// standard library. scripts/bench-back-ends.sh runs it in a build of each back end and compares
// their solves (goal: the soft back end no slower than x87).
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "numtext/errors.h"
#include "numtext/extended.h"
#include "numtext/faults.h"
#include "ratio_reporter.h"
#include "solver/calculation.h"

namespace {

constexpr std::size_t kSystems = 1024;

// Diagonally dominant systems with two-decimal coefficients, as a student would type them.
const std::vector<std::array<double, 12>>& Systems() {
  static const std::vector<std::array<double, 12>> systems = [] {
    std::mt19937_64 random(42);
    std::uniform_int_distribution<int> hundredths(-999, 999);
    std::vector<std::array<double, 12>> all(kSystems);
    for (auto& m : all) {
      for (double& e : m) e = hundredths(random) / 100.0;
      for (int i : {0, 5, 10}) m[static_cast<std::size_t>(i)] += (m[static_cast<std::size_t>(i)] < 0 ? -30 : 30);
    }
    return all;
  }();
  return systems;
}

// The standard library's conversions of doubles, where it has them (emscripten's older one has not).
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define TRIVEKTA_STANDARD_ROUND_TRIPS 1
#endif

#if TRIVEKTA_STANDARD_ROUND_TRIPS
// The values that the solves commit (rows 1 to 12 of columns 1 to 6) and the answers' values,
// about 50 a solve, in the order a solve meets them.
const std::vector<std::vector<double>>& CommittedValues() {
  static const std::vector<std::vector<double>> values = [] {
    std::vector<std::vector<double>> all;
    solver::Calculation calc;
    for (const auto& m : Systems()) {
      std::copy(m.begin(), m.end(), calc.Elements().begin());
      calc.Solve(numtext::kComma);
      std::vector<double> v;
      for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 7; ++c)
          if (!calc.Table().Cell(c, r).empty() && (r > 3 || c >= 5)) v.push_back(calc.Kept(c, r));
      for (double x : calc.Corrected()) v.push_back(x);
      all.push_back(v);
    }
    return all;
  }();
  return values;
}

#endif

void BM_Solve(benchmark::State& state) {
  const auto& systems = Systems();
  solver::Calculation calc;
  std::size_t i = 0;
  for (auto _ : state) {
    std::copy(systems[i].begin(), systems[i].end(), calc.Elements().begin());
    calc.Solve(numtext::kComma);
    benchmark::DoNotOptimize(calc.Corrected()[0]);
    i = (i + 1) % systems.size();
  }
}

#if TRIVEKTA_STANDARD_ROUND_TRIPS
// Each committed value written as fixed text with four decimals and read back, as a solve does.
void BM_StandardRoundTrips(benchmark::State& state) {
  const auto& values = CommittedValues();
  std::size_t i = 0;
  std::string cell;
  for (auto _ : state) {
    double sum = 0;
    for (double v : values[i]) {
      char buffer[64];
      const auto written = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 4);
      cell.assign(buffer, written.ptr);
      double back = 0;
      std::from_chars(cell.data(), cell.data() + cell.size(), back);
      sum += back;
    }
    benchmark::DoNotOptimize(sum);
    i = (i + 1) % values.size();
  }
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const std::string main = std::string("BM_Solve/") + numtext::kExtendedBackEnd;
  benchmark::RegisterBenchmark(main.c_str(), BM_Solve)->Unit(benchmark::kMicrosecond);
#if TRIVEKTA_STANDARD_ROUND_TRIPS
  benchmark::RegisterBenchmark("BM_StandardRoundTrips", BM_StandardRoundTrips)->Unit(benchmark::kMicrosecond);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
#if TRIVEKTA_STANDARD_ROUND_TRIPS
  std::size_t trips = 0;
  for (const auto& v : CommittedValues()) trips += v.size();
  std::printf("\nsolve / %.0f round trips to_chars+from_chars: %.2f (goal <= 1)\n",
              static_cast<double>(trips) / static_cast<double>(kSystems),
              reporter.Ratio(main, "BM_StandardRoundTrips"));
#endif
  return 0;
}
