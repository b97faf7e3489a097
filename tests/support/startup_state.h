// The platform and the records as start-up leaves them before the menu, for tests and
// benchmarks that begin there. Header-only and free of the test framework, so the
// benchmarks use it too.
#pragma once

#include <cstdint>

#include "calc/startup_values.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "prompts/video_choices.h"

namespace smith::testing {

// The three drivers registered, the adapter detected, graphics entered and left again,
// the console in text mode 2. Returns what the kernel reported for the detection.
inline std::int16_t detectGraphicsAndReturnToText() {
    for (GraphicsDriver driver : kBuiltInDrivers) {
        registerDriver(driver);
    }
    std::int16_t driver = 0;
    std::int16_t mode = 0;
    initGraph(driver, mode, "");
    const std::int16_t detection = graphResult();
    restoreCrtMode();
    setTextMode(2);
    return detection;
}

// The records as start-up fills them on the configuration that `letter` of vq.cfg names.
inline const VideoChoice& setStartUpRecords(char letter) {
    const VideoChoice& choice = *videoChoiceFor(letter);
    setStartupValues();
    useVideoChoice(choice);
    return choice;
}

}  // namespace smith::testing
