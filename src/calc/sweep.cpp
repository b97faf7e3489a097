#include "calc/sweep.h"

namespace smith {

bool advanceSweep(SweepPlan& plan, PartSlots& slots) {
    ++plan.sweepStep;
    // A plan without a valid slot steps nothing rather than write outside the slots.
    if (isSlotNumber(plan.sweepSlot)) {
        PartSlot& swept = slots[static_cast<std::size_t>(plan.sweepSlot)];
        swept.value = swept.value + swept.step;
    }
    plan.steppedSlot = plan.sweepSlot;
    // The step just made still belongs to the old slot.
    if (plan.sweepStep == plan.switchAtStep) {
        plan.sweepSlot = plan.switchToSlot;
        plan.shownSlot = plan.shownSlotAfterSwitch;
    }
    return plan.sweepStep >= plan.sweepSteps;
}

bool advanceSweep() {
    return advanceSweep(sweepPlan, circuit.slots);
}

}  // namespace smith
