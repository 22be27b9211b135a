#pragma once

// A screen's frame times as shares of the 50 ms a frame may take (20 Hz):
// mean and 99th percentile over the run, and both in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace benchui {

constexpr double kFrameBudgetSeconds = 0.05;

inline void ReportFrameBudget(benchmark::State& state, std::vector<double>& seconds) {
  if (seconds.empty()) return;
  std::sort(seconds.begin(), seconds.end());
  const double mean = std::accumulate(seconds.begin(), seconds.end(), 0.0) / static_cast<double>(seconds.size());
  const double p99 = seconds[std::min(seconds.size() - 1, static_cast<size_t>(std::ceil(0.99 * seconds.size())) - 1)];
  state.counters["mean_of_budget"] = mean / kFrameBudgetSeconds;
  state.counters["p99_of_budget"] = p99 / kFrameBudgetSeconds;
  state.counters["mean_ms"] = mean * 1000;
  state.counters["p99_ms"] = p99 * 1000;
}

}  // namespace benchui
