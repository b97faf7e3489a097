#include "chart/live_tuning.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "calc/readouts.h"
#include "calc/sweep.h"
#include "chart/sweep_plot.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "prompts/prompts.h"

namespace smith {

namespace {

constexpr std::array<std::uint8_t, 6> kTuningKeys{kScanUp,    kScanDown, kScanLeft,
                                                  kScanRight, kScanPgUp, kScanPgDn};
// Escape ends; Enter is what every TuningKeys acts on (back to the form, the goal
// checked). An exercise offers its own keys when tuning starts.
constexpr std::string_view kTypedTuningKeys = "\r\x1b";
static_assert(kTypedTuningKeys[0] == kKeyEnter && kTypedTuningKeys[1] == kKeyEscape);
constexpr int kPageSteps = 10;              // PgUp and PgDn
constexpr double kValueFractionStep = 100;  // a step of 0 moves by 1/100 of the value

bool holdsPart(std::int16_t slot) {
    return slot == kFrequencySlot || slotAt(slot).kind != PartKind::wire;
}

// A frequency of zero or below has no chart; a part's value may be negative only where
// its kind allows it (a bare reactance).
bool inRange(std::int16_t slot, double value) {
    if (!std::isfinite(value)) {
        return false;
    }
    if (slot == kFrequencySlot) {
        return value > 0;
    }
    return value >= 0 || partKindInfo(slotAt(slot).kind).valueMayBeNegative;
}

void stopAtSweepEnd() {
    restoreCrtMode();
    endProgram(0);
}

// The sweep as runChartScreen draws it, but the values of its last plotted point are
// kept, so tuning starts from what the student sees rather than one step beyond it.
void sweepKeepingLastPoint() {
    drawChartScreen();
    std::array<PartSlot, kFrequencySlot + 1> plotted{};
    std::int16_t plottedShownSlot = 0;
    do {
        plotSweepPoint();
        plotted = circuit.slots;
        plottedShownSlot = sweepPlan.shownSlot;
    } while (!advanceSweep());
    beep();
    circuit.slots = plotted;
    sweepPlan.shownSlot = plottedShownSlot;
}

}  // namespace

TuningSlots TuningSlots::everySlot() {
    TuningSlots slots;
    slots.tunable.fill(true);
    slots.tunable[0] = false;
    return slots;
}

bool tuneShownSlot(int steps) {
    const std::int16_t slot = sweepPlan.shownSlot;
    if (!isSlotNumber(slot) || !holdsPart(slot) || steps == 0) {
        return false;
    }
    PartSlot& part = slotAt(slot);
    const double step = part.step != 0 ? part.step : std::fabs(part.value) / kValueFractionStep;
    if (step == 0) {
        return false;
    }
    // Added one step at a time, as the sweep adds them, so that ten presses of Right and
    // one of PgUp reach the same value.
    double value = part.value;
    for (int count = 0; count < std::abs(steps); ++count) {
        value = steps > 0 ? value + step : value - step;
    }
    if (!inRange(slot, value)) {
        return false;
    }
    const double before = part.value;
    part.value = value;
    // A measured load has no impedance beyond its file's frequencies.
    if (slot == kFrequencySlot && !takeMeasuredLoad()) {
        part.value = before;
        return false;
    }
    plotNetworkPoint();
    return true;
}

void moveTuningStar(int direction, const TuningSlots& slots) {
    std::int16_t slot = isSlotNumber(sweepPlan.shownSlot) ? sweepPlan.shownSlot : kFirstPartSlot;
    for (std::int16_t tried = 0; tried < kFrequencySlot; ++tried) {
        slot = static_cast<std::int16_t>(slot + direction);
        if (slot > kFrequencySlot) {
            slot = kFirstPartSlot;
        } else if (slot < kFirstPartSlot) {
            slot = kFrequencySlot;
        }
        if (slots.tunable[static_cast<std::size_t>(slot)] && holdsPart(slot)) {
            sweepPlan.shownSlot = slot;
            drawStepCursor(partsPanelRow(slot));
            return;
        }
    }
}

void runTunableChartScreen(const TuningSlots& slots, TuningKeys& keys) {
    sweepKeepingLastPoint();
    offerScreenKeys(kTypedTuningKeys, kTuningKeys);
    if (!slots.tunable[static_cast<std::size_t>(sweepPlan.shownSlot)]) {
        moveTuningStar(1, slots);
    }
    keys.tuningStarted();
    for (;;) {
        std::uint8_t code = waitForKey();
        const bool extended = code == kKeyExtended;
        if (extended) {
            code = readKey();
        } else if (code == kKeyEscape) {
            stopAtSweepEnd();
        }
        int steps = 0;
        if (extended) {
            switch (code) {
                case kScanRight:
                    steps = 1;
                    break;
                case kScanLeft:
                    steps = -1;
                    break;
                case kScanPgUp:
                    steps = kPageSteps;
                    break;
                case kScanPgDn:
                    steps = -kPageSteps;
                    break;
                case kScanUp:
                    moveTuningStar(-1, slots);
                    continue;
                case kScanDown:
                    moveTuningStar(1, slots);
                    continue;
                default:
                    break;
            }
        }
        if (steps != 0) {
            if (!tuneShownSlot(steps)) {
                errorTone();
            }
            continue;
        }
        if (keys.otherKey(code, extended) == TuningReply::stopTuning) {
            break;
        }
    }
    restoreCrtMode();
    clearScreen();
}

}  // namespace smith
