// Parse and fixed text beside std::from_chars and std::to_chars on the same values.
// Goal: each within 2x of its standard-library counterpart.
#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "numtext/number_text.h"
#include "numtext/parse.h"
#include "ratio_reporter.h"

namespace {

// Values as the table holds them: up to six significant digits, four decimals, 10^-4 to 10^6.
struct Values {
  std::vector<double> doubles;
  std::vector<std::string> commaTexts;  // our fixed texts
  std::vector<std::string> pointTexts;  // the same texts with a decimal point
};

const Values& TheValues() {
  static const Values values = [] {
    Values v;
    std::mt19937_64 random(2026);
    std::uniform_int_distribution<int> digits(1, 999'999);
    std::uniform_int_distribution<int> scale(-4, 0);
    for (int i = 0; i < 4096; ++i) {
      double d = digits(random);
      for (int s = scale(random); s < 0; ++s) d /= 10;
      if (i % 2 == 1) d = -d;
      v.doubles.push_back(d);
      std::string text = numtext::FixedText(d, numtext::kComma);
      v.commaTexts.push_back(text);
      for (char& c : text)
        if (c == ',') c = '.';
      v.pointTexts.push_back(text);
    }
    return v;
  }();
  return values;
}

void BM_Parse(benchmark::State& state) {
  const auto& texts = TheValues().commaTexts;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(numtext::ParseToDouble(texts[i], numtext::kComma));
    i = (i + 1) % texts.size();
  }
}
BENCHMARK(BM_Parse);

void BM_FromChars(benchmark::State& state) {
  const auto& texts = TheValues().pointTexts;
  std::size_t i = 0;
  for (auto _ : state) {
    double value = 0;
    std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), value);
    benchmark::DoNotOptimize(value);
    i = (i + 1) % texts.size();
  }
}
BENCHMARK(BM_FromChars);

void BM_FixedText(benchmark::State& state) {
  const auto& doubles = TheValues().doubles;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(numtext::FixedText(doubles[i], numtext::kComma));
    i = (i + 1) % doubles.size();
  }
}
BENCHMARK(BM_FixedText);

// Into a std::string as well, so that both sides pay for the result they hand back.
void BM_ToCharsFixed4(benchmark::State& state) {
  const auto& doubles = TheValues().doubles;
  std::size_t i = 0;
  for (auto _ : state) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, doubles[i], std::chars_format::fixed, 4);
    benchmark::DoNotOptimize(std::string(buffer, result.ptr));
    i = (i + 1) % doubles.size();
  }
}
BENCHMARK(BM_ToCharsFixed4);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nparse / from_chars:                %.2f (goal <= 2)\n", reporter.Ratio("BM_Parse", "BM_FromChars"));
  std::printf("fixed text / to_chars(fixed, 4):   %.2f (goal <= 2)\n",
              reporter.Ratio("BM_FixedText", "BM_ToCharsFixed4"));
  return 0;
}
