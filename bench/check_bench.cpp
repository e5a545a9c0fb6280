// Marking a student's table in-process. Goals: one table read and marked in well under a
// millisecond, so that a class of thirty marks at once; and reading time linear in the input:
// a line of a megabyte of ";" (which the reader once rescanned from its start for every cell,
// quadratic in its length: 85 s) costs below a tenth of a second, in proportion to its cells.
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "numtext/faults.h"
#include "report/report.h"
#include "solver/system_run.h"
#include "teach/marking.h"
#include "teach/student_table.h"

namespace {

std::string ExampleCsv() {
  std::string csv;
  report::AppendCsvReport(solver::RunSystem(entry::kExampleSystem, numtext::kComma), csv);
  return csv;
}

void BM_ReadAndMarkTable(benchmark::State& state) {
  numtext::ResetFloatingPoint();
  const std::string csv = ExampleCsv();
  for (auto _ : state) {
    teach::ReadError error;
    const auto table = teach::ReadStudentTable(csv, error);
    const auto marking = teach::MarkTable(*table, {}, numtext::kComma, error);
    benchmark::DoNotOptimize(marking);
  }
}
BENCHMARK(BM_ReadAndMarkTable)->Unit(benchmark::kMicrosecond);

// The program's own table of n equations: n·(n + 1) for each diagonal element, 1 and −1 elsewhere
// in turn, the free terms 1 … n.
std::string SizedCsv(int n) {
  std::vector<std::string> fields;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n + 1; ++j)
      fields.push_back(j == n + 1 ? std::to_string(i) : i == j ? std::to_string(n * (n + 1)) : (i + j) % 2 ? "-1" : "1");
  std::string csv;
  report::AppendCsvReport(solver::RunSystem(std::span<const std::string>(fields), numtext::kComma), csv);
  return csv;
}

// Marking grows with the cells and their operands: about n³ for n equations.
void BM_ReadAndMarkTableOfSize(benchmark::State& state) {
  numtext::ResetFloatingPoint();
  const std::string csv = SizedCsv(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    teach::ReadError error;
    const auto table = teach::ReadStudentTable(csv, error);
    const auto marking = teach::MarkTable(*table, {}, numtext::kComma, error);
    if (!marking || !marking->AllCorrect()) state.SkipWithError("the program's own table is not all correct");
    benchmark::DoNotOptimize(marking);
  }
}
BENCHMARK(BM_ReadAndMarkTableOfSize)->DenseRange(2, 9)->Unit(benchmark::kMicrosecond);

// One line of `state.range(0)` bytes of ";": refused, after one pass over it.
void BM_ReadLongLine(benchmark::State& state) {
  const std::string line(static_cast<std::size_t>(state.range(0)), ';');
  for (auto _ : state) {
    teach::ReadError error;
    benchmark::DoNotOptimize(teach::ReadStudentTable(line, error));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadLongLine)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
