// The chart screen: drawing it up to the first point, one point of the sweep, and the
// heap traffic of a whole sweep (which must be none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "calc/circuit.h"
#include "chart/chart_grid.h"
#include "chart/sweep_plot.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"

namespace {

std::atomic<long> allocationCount{0};

}  // namespace

// Every allocation of the process is counted, so a sweep can show that it makes none.
void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

using namespace smith;

// A PC that never waits: delays pass at once and every key wait gets a key.
class InstantHost : public Host {
  public:
    Adapter adapter() const override { return Adapter::vga; }
    std::uint64_t nowMs() override { return nowMs_; }
    void delay(std::uint16_t milliseconds) override { nowMs_ += milliseconds; }
    void waitForInput(int /*timeoutMs*/) override { queueKey(' '); }
    void setTone(std::uint16_t /*hz*/) override {}

  private:
    std::uint64_t nowMs_ = 0;
};

InstantHost instantHost;

void startVgaPc() {
    installHost(instantHost);
    resetGraphicsKernel();
    resetConsole();
    clearAllRecords();
    registerDriver(GraphicsDriver::cga);
    registerDriver(GraphicsDriver::egaVga);
    registerDriver(GraphicsDriver::hercules);
    std::int16_t driver = 0;
    std::int16_t mode = 0;
    initGraph(driver, mode, "");
    restoreCrtMode();
    displayOptions.graphMode = 0;
    displayOptions.verticalScale = 1.0;
    displayOptions.stepDelayMs = 2;
    displayOptions.markerColor = 12;
    circuit.speedOfLight = 11810.4;
    buildChartGrid();
}

// A shunt capacitor on a 300-ohm load, stepped in 2 pF steps, with the admittance readout.
void stageCapacitorSweep(std::int16_t sweepSteps) {
    resetCircuit();
    circuit.loadR = 300;
    PartSlot& capacitor = slotAt(1);
    capacitor.slotKind = kKindCapacitor;
    capacitor.slotLink = kLinkShunt;
    capacitor.slotStep = 2;
    sweepPlan.sweepSlot = 1;
    sweepPlan.shownSlot = 1;
    sweepPlan.sweepStep = 1;
    sweepPlan.sweepSteps = sweepSteps;
    displayOptions.showAdmittance = 1;
    displayOptions.showTargetMark = 1;
}

void BM_ChartScreenSetUp(benchmark::State& state) {
    startVgaPc();
    stageCapacitorSweep(8);
    for (auto _ : state) {
        drawChartScreen();
        benchmark::DoNotOptimize(framebuffer().pixels.data());
    }
}
BENCHMARK(BM_ChartScreenSetUp)->Unit(benchmark::kMicrosecond);

void BM_SweepStep(benchmark::State& state) {
    constexpr std::int16_t kLongSweep = 30000;  // never reaches its end here
    startVgaPc();
    stageCapacitorSweep(kLongSweep);
    drawChartScreen();
    const long allocationsBefore = allocationCount.load();
    std::int64_t steps = 0;
    for (auto _ : state) {
        if (sweepPlan.sweepStep >= kLongSweep - 3) {
            sweepPlan.sweepStep = 1;
        }
        plotSweepStep();
        ++steps;
    }
    const long allocations = allocationCount.load() - allocationsBefore;
    state.counters["allocationsPerStep"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(steps));
    if (allocations != 0) {
        state.SkipWithError("a sweep step allocated from the heap");
    }
}
BENCHMARK(BM_SweepStep)->Unit(benchmark::kMicrosecond);

// The whole chart screen of an eight-step example, beep and key included.
void BM_WholeChartScreen(benchmark::State& state) {
    startVgaPc();
    long allocations = 0;
    for (auto _ : state) {
        stageCapacitorSweep(8);
        const long before = allocationCount.load();
        runChartScreen();
        allocations += allocationCount.load() - before;
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations));
    if (allocations != 0) {
        state.SkipWithError("the chart screen allocated from the heap");
    }
}
BENCHMARK(BM_WholeChartScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
