#include "calc/sweep.h"

#include "calc/circuit.h"

namespace smith {

bool advanceSweep() {
    ++sweepPlan.sweepStep;
    // A plan without a valid slot steps nothing rather than write outside the slots.
    if (isSlotNumber(sweepPlan.sweepSlot)) {
        PartSlot& swept = slotAt(sweepPlan.sweepSlot);
        swept.value = swept.value + swept.step;
    }
    sweepPlan.steppedSlot = sweepPlan.sweepSlot;
    // The step just made still belongs to the old slot.
    if (sweepPlan.sweepStep == sweepPlan.switchAtStep) {
        sweepPlan.sweepSlot = sweepPlan.switchToSlot;
        sweepPlan.shownSlot = sweepPlan.shownSlotAfterSwitch;
    }
    return sweepPlan.sweepStep >= sweepPlan.sweepSteps;
}

}  // namespace smith
