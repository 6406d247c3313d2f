/*
 * Gathers each repetition's time and counters under its case's name while the benchmarks run, then
 * answers lookups with medians. Lookups never add a case, so an unknown name gives nullopt.
 */
#include "bench/ResultsReporter.h"

#include <algorithm>

namespace brivo::bench {
namespace {

// Sorts its own copy, so the stored values keep their order. An even count averages the middle
// two: 1, 2, 4, 9 gives 3.
std::optional<double> Median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

void ResultsReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Aggregates are computed again from the repetitions themselves.
    if (run.run_type != Run::RT_Iteration) continue;
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
    // A failed repetition adds no time, so a case with no other repetitions stays unknown to
    // Seconds.
    if (run.error_occurred) {
      errors_.push_back(name + ": " + run.error_message);
      continue;
    }
    Case& c = cases_[name];
    // The adjusted time is in the run's own unit; 5 ms divided by 1000 is stored as 0.005.
    c.seconds.push_back(run.GetAdjustedRealTime() /
                        benchmark::GetTimeUnitMultiplier(run.time_unit));
    for (const auto& [counter, value] : run.counters) c.counters[counter].push_back(value.value);
  }
  benchmark::ConsoleReporter::ReportRuns(runs);
}

std::optional<double> ResultsReporter::Seconds(const std::string& name) const {
  const auto it = cases_.find(name);
  if (it == cases_.end()) return std::nullopt;
  return Median(it->second.seconds);
}

std::optional<double> ResultsReporter::Counter(const std::string& name,
                                               const std::string& counter) const {
  const auto it = cases_.find(name);
  if (it == cases_.end()) return std::nullopt;
  const auto values = it->second.counters.find(counter);
  if (values == it->second.counters.end()) return std::nullopt;
  return Median(values->second);
}

}  // namespace brivo::bench
