// The emulated PC as start-up leaves it for a chart screen: the three drivers
// registered, graphics detected and left again for text mode 2, the display options of
// one video configuration, the grid built. The host keeps the last graphics frame seen
// when the program waits for a key, so a test can look at the finished chart.
#pragma once

#include <memory>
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

inline void PrintTo(const VideoSetup& video, std::ostream* out) {
    *out << video.name;
}

inline constexpr VideoSetup kVga{"Vga", Adapter::vga, 0, 1.0};
inline constexpr VideoSetup kCga{"Cga", Adapter::cga, 4, 1.0};
inline constexpr VideoSetup kHercules{"Hercules", Adapter::hercules, 0, 1.544};

class ChartHost : public ScriptedHost {
  public:
    explicit ChartHost(Adapter adapter) : ScriptedHost(adapter) {}

    void waitForInput(int timeoutMs) override {
        if (graphicsActive()) {
            frameAtKeyWait = std::make_unique<Framebuffer>(framebuffer());
        }
        ScriptedHost::waitForInput(timeoutMs);
    }

    std::unique_ptr<Framebuffer> frameAtKeyWait;
};

inline void startPc(ChartHost& host, const VideoSetup& video) {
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
    displayOptions.stepDelayMs = 2;
    displayOptions.markerColor = 12;
    circuit.speedOfLight = 11810.4;
    buildChartGrid();
    host.clearEvents();
}

}  // namespace smith::testing
