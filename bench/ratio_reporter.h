// A console reporter that also remembers each benchmark's time per iteration, so that a run can
// print how our conversions compare with the standard library's.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // With repetitions the median is kept; a single run is kept as it is.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 && run.repetitions <= 1)
        nanoseconds_[run.run_name.str()] = run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        nanoseconds_[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Time of `ours` over time of `reference`, or 0 when either did not run.
  double Ratio(const std::string& ours, const std::string& reference) const {
    const auto a = nanoseconds_.find(ours);
    const auto b = nanoseconds_.find(reference);
    if (a == nanoseconds_.end() || b == nanoseconds_.end() || b->second == 0) return 0;
    return a->second / b->second;
  }

 private:
  std::map<std::string, double> nanoseconds_;
};
