// The command-line tool's batch mode in-process: 100,000 random systems, one per line, read from
// a stream and written as JSON Lines (and, for comparison, as text) to a sink that only counts
// bytes. Goal: 100,000 systems a second or more in json, as the tool runs by default (on every
// processor); the one-thread figure shows what a single core gives.
#include <random>
#include <sstream>
#include <streambuf>
#include <string>

#include <benchmark/benchmark.h>

#include "cli/batch.h"
#include "numtext/faults.h"

namespace {

constexpr int kSystems = 100'000;

// Twelve coefficients per line in hundredths from -9,99 to 9,99 without 0, as a student would
// type them; a few of the systems so made stop at a zero pivot, as they would in the window.
std::string RandomBatch() {
  std::mt19937_64 random(20240615);
  std::uniform_int_distribution<int> hundredths(1, 999);
  std::bernoulli_distribution negative(0.5);
  std::string batch;
  for (int s = 0; s < kSystems; ++s) {
    for (int k = 0; k < 12; ++k) {
      const int h = hundredths(random);
      if (k > 0) batch += ';';
      if (negative(random)) batch += '-';
      batch += std::to_string(h / 100);
      batch += ',';
      batch += static_cast<char>('0' + h / 10 % 10);
      batch += static_cast<char>('0' + h % 10);
    }
    batch += '\n';
  }
  return batch;
}

// Swallows the output and counts it.
class CountingSink : public std::streambuf {
 public:
  std::size_t bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += static_cast<std::size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    ++bytes;
    return traits_type::not_eof(c);
  }
};

void BM_CliBatch(benchmark::State& state, report::Format format, unsigned threads) {
  numtext::ResetFloatingPoint();
  const std::string batch = RandomBatch();
  const cli::RunOptions options{format, numtext::kComma, threads};
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::istringstream in(batch);
    CountingSink outSink, errSink;
    std::ostream out(&outSink), err(&errSink);
    benchmark::DoNotOptimize(cli::RunBatch(in, options, out, err));
    bytes += outSink.bytes;
  }
  state.SetItemsProcessed(state.iterations() * kSystems);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["systems_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSystems, benchmark::Counter::kIsRate);
}
// threads 0: every processor, as the tool runs.
BENCHMARK_CAPTURE(BM_CliBatch, json, report::Format::kJson, 0u)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CliBatch, json_one_thread, report::Format::kJson, 1u)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_CliBatch, text, report::Format::kText, 0u)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
