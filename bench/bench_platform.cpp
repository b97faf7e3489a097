// The kernel and console calls the tutorial makes most: a mode set, grid dots, lines,
// a line of text, a bar, and a console line that scrolls the screen.
#include <benchmark/benchmark.h>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "support/bench_pc.h"

namespace {

using namespace smith;

// It does not trace, as in an interactive run.
bench::InstantHost quietHost;

void enterVgaMode0() {
    installHost(quietHost);
    resetGraphicsKernel();
    resetConsole();
    registerDriver(GraphicsDriver::egaVga);
    std::int16_t driver = 0;
    std::int16_t mode = 0;
    initGraph(driver, mode, "");
    setGraphMode(0);
}

void setGraphModeClearsTheScreen(benchmark::State& state) {
    enterVgaMode0();
    for (auto _ : state) {
        setGraphMode(0);
        benchmark::DoNotOptimize(framebuffer().pixels.data());
    }
}
BENCHMARK(setGraphModeClearsTheScreen);

// As many dots as the chart grid has.
void putPixelChartGrid(benchmark::State& state) {
    constexpr int kGridDots = 1065;
    enterVgaMode0();
    for (auto _ : state) {
        for (int i = 0; i < kGridDots; ++i) {
            putPixel(static_cast<std::int16_t>(232 + i % 400), static_cast<std::int16_t>(i % 200),
                     15);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(putPixelChartGrid);

void diagonalLineAcrossTheScreen(benchmark::State& state) {
    enterVgaMode0();
    for (auto _ : state) {
        line(0, 0, 639, 199);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(diagonalLineAcrossTheScreen);

void outTextEightyCharacters(benchmark::State& state) {
    enterVgaMode0();
    constexpr std::string_view kText =
        "Z = 50.0000 + j 25.0000 ohms  Y = 16.0000 - j 8.0000 mS  VSWR 2.6180  RL -6.9897";
    for (auto _ : state) {
        moveTo(0, 100);
        outText(kText);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(outTextEightyCharacters);

void locusMarkerBar(benchmark::State& state) {
    enterVgaMode0();
    for (auto _ : state) {
        setFillStyle(kSolidFill, 12);
        bar(430, 99, 434, 101);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(locusMarkerBar);

void writeLineScrolling(benchmark::State& state) {
    enterVgaMode0();
    restoreCrtMode();
    for (auto _ : state) {
        writeLine("  The chart is used for analysis and design of simple matching networks.");
        benchmark::DoNotOptimize(consoleState().cells.data());
    }
}
BENCHMARK(writeLineScrolling);

}  // namespace
