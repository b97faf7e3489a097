// The two text pages of the start-up.
#pragma once

namespace smith {

// Called by runTutorial in this order: the credit for the chart form, then the
// introduction to the tutorial.
void showCreditScreen();
void showIntroduction();

}  // namespace smith
