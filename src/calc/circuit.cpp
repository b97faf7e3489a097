/*
 * Holds the circuit, sweep plan and display options as globals that callers change directly.
 * resetCircuit restores chosen fields in all three, while clearAllRecords replaces each record
 * whole.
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
constexpr std::int16_t kResetPartCount = 5;
}  // namespace

// Fields not named here keep their values, among them sweepStep, sweepSteps and showTargetMark; a
// caller that needs them fresh sets them itself or calls clearAllRecords first.
void resetCircuit() {
    circuit.slots = resetSlots();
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
    circuit = CircuitState{};
    sweepPlan = SweepPlan{};
    displayOptions = DisplayOptions{};
}

}  // namespace smith
