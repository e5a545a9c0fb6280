// One whole solve (table and answer, no output): the example system and random
// well-conditioned systems. Goal: under 5 µs a solve.
#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "entry/entry.h"
#include "numtext/number_text.h"
#include "solver/calculation.h"

namespace {

void BM_SolveExample(benchmark::State& state) {
  solver::Calculation calc;
  entry::ReadFields(entry::kExampleSystem, calc.Elements(), numtext::kComma);
  for (auto _ : state) {
    calc.Solve(numtext::kComma);
    benchmark::DoNotOptimize(calc.LastAnswer().lines[0].data());
  }
}
BENCHMARK(BM_SolveExample)->Unit(benchmark::kMicrosecond);

// The same solve with its record of every cell (what --explain and the window's hints use).
void BM_SolveExampleRecorded(benchmark::State& state) {
  solver::Calculation calc;
  solver::SolveRecord record;
  entry::ReadFields(entry::kExampleSystem, calc.Elements(), numtext::kComma);
  for (auto _ : state) {
    calc.Solve(numtext::kComma, nullptr, &record);
    benchmark::DoNotOptimize(record.cells.data());
  }
}
BENCHMARK(BM_SolveExampleRecorded)->Unit(benchmark::kMicrosecond);

// Diagonally dominant systems with two-decimal coefficients, as a student would type them.
std::vector<std::array<double, 12>> RandomSystems() {
  std::mt19937_64 random(42);
  std::uniform_int_distribution<int> hundredths(-999, 999);
  std::vector<std::array<double, 12>> systems(1024);
  for (auto& m : systems) {
    for (double& element : m) element = hundredths(random) / 100.0;
    for (std::size_t k : {0, 5, 10}) m[k] += (m[k] < 0 ? -30 : 30);  // a11, a22, a33
  }
  return systems;
}

void BM_SolveRandomWellConditioned(benchmark::State& state) {
  const std::vector<std::array<double, 12>> systems = RandomSystems();
  solver::Calculation calc;
  std::size_t i = 0;
  for (auto _ : state) {
    std::copy(systems[i].begin(), systems[i].end(), calc.Elements().begin());
    calc.Solve(numtext::kComma);
    benchmark::DoNotOptimize(calc.LastAnswer().lines[0].data());
    i = (i + 1) % systems.size();
  }
}
BENCHMARK(BM_SolveRandomWellConditioned)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
