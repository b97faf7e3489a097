// The emulated PC as start-up leaves it for the tutorial's screens: the three drivers
// registered, graphics detected and left again for text mode 2, the display options of
// one video configuration, the speed of light set and the chart grid built.
#pragma once

#include <cstdint>
#include <ostream>

#include "calc/circuit.h"
#include "chart/chart_grid.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "scripted_host.h"

namespace smith::testing {

struct VideoSetup {
    const char* name;
    Adapter adapter;
    std::int16_t graphMode;
    double verticalScale;
};

inline void PrintTo(const VideoSetup& video, std::ostream* out) { *out << video.name; }

inline constexpr VideoSetup kVga{"Vga", Adapter::vga, 0, 1.0};
inline constexpr VideoSetup kCga{"Cga", Adapter::cga, 4, 1.0};
inline constexpr VideoSetup kHercules{"Hercules", Adapter::hercules, 0, 1.544};

inline constexpr double kStartupSpeedOfLight = 11810.4;  // inches per microsecond
inline constexpr std::int16_t kStartupStepDelayMs = 2;
inline constexpr std::int16_t kStartupMarkerColor = 12;

inline void startPcAfterStartUp(ScriptedHost& host, const VideoSetup& video) {
    startFresh(host);
    registerDriver(GraphicsDriver::cga);
    registerDriver(GraphicsDriver::egaVga);
    registerDriver(GraphicsDriver::hercules);
    std::int16_t driver = 0;
    std::int16_t mode = 0;
    initGraph(driver, mode, "");
    restoreCrtMode();
    setTextMode(2);

    displayOptions.graphMode = video.graphMode;
    displayOptions.verticalScale = video.verticalScale;
    displayOptions.stepDelayMs = kStartupStepDelayMs;
    displayOptions.markerColor = kStartupMarkerColor;
    circuit.speedOfLight = kStartupSpeedOfLight;
    buildChartGrid();
    host.clearEvents();
}

}  // namespace smith::testing
