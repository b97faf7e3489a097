/*
 * Writes fixed start values into the shared displayOptions and circuit records; a video choice
 * then replaces the graph mode and sets the vertical scale, which the start values leave alone.
 */
#include "calc/startup_values.h"

#include <cstdint>

#include "calc/circuit.h"

namespace smith {

namespace {
constexpr std::int16_t kStartupGraphMode = 4;  // until vq.cfg says otherwise
constexpr std::uint16_t kStartupStepDelayMs = 2;
constexpr std::int16_t kLocusMarkerColor = 12;  // light red
}  // namespace

void setStartupDisplayOptions() {
    displayOptions.graphMode = kStartupGraphMode;
    displayOptions.stepDelayMs = kStartupStepDelayMs;
    displayOptions.markerColor = kLocusMarkerColor;
}

void setStartupSpeedOfLight() {
    circuit.speedOfLight = kSpeedOfLightInchesPerUs;
}

// Must follow setStartupDisplayOptions, which would otherwise put graph mode 4 back.
void useVideoChoice(const VideoChoice& choice) {
    displayOptions.graphMode = choice.graphMode;
    displayOptions.verticalScale = choice.verticalScale;
}

void setStartupValues() {
    setStartupDisplayOptions();
    setStartupSpeedOfLight();
}

}  // namespace smith
