#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brivo::bench {

// The console output of Google Benchmark, keeping every case's results for
// the tables printed after it. A case is named by its function and
// arguments, e.g. "BM_BrushMove/w:400/h:300/zoom:1".
class ResultsReporter : public benchmark::ConsoleReporter {
 public:
  using benchmark::ConsoleReporter::ConsoleReporter;

  void ReportRuns(const std::vector<Run>& runs) override;

  // Median over the repetitions of a case's time per iteration, in seconds:
  // wall-clock time, or the time the case took by hand. None when the case
  // did not run.
  std::optional<double> Seconds(const std::string& name) const;
  // Median of one of a case's counters.
  std::optional<double> Counter(const std::string& name, const std::string& counter) const;
  // Cases that stopped with an error, with their messages.
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  struct Case {
    std::vector<double> seconds;
    std::map<std::string, std::vector<double>> counters;
  };
  std::map<std::string, Case> cases_;
  std::vector<std::string> errors_;
};

}  // namespace brivo::bench
