#include <cstdint>

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "shell/prompts.h"

namespace smith {

namespace {

// The end of a sweep: the student looks at the finished locus; Escape ends the tutorial.
void waitAtSweepEnd() {
    beep();
    if (waitForKey() == kKeyEscape) {
        restoreCrtMode();
        endProgram(0);
    }
}

}  // namespace

void advanceSweep() {
    ++sweepPlan.sweepStep;
    // A plan without a valid slot steps nothing rather than write outside the slots.
    if (isSlotNumber(sweepPlan.sweepSlot)) {
        PartSlot& swept = slotAt(sweepPlan.sweepSlot);
        swept.slotValue = swept.slotValue + swept.slotStep;
    }
    // The step just made still belongs to the old slot.
    if (sweepPlan.sweepStep == sweepPlan.switchAtStep) {
        sweepPlan.sweepSlot = sweepPlan.switchToSlot;
        sweepPlan.shownSlot = sweepPlan.switchToShownSlot;
    }
    if (sweepPlan.sweepStep >= sweepPlan.sweepSteps) {
        waitAtSweepEnd();
    }
}

}  // namespace smith
