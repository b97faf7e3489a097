/*
 * Puts the emulated PC into its started-up state and stages a capacitor sweep on it. startVgaPc
 * must run first, because it clears the records that stageCapacitorSweep fills.
 */
#include "bench_pc.h"

#include "calc/circuit.h"
#include "chart/chart_grid.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "startup_state.h"

namespace smith::bench {

void InstantHost::waitForInput(int /*timeoutMs*/) {
    queueKey(' ');
}

void startVgaPc(Host& host) {
    installHost(host);
    resetGraphicsKernel();
    resetConsole();
    clearAllRecords();
    testing::detectGraphicsAndReturnToText();
    testing::setStartUpRecords('V');
    buildChartGrid();
}

void stageCapacitorSweep(std::int16_t sweepSteps) {
    resetCircuit();
    circuit.loadR = 300;
    PartSlot& capacitor = slotAt(1);
    capacitor.kind = PartKind::capacitor;
    capacitor.link = kLinkShunt;
    // The value stays at the 0 resetCircuit wrote, so three steps bring it to 6.
    capacitor.step = 2;
    sweepPlan.sweepSlot = 1;
    sweepPlan.shownSlot = 1;
    sweepPlan.sweepStep = 1;
    sweepPlan.sweepSteps = sweepSteps;
    displayOptions.showAdmittance = 1;
}

}  // namespace smith::bench
