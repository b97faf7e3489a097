// Measured loads: reading an analyser's file of 10,001 points, from its text and from
// disk (beside a file of three points, where reading the file is all the cost), and the
// load at a frequency between its points, which runs at every sweep step and may not
// allocate.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/allocation_counter.h"
#include "touchstone/touchstone.h"

namespace {

using namespace smith;

constexpr int kAnalyserPoints = 10001;
constexpr double kStartMHz = 100;
constexpr double kSpanMHz = 100;

// An antenna-like locus across 100 to 200 MHz, written as an analyser writes it.
std::string analyserFile(int points = kAnalyserPoints) {
    std::string text = "! a sweep of " + std::to_string(points) + " points\n# MHz S RI R 50\n";
    char line[80];
    for (int i = 0; i < points; ++i) {
        const double f = kStartMHz + kSpanMHz * i / (points - 1);
        const double turn = 6.0 * i / (points - 1);
        std::snprintf(line, sizeof line, "%.6f %.9f %.9f\n", f, 0.8 * std::cos(turn),
                      0.8 * std::sin(turn));
        text += line;
    }
    return text;
}

void readAnalyserFile(benchmark::State& state) {
    const std::string text = analyserFile();
    TouchstoneData data;
    TouchstoneProblem problem;
    std::vector<TouchstoneProblem> warnings;
    for (auto _ : state) {
        if (!readTouchstone(text, data, problem, warnings)) {
            state.SkipWithError(problem.message.c_str());
            break;
        }
        benchmark::DoNotOptimize(data.points.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(readAnalyserFile)->Unit(benchmark::kMillisecond);

// The same read from a file on disk, of as many points as the argument says.
void readFileOnDisk(benchmark::State& state) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("bench-touchstone-" + std::to_string(getpid()) + ".s1p");
    std::ofstream(path, std::ios::binary) << analyserFile(static_cast<int>(state.range(0)));
    TouchstoneData data;
    TouchstoneProblem problem;
    std::vector<TouchstoneProblem> warnings;
    for (auto _ : state) {
        if (!readTouchstoneFile(path, data, problem, warnings)) {
            state.SkipWithError(problem.message.c_str());
            break;
        }
        benchmark::DoNotOptimize(data.points.data());
    }
    std::filesystem::remove(path);
}
BENCHMARK(readFileOnDisk)->Arg(3)->Arg(kAnalyserPoints)->Unit(benchmark::kMicrosecond);

void loadBetweenPoints(benchmark::State& state) {
    TouchstoneData data;
    TouchstoneProblem problem;
    std::vector<TouchstoneProblem> warnings;
    if (!readTouchstone(analyserFile(), data, problem, warnings)) {
        state.SkipWithError(problem.message.c_str());
        return;
    }
    double f = kStartMHz;
    Impedance load;
    const long before = bench::allocationsSoFar();
    for (auto _ : state) {
        measuredImpedanceAt(data, f, load);
        benchmark::DoNotOptimize(load);
        f += 0.37;
        if (f > kStartMHz + kSpanMHz) {
            f -= kSpanMHz;
        }
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(bench::allocationsSoFar() - before),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(loadBetweenPoints);

}  // namespace
