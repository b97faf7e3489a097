// The platform and the records as start-up leaves them before the menu, for tests and
// benchmarks that begin there. Header-only and free of the test framework, so the
// benchmarks use it too.
#pragma once

#include <cstdint>

#include "calc/circuit.h"
#include "chart/chart_grid.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace smith::testing {

inline constexpr double kStartupSpeedOfLight = 11810.4;  // inches per microsecond
inline constexpr std::int16_t kStartupStepDelayMs = 2;
inline constexpr std::int16_t kStartupMarkerColor = 12;

// The three drivers registered, the adapter detected, graphics entered and left again,
// the console in text mode 2. Returns what the kernel reported for the detection.
inline std::int16_t detectGraphicsAndReturnToText() {
    registerDriver(GraphicsDriver::cga);
    registerDriver(GraphicsDriver::egaVga);
    registerDriver(GraphicsDriver::hercules);
    std::int16_t driver = 0;
    std::int16_t mode = 0;
    initGraph(driver, mode, "");
    const std::int16_t detection = graphResult();
    restoreCrtMode();
    setTextMode(2);
    return detection;
}

// The display options of one video configuration, the speed of light, the chart grid.
inline void setStartUpDisplay(std::int16_t graphMode, double verticalScale) {
    displayOptions.graphMode = graphMode;
    displayOptions.verticalScale = verticalScale;
    displayOptions.stepDelayMs = kStartupStepDelayMs;
    displayOptions.markerColor = kStartupMarkerColor;
    circuit.speedOfLight = kStartupSpeedOfLight;
    buildChartGrid();
}

}  // namespace smith::testing
