/*
 * Holds the three global records and two ways to reset them. clearAllRecords returns every field
 * to its initial value, while resetCircuit writes a default network and leaves some fields alone.
 */
#include "calc/circuit.h"

#include "calc/screen_position.h"

namespace smith {

CircuitState circuit;
SweepPlan sweepPlan;
DisplayOptions displayOptions;

namespace {
constexpr std::int16_t kResetMarkerX = kChartCentreColumn;
constexpr std::int16_t kResetMarkerY = 105;
constexpr double kResetMarkGammaRe = 0.5;
constexpr double kResetChartZ0Ohms = 50;
constexpr std::int16_t kResetPartCount = 5;
constexpr std::int16_t kNoSwitchStep = 1000;  // beyond every sweep
}  // namespace

// speedOfLight, sweepSlot, sweepStep, sweepSteps and showTargetMark keep their earlier values, so
// a caller that depends on them must set them itself.
void resetCircuit() {
    // The loop also blanks slot 6, so the frequency has to be written after it; currentSlot ends
    // at 6.
    forEachSlot(kFirstPartSlot, kFrequencySlot, [] {
        PartSlot& slot = slotAt(circuit.currentSlot);
        slot.kind = PartKind::wire;
        slot.link = kLinkSeries;
        slot.lineZ0 = 0;
        slot.step = 0;
        slot.value = 0;
    });

    PartSlot& frequency = slotAt(kFrequencySlot);
    frequency.kind = PartKind::frequency;
    frequency.value = kResetFrequencyMHz;
    frequency.step = kResetFrequencyStepMHz;

    displayOptions.markerX = kResetMarkerX;
    displayOptions.markerY = kResetMarkerY;
    sweepPlan.shownSlot = kFrequencySlot;
    displayOptions.markGammaRe = kResetMarkGammaRe;
    displayOptions.markGammaIm = 0;
    circuit.loadR = kResetLoadOhms;
    circuit.loadX = 0;
    circuit.chartZ0 = kResetChartZ0Ohms;
    circuit.partCount = kResetPartCount;
    displayOptions.showAdmittance = 0;
    displayOptions.showReflection = 0;
    sweepPlan.switchAtStep = kNoSwitchStep;
    sweepPlan.switchToSlot = 1;
    sweepPlan.steppedSlot = 0;
}

void clearAllRecords() {
    // Assigning fresh objects restores the member initialisers, so verticalScale becomes 1.0, not
    // 0.
    circuit = CircuitState{};
    sweepPlan = SweepPlan{};
    displayOptions = DisplayOptions{};
}

}  // namespace smith
