// The terminal host's costs: showing a text page that has not changed (what every poll
// of a key wait pays), a chart step in braille, and a chart as a sixel image.
#include <benchmark/benchmark.h>

#include <string>

#include "calc/circuit.h"
#include "chart/sweep_plot.h"
#include "hosts/terminal/sixel_image.h"
#include "hosts/terminal/terminal_screen.h"
#include "platform/console.h"
#include "platform/frame.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "support/bench_pc.h"

namespace {

using namespace smith;
using terminal::TerminalScreen;

constexpr terminal::TerminalSize kTerminal80x25{80, 25, 0, 0};

// A PC that never waits and hands its trace to a terminal screen, as the host does.
class ScreenHost : public bench::InstantHost, public TraceListener {
  public:
    TraceListener* traceListener() override { return this; }
    void traceEvent(const TraceEvent& event) override { screen.follow(event); }

    TerminalScreen screen;
};

ScreenHost screenHost;

void startVgaPc() {
    bench::startVgaPc(screenHost);
    screenHost.screen.setSize(kTerminal80x25);
}

// The benchmarks' capacitor sweep, stepped for ever, its chart on the screen.
void showCapacitorChart() {
    constexpr std::int16_t kLongSweep = 30000;
    bench::stageCapacitorSweep(kLongSweep);
    drawChartScreen();
}

void BM_UnchangedTextPage(benchmark::State& state) {
    startVgaPc();
    setTextColor(14);
    for (int line = 0; line < kConsoleRows - 1; ++line) {
        writeLine("  A line of a text page, about as long as the pages of the tutorial.");
    }
    std::string out;
    screenHost.screen.show(0, true, out);
    for (auto _ : state) {
        out.clear();
        screenHost.screen.show(0, true, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_UnchangedTextPage)->Unit(benchmark::kMicrosecond);

void BM_BrailleChartStep(benchmark::State& state) {
    startVgaPc();
    showCapacitorChart();
    std::string out;
    screenHost.screen.show(0, true, out);
    std::size_t bytes = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        if (sweepPlan.sweepStep > 29000) {
            sweepPlan.sweepStep = 1;
        }
        plotSweepStep();
        out.clear();
        screenHost.screen.show(0, true, out);
        bytes += out.size();
        ++steps;
    }
    state.counters["bytesPerStep"] = static_cast<double>(bytes) / static_cast<double>(steps);
}
BENCHMARK(BM_BrailleChartStep)->Unit(benchmark::kMicrosecond);

void BM_SixelChartImage(benchmark::State& state) {
    if (!terminal::kSixelBuiltIn) {
        state.SkipWithError("built without libsixel");
        return;
    }
    startVgaPc();
    showCapacitorChart();
    plotSweepStep();
    terminal::ScreenPalette palette{};
    for (std::uint8_t index = 0; index < palette.size(); ++index) {
        palette[index] = paletteColor(index);
    }
    terminal::SixelEncoder encoder;
    std::string image;
    for (auto _ : state) {
        image.clear();
        encoder.encode(framebuffer(), palette, 800, 480, image);
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["bytes"] = static_cast<double>(image.size());
}
BENCHMARK(BM_SixelChartImage)->Unit(benchmark::kMillisecond);

}  // namespace
