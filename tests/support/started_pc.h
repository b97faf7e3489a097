// The emulated PC as start-up leaves it for the tutorial's screens, on one of the video
// configurations.
#pragma once

#include <cstdint>
#include <ostream>

#include "platform/host.h"
#include "scripted_host.h"
#include "startup_state.h"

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

inline void startPcAfterStartUp(ScriptedHost& host, const VideoSetup& video) {
    startFresh(host);
    detectGraphicsAndReturnToText();
    setStartUpDisplay(video.graphMode, video.verticalScale);
    host.clearEvents();
}

}  // namespace smith::testing
