// Solves of 2 to 9 equations: the time of one solve and of one written cell, for each size, beside
// the window's three-equation solve (the same engine, followed cell by cell through a view as the
// window follows it). Goal: a cell of a 4 × 4 solve costs at most 1.2 times a cell of the
// three-equation solve; the ratio is printed at the end.
#include <cstdio>
#include <map>
#include <string>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "numtext/faults.h"
#include "solver/calculation.h"
#include "solver/cell_formula.h"
#include "solver/solve_view.h"

namespace {

constexpr numtext::DecimalSeparator kComma(',');

// Diagonally dominant systems with two-decimal coefficients, as a student would type them:
// 1024 of them, n(n+1) elements each, row by row.
std::vector<std::vector<double>> RandomSystems(int n) {
  std::mt19937_64 random(42);
  std::uniform_int_distribution<int> hundredths(-999, 999);
  std::vector<std::vector<double>> systems(1024, std::vector<double>(static_cast<std::size_t>(n * (n + 1))));
  for (auto& m : systems) {
    for (double& element : m) element = hundredths(random) / 100.0;
    for (int i = 0; i < n; ++i) {
      double& diagonal = m[static_cast<std::size_t>(i * (n + 1) + i)];
      diagonal += diagonal < 0 ? -10.0 * n : 10.0 * n;
    }
  }
  return systems;
}

void SetCellRate(benchmark::State& state, std::size_t cells) {
  state.counters["cell"] = benchmark::Counter(static_cast<double>(cells * state.iterations()),
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Counts the cells as the window's grid would take them in.
class CountingView : public solver::SolveView {
 public:
  void CellWritten(int, int) override { ++cells_; }
  std::size_t Cells() const { return cells_; }

 private:
  std::size_t cells_ = 0;
};

void BM_WindowSolve3(benchmark::State& state) {
  const std::vector<std::vector<double>> systems = RandomSystems(3);
  solver::Calculation calc;
  CountingView view;
  std::size_t i = 0;
  for (auto _ : state) {
    std::copy(systems[i].begin(), systems[i].end(), calc.Elements().begin());
    calc.Solve(kComma, &view);
    benchmark::DoNotOptimize(calc.LastAnswer().lines[0].data());
    i = (i + 1) % systems.size();
  }
  benchmark::DoNotOptimize(view.Cells());
  SetCellRate(state, solver::CellFormulas(3).size());
}
BENCHMARK(BM_WindowSolve3)->Unit(benchmark::kMicrosecond);

void BM_GeneralSolve(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::vector<double>> systems = RandomSystems(n);
  solver::Calculation calc(n);
  std::size_t i = 0;
  for (auto _ : state) {
    std::copy(systems[i].begin(), systems[i].end(), calc.Elements().begin());
    calc.Solve(kComma);
    benchmark::DoNotOptimize(calc.LastAnswer().lines.data());
    i = (i + 1) % systems.size();
  }
  SetCellRate(state, solver::CellFormulas(n).size());
}
BENCHMARK(BM_GeneralSolve)->DenseRange(2, 9)->Unit(benchmark::kMicrosecond);

// Remembers each benchmark's processor time per solve, which a busy machine disturbs less than the
// wall-clock time.
class CpuTimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) cpu_[run.run_name.str()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // Time of `ours` over time of `reference`, or 0 when either did not run.
  double Ratio(const std::string& ours, const std::string& reference) const {
    const auto a = cpu_.find(ours);
    const auto b = cpu_.find(reference);
    return a == cpu_.end() || b == cpu_.end() || b->second == 0 ? 0 : a->second / b->second;
  }

 private:
  std::map<std::string, double> cpu_;
};

}  // namespace

int main(int argc, char** argv) {
  numtext::ResetFloatingPoint();
  benchmark::Initialize(&argc, argv);
  CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Per cell: the solve's time over its number of written cells.
  const double cells3 = static_cast<double>(solver::CellFormulas(3).size());
  const double cells4 = static_cast<double>(solver::CellFormulas(4).size());
  const double solves = reporter.Ratio("BM_GeneralSolve/4", "BM_WindowSolve3");
  if (solves > 0)
    std::printf("A cell of a 4 x 4 solve costs %.3f times a cell of the three-equation solve (goal: at most 1.2)\n",
                solves * cells3 / cells4);
  const double window3 = reporter.Ratio("BM_WindowSolve3", "BM_GeneralSolve/3");
  if (window3 > 0) std::printf("Followed by the window's view, a solve of three equations takes %.3f times\n", window3);
  benchmark::Shutdown();
}
