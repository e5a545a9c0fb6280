// Worksheets: how fast systems that keep every promise are drawn, and how fast the pages of a
// worksheet are made, per task, so that the time of a long --count can be told in advance.
#include <benchmark/benchmark.h>

#include "report/worksheet_report.h"
#include "teach/generate.h"

namespace {

// Drawing and checking systems at the given range (decimals 2): the rejected draws included.
void BM_DrawSystems(benchmark::State& state) {
  teach::GenerateOptions options;
  options.range = static_cast<int>(state.range(0));
  teach::SystemSource source(options);
  teach::GeneratedSystem system;
  std::string error;
  for (auto _ : state) {
    if (!source.Next(system, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(system.fields);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawSystems)->Arg(1)->Arg(10)->Arg(1000);

// The same for systems of n equations at the defaults (range 1 with 0 decimals as the second
// argument, 1), the rejected draws included: what a task of `generate --size n` costs.
void BM_DrawSizedSystems(benchmark::State& state) {
  teach::GenerateOptions options;
  options.equations = static_cast<int>(state.range(0));
  if (state.range(1) != 0) {
    options.range = 1;
    options.decimals = 0;
  }
  teach::SystemSource source(options);
  teach::GeneratedSystem system;
  std::string error;
  for (auto _ : state) {
    if (!source.Next(system, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(system.fields);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["draws_per_system"] = static_cast<double>(source.Draws()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawSizedSystems)->ArgsProduct({{2, 4, 6, 9}, {0, 1}});

// A whole HTML worksheet (tasks and key) of 100 tasks, a page at a time as the tool writes it.
void BM_WorksheetPages(benchmark::State& state) {
  teach::WorksheetOptions options;
  options.generate.count = 100;
  options.blankTables = state.range(0) != 0;
  for (auto _ : state) {
    std::string html, error;
    teach::WorksheetPages pages(options);
    teach::Page page;
    std::size_t bytes = 0;
    for (bool first = true; pages.Next(page, error); first = false) {
      report::AppendWorksheetPage(page, first, report::WorksheetFormat::kHtml, options, html);
      bytes += html.size();
      html.clear();  // written out, as the tool does
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * options.generate.count);
}
BENCHMARK(BM_WorksheetPages)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
