// What start-up writes into the records before the menu: the only home of these values,
// so that tests and benchmarks that begin at the menu start from the same PC.
#pragma once

#include "prompts/video_choices.h"

namespace smith {

// Start-up's two steps, in its order: the display options of every run (the graph mode
// until vq.cfg says otherwise, the step delay, the locus marker's colour) before vq.cfg
// is read, and the speed of light once the credit screen has gone.
void setStartupDisplayOptions();
void setStartupSpeedOfLight();

// The display options of the configuration vq.cfg names. Called by readVideoConfig.
void useVideoChoice(const VideoChoice& choice);

// Both steps, for the fixtures of tests and benchmarks that begin at the menu.
void setStartupValues();

}  // namespace smith
