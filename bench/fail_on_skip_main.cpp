// The main of every benchmark program: Google Benchmark's own, except that a benchmark that
// skipped with an error fails the program, so a broken set-up never passes as a fast run.

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The console output as usual, remembering whether any run reported an error.
class ErrorNotingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      errors_ = errors_ || run.error_occurred;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  bool Errors() const { return errors_; }

 private:
  bool errors_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  ErrorNotingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.Errors() ? 1 : 0;
}
