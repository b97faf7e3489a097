// Measured loads: reading an analyser's file of 10,001 points, and the load at a
// frequency between its points, which runs at every sweep step and may not allocate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "support/allocation_counter.h"
#include "touchstone/touchstone.h"

namespace {

using namespace smith;

constexpr int kAnalyserPoints = 10001;
constexpr double kStartMHz = 100;
constexpr double kSpanMHz = 100;

// An antenna-like locus across 100 to 200 MHz, written as an analyser writes it.
std::string analyserFile() {
    std::string text = "! a sweep of 10001 points\n# MHz S RI R 50\n";
    char line[80];
    for (int i = 0; i < kAnalyserPoints; ++i) {
        const double f = kStartMHz + kSpanMHz * i / (kAnalyserPoints - 1);
        const double turn = 6.0 * i / (kAnalyserPoints - 1);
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
    for (auto _ : state) {
        if (!readTouchstone(text, data, problem)) {
            state.SkipWithError(problem.message.c_str());
            break;
        }
        benchmark::DoNotOptimize(data.points.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(readAnalyserFile)->Unit(benchmark::kMillisecond);

void loadBetweenPoints(benchmark::State& state) {
    TouchstoneData data;
    TouchstoneProblem problem;
    if (!readTouchstone(analyserFile(), data, problem)) {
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
