// The emulated PC as start-up leaves it for the tutorial's screens, on one of the video
// configurations.
#pragma once

#include <cstdint>
#include <ostream>

#include "chart/chart_grid.h"
#include "platform/host.h"
#include "scripted_host.h"
#include "startup_state.h"

namespace smith::testing {

// A video configuration by its letter in vq.cfg, which start-up turns into the records,
// and what a test expects of it: the card, the graph mode and the vertical scale.
struct VideoSetup {
    const char* name;
    char letter;
    Adapter adapter;
    std::int16_t graphMode;
    double verticalScale;
};

inline void PrintTo(const VideoSetup& video, std::ostream* out) {
    *out << video.name;
}

inline constexpr VideoSetup kVga{"Vga", 'V', Adapter::vga, 0, 1.0};
inline constexpr VideoSetup kCga{"Cga", 'C', Adapter::cga, 4, 1.0};
inline constexpr VideoSetup kHercules{"Hercules", 'H', Adapter::hercules, 0, 1.544};

inline void startPcAfterStartUp(ScriptedHost& host, const VideoSetup& video) {
    startFresh(host);
    detectGraphicsAndReturnToText();
    setStartUpRecords(video.letter);
    buildChartGrid();
    host.clearEvents();
}

}  // namespace smith::testing
