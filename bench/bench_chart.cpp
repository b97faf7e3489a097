// The chart screen: drawing it up to the first point, one point of the sweep, and the
// heap traffic of a whole sweep (which must be none).
#include <benchmark/benchmark.h>

#include "calc/circuit.h"
#include "chart/band_page.h"
#include "chart/live_tuning.h"
#include "chart/match_drawings.h"
#include "chart/sweep_plot.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "support/allocation_counter.h"
#include "support/bench_pc.h"

namespace {

using namespace smith;
using bench::allocationsSoFar;
using bench::startVgaPc;

bench::InstantHost instantHost;

// The benchmarks' capacitor sweep, with the target cross drawn at every step as well.
void stageTargetedSweep(std::int16_t sweepSteps) {
    bench::stageCapacitorSweep(sweepSteps);
    displayOptions.showTargetMark = 1;
}

void BM_ChartScreenSetUp(benchmark::State& state) {
    startVgaPc(instantHost);
    stageTargetedSweep(8);
    for (auto _ : state) {
        drawChartScreen();
        benchmark::DoNotOptimize(framebuffer().pixels.data());
    }
}
BENCHMARK(BM_ChartScreenSetUp)->Unit(benchmark::kMicrosecond);

void BM_SweepStep(benchmark::State& state) {
    constexpr std::int16_t kLongSweep = 30000;  // never reaches its end here
    startVgaPc(instantHost);
    stageTargetedSweep(kLongSweep);
    drawChartScreen();
    const long allocationsBefore = allocationsSoFar();
    std::int64_t steps = 0;
    for (auto _ : state) {
        if (sweepPlan.sweepStep >= kLongSweep - 3) {
            sweepPlan.sweepStep = 1;
        }
        plotSweepStep();
        ++steps;
    }
    const long allocations = allocationsSoFar() - allocationsBefore;
    state.counters["allocationsPerStep"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(steps));
    if (allocations != 0) {
        state.SkipWithError("a sweep step allocated from the heap");
    }
}
BENCHMARK(BM_SweepStep)->Unit(benchmark::kMicrosecond);

// Live tuning of the chart on screen, the starred part one step up or down at each
// iteration, up and down in turn so that it never leaves its range; `allocatedMessage` is
// the error should a step allocate from the heap.
void timeTuningSteps(benchmark::State& state, const char* allocatedMessage) {
    beginTuning();
    const long allocationsBefore = allocationsSoFar();
    std::int64_t steps = 0;
    int direction = 1;
    for (auto _ : state) {
        if (!tuneShownSlot(direction)) {
            state.SkipWithError("a tuning step was refused");
            break;
        }
        direction = -direction;
        ++steps;
    }
    const long allocations = allocationsSoFar() - allocationsBefore;
    state.counters["allocationsPerStep"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(steps));
    if (allocations != 0) {
        state.SkipWithError(allocatedMessage);
    }
}

// One live tuning step: the starred capacitor one step up or down, evaluated, plotted
// with its readouts and value row.
void BM_TuningStep(benchmark::State& state) {
    startVgaPc(instantHost);
    stageTargetedSweep(8);
    drawChartScreen();
    timeTuningSteps(state, "a tuning step allocated from the heap");
}
BENCHMARK(BM_TuningStep)->Unit(benchmark::kMicrosecond);

// One live tuning step with the admittance grid, the path through all five parts (two of
// them lines) and the VSWR circle on: each drawing comes off and is drawn again for the
// new point. Without an allocation; under 0.5 ms.
void BM_TuningStepWithDrawings(benchmark::State& state) {
    startVgaPc(instantHost);
    bench::stageFivePartNetwork();
    drawChartScreen();
    plotNetworkPoint();
    showChartDrawings({.admittanceGrid = true, .path = true, .vswrCircle = true});
    showGoalCircle(0.1);
    timeTuningSteps(state, "a tuning step with the drawings allocated from the heap");
    showChartDrawings({});
}
BENCHMARK(BM_TuningStepWithDrawings)->Unit(benchmark::kMicrosecond);

// F5's band page of the five-part network: its VSWR at every column, the edges of three
// bands and the drawing, the key that goes back answered at once. Under 10 ms.
void BM_BandPage(benchmark::State& state) {
    startVgaPc(instantHost);
    bench::stageFivePartNetwork();
    showChartDrawings({});
    showGoalCircle(0.1);
    for (auto _ : state) {
        showBandPage();
        benchmark::DoNotOptimize(framebuffer().pixels.data());
    }
}
BENCHMARK(BM_BandPage)->Unit(benchmark::kMillisecond);

// The whole chart screen of an eight-step example, beep and key included.
void BM_WholeChartScreen(benchmark::State& state) {
    startVgaPc(instantHost);
    long allocations = 0;
    for (auto _ : state) {
        stageTargetedSweep(8);
        const long before = allocationsSoFar();
        runChartScreen();
        allocations += allocationsSoFar() - before;
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations));
    if (allocations != 0) {
        state.SkipWithError("the chart screen allocated from the heap");
    }
}
BENCHMARK(BM_WholeChartScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
