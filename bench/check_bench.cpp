// Marking a student's table in-process. Goals: one table read and marked in well under a
// millisecond, so that a class of thirty marks at once; and reading time linear in the input:
// a line of a megabyte of ";" (which the reader once rescanned from its start for every cell,
// quadratic in its length: 85 s) costs below a tenth of a second, in proportion to its cells;
// and a whole file under its "Вариант" line, its system drawn from the code, under half a second
// at the largest task and costliest settings of every size (a code of nine equations once named
// task 10 000 and took 33 s).
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "numtext/faults.h"
#include "report/report.h"
#include "solver/system_run.h"
#include "teach/marking.h"
#include "teach/student_table.h"
#include "teach/table_check.h"
#include "teach/variant.h"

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
      fields.push_back(j == n + 1    ? std::to_string(i)
                       : i == j      ? std::to_string(n * (n + 1))
                       : (i + j) % 2 ? "-1"
                                     : "1");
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

// The system of a variant code's task, drawn from its seed: the cost that a file's "Вариант" line
// brings to its marking, by the number of equations (range(0)), for the settings whose draws cost
// most (decimals 4, range 1000; and range 1 with 0 decimals, where most draws meet a zero pivot)
// at the largest task a code of that size may name. Goal: under 0,5 s each, so that no file takes
// longer to mark than that.
void BM_VariantSystemAtLastTask(benchmark::State& state) {
  numtext::ResetFloatingPoint();
  teach::Variant variant;
  variant.seed = 79;
  variant.equations = static_cast<int>(state.range(0));
  variant.decimals = static_cast<int>(state.range(1));
  variant.range = static_cast<int>(state.range(2));
  variant.task = teach::MaxTask(variant.equations);
  for (auto _ : state) {
    std::string error;
    const auto system = teach::VariantSystem(variant, numtext::kComma, error);
    if (!system) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(system);
  }
  state.counters["task"] = variant.task;
}
BENCHMARK(BM_VariantSystemAtLastTask)
    ->ArgsProduct({benchmark::CreateDenseRange(2, 9, 1), {4}, {1000}})
    ->ArgsProduct({benchmark::CreateDenseRange(2, 9, 1), {0}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A whole file marked as `check` marks it: the program's own table of the largest task of n
// equations (range(0)) at the costliest settings, under its "Вариант" line, read, its system
// drawn from the code and marked. Goal: under 0,5 s for every n.
void BM_CheckTableAtLastTask(benchmark::State& state) {
  numtext::ResetFloatingPoint();
  teach::Variant variant{79, 1, 4, 1000, static_cast<int>(state.range(0))};
  variant.task = teach::MaxTask(variant.equations);
  std::string error;
  const auto system = teach::VariantSystem(variant, numtext::kComma, error);
  if (!system) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::vector<std::string> fields = system->FieldList();
  std::string csv = "Вариант " + teach::VariantCode(variant) + "\n";
  report::AppendCsvReport(solver::RunSystem(std::span<const std::string>(fields), numtext::kComma), csv);
  for (auto _ : state) {
    teach::VariantSystems variants;
    const teach::TableCheck check = teach::CheckTable(csv, {}, "", numtext::kComma, variants);
    if (!check.marking || !check.marking->AllCorrect())
      state.SkipWithError("the program's own table is not all correct");
    benchmark::DoNotOptimize(check);
  }
}
BENCHMARK(BM_CheckTableAtLastTask)->DenseRange(2, 9)->Unit(benchmark::kMillisecond)->Iterations(2);

// A file whose "Вариант" line names the largest task of nine equations at the costliest settings,
// above a table of three: refused at once, before any system is drawn (it once drew 10 000 systems
// of nine equations, 33 s, for each such file).
void BM_CheckTableWithOtherSizedVariant(benchmark::State& state) {
  numtext::ResetFloatingPoint();
  const std::string csv = "Вариант 79-" + std::to_string(teach::MaxTask(9)) + "-n9-d4-r1000\n" + ExampleCsv();
  for (auto _ : state) {
    teach::VariantSystems variants;
    const teach::TableCheck check = teach::CheckTable(csv, {}, "", numtext::kComma, variants);
    if (check.marking) state.SkipWithError("a table of three equations marked against a code of nine");
    benchmark::DoNotOptimize(check);
  }
}
BENCHMARK(BM_CheckTableWithOtherSizedVariant)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
