// The window under a real X display (run it with DISPLAY set, for example under Xvfb):
// from a tuning key to the frame that shows it. Each round pushes a Right or Left key
// into SDL's queue, lets the window host take it, tunes the starred capacitor and lets
// the host present the new frame, as the workbench's chart does for a key. Skipped
// without a display or a window host.
#include <benchmark/benchmark.h>

#ifdef SMITH_WITH_SDL
#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "calc/circuit.h"
#include "chart/live_tuning.h"
#include "chart/match_drawings.h"
#include "chart/sweep_plot.h"
#include "hosts/host_factories.h"
#include "platform/console.h"
#include "platform/host.h"
#include "prompts/prompts.h"
#include "support/bench_pc.h"

namespace {

using namespace smith;

void pushKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

// The same, with the admittance grid, the path and the VSWR circle drawn at every step.
void windowTuningKeyToFrame(benchmark::State& state, bool drawings) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: run it under Xvfb");
        return;
    }
    std::unique_ptr<Host> window;
    try {
        window = makeWindowHost(HostOptions{.adapter = Adapter::vga, .mute = true});
    } catch (const HostUnavailable& error) {
        state.SkipWithError(error.what());
        return;
    }
    bench::startVgaPc(*window);
    bench::stageCapacitorSweep(8);
    if (drawings) {
        bench::stageFivePartNetwork();
    }
    drawChartScreen();
    plotNetworkPoint();
    showChartDrawings({.admittanceGrid = drawings, .path = drawings, .vswrCircle = drawings});
    beginTuning();
    constexpr Uint32 kPastADisplayFrameMs = 20;  // the host presents once a refresh at most
    int direction = 1;
    for (auto _ : state) {
        pushKey(direction > 0 ? SDLK_RIGHT : SDLK_LEFT);
        if (waitForKey() == kKeyExtended) {
            readKey();
        }
        tuneShownSlot(direction);
        window->waitForInput(0);  // shows the frame, as the key wait that follows does
        direction = -direction;
        state.PauseTiming();
        SDL_Delay(kPastADisplayFrameMs);
        state.ResumeTiming();
    }
}
void BM_WindowTuningKeyToFrame(benchmark::State& state) {
    windowTuningKeyToFrame(state, false);
}
BENCHMARK(BM_WindowTuningKeyToFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WindowTuningKeyToFrameWithDrawings(benchmark::State& state) {
    windowTuningKeyToFrame(state, true);
    showChartDrawings({});
}
BENCHMARK(BM_WindowTuningKeyToFrameWithDrawings)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
#endif
