/*
 * Runs the linked benchmarks and restates their times as multiples of one frame copy. main fills
 * in default options and lets the library run everything through MedianReporter, which prints as
 * usual and files times in nanoseconds by name. The copy is timed after that, and each filed time
 * is divided by it, so the run must be over before the map is read.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/memcpy_ratio.hpp"

namespace {

using corvalen::bench::kFrameBytes;

// Keeps the median (or the only) time of every benchmark while printing as usual.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Five repetitions with aggregates only arrive as summary rows, of which the one named
      // median is kept. A benchmark run once has no summary, so its lone iteration row stands in.
      const bool single = run.repetitions <= 1 && run.run_type == Run::RT_Iteration;
      if (single || run.aggregate_name == "median") {
        // run_name lacks the aggregate's suffix, so the key stays the plain benchmark name. A time
        // of 250 in microseconds is stored as 250,000.
        medians_[run.run_name.str()] = run.GetAdjustedRealTime() * unit_ns(run.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  const std::map<std::string, double>& medians() const { return medians_; }

 private:
  static double unit_ns(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1.0;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kSecond: return 1e9;
    }
    return 1.0;
  }

  std::map<std::string, double> medians_;
};

// Median over five rounds of the time of one memcpy of a frame, in ns.
double memcpy_frame_ns() {
  std::vector<unsigned char> from(kFrameBytes, 0x5a);
  std::vector<unsigned char> to(kFrameBytes);
  constexpr int kCopies = 2000;
  std::vector<double> rounds;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCopies; ++i) {
      std::memcpy(to.data(), from.data(), kFrameBytes);
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    rounds.push_back(elapsed.count() / kCopies);
  }
  std::ranges::sort(rounds);
  return rounds[2];
}

bool has_option(int argc, char** argv, std::string_view prefix) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]).starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  // args keeps bare pointers into these strings, so they must outlive the parsing below.
  std::string repetitions = "--benchmark_repetitions=5";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  if (!has_option(argc, argv, "--benchmark_repetitions")) {
    args.push_back(repetitions.data());
    args.push_back(aggregates.data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double floor_ns = memcpy_frame_ns();
  std::printf("\nmemcpy of 320 x 240 x 4 bytes: %.0f ns\n", floor_ns);
  for (const auto& [name, ns] : reporter.medians()) {
    // A median of 46,000 ns over a copy of 23,000 ns prints as 2.00x.
    std::printf("%-48s %8.2fx memcpy\n", name.c_str(), ns / floor_ns);
  }
  return 0;
}
