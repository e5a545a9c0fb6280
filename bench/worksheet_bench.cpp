// Worksheets: how fast systems that keep every promise are drawn, and how fast the pages of a
// worksheet are made, per task, so that the time of a long --count can be told in advance.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "report/worksheet_report.h"
#include "teach/generate.h"
#include "teach/hand_rule.h"

#ifdef TRIVEKTA_HAVE_PDF
#include "cli/pdf_worksheet.h"
#endif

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

// 32 kept systems of n equations at the defaults, drawn before the timing starts.
std::vector<teach::GeneratedSystem> KeptSystems(int n) {
  teach::GenerateOptions options;
  options.equations = n;
  options.count = 32;
  std::string error;
  return teach::GenerateSystems(options, error);
}

// Two of the exact checks of a kept system of n equations (range(0)), per system: the exact
// solution (field values included) and the hand table.
void BM_ExactSolution(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<teach::GeneratedSystem> systems = KeptSystems(n);
  for (auto _ : state)
    for (const teach::GeneratedSystem& system : systems)
      benchmark::DoNotOptimize(solver::SolveExactly(solver::ExactFieldValues(system.fields, system.separator), n));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(systems.size()));
}
BENCHMARK(BM_ExactSolution)->Arg(2)->Arg(4)->Arg(6)->Arg(9);

void BM_HandTable(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<teach::GeneratedSystem> systems = KeptSystems(n);
  for (auto _ : state)
    for (const teach::GeneratedSystem& system : systems)
      benchmark::DoNotOptimize(teach::WorkByHand(system.fields, n, system.separator));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(systems.size()));
}
BENCHMARK(BM_HandTable)->Arg(2)->Arg(4)->Arg(6)->Arg(9);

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

#ifdef TRIVEKTA_HAVE_PDF
// A whole PDF worksheet (tasks and key) of 12 tasks of n equations (range(0)), with blank tables
// (range(1) = 1) or without, written to /dev/null as the tool writes it; per task, the time a
// long `generate --format pdf` takes.
void BM_PdfWorksheet(benchmark::State& state) {
  teach::WorksheetOptions options;
  options.generate.count = 12;
  options.generate.equations = static_cast<int>(state.range(0));
  options.blankTables = state.range(1) != 0;
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  for (auto _ : state) {
    std::string error;
    teach::WorksheetPages pages(options);
    teach::Page page;
    const cli::PdfPageSource nextPage = [&](cli::PdfPage& pdfPage) {
      if (!pages.Next(page, error)) return false;
      pdfPage.html = report::PdfPageHtml(page, options);
      pdfPage.landscape = report::LandscapePage(page, options);
      return true;
    };
    const std::string failure = cli::WritePdfWorksheet(nextPage, fd);
    if (!failure.empty() || !error.empty()) state.SkipWithError((failure + error).c_str());
  }
  ::close(fd);
  state.SetItemsProcessed(state.iterations() * options.generate.count);
}
BENCHMARK(BM_PdfWorksheet)
    ->ArgsProduct({{2, 3, 6, 9}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(2);
#endif

}  // namespace

BENCHMARK_MAIN();
