/*
 * Puts the emulated PC and the shared circuit records into a known state before timing. startVgaPc
 * comes first, since it clears the records that the two stage functions fill.
 */
#include "bench_pc.h"

#include "calc/circuit.h"
#include "chart/chart_grid.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "startup_state.h"

namespace smith::bench {

void InstantHost::waitForInput(int /*timeoutMs*/) {
    // The timeout is ignored, so even a wait of 0 ms queues a space.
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
    capacitor.step = 2;
    // These follow resetCircuit, which would point shownSlot back at kFrequencySlot and leaves the
    // other three as they were.
    sweepPlan.sweepSlot = 1;
    sweepPlan.shownSlot = 1;
    sweepPlan.sweepStep = 1;
    sweepPlan.sweepSteps = sweepSteps;
    displayOptions.showAdmittance = 1;
}

void stageFivePartNetwork() {
    stageCapacitorSweep(1);
    // Slot 1 keeps its kind, link and step from the sweep; the assignments below replace whole
    // slots.
    slotAt(1).value = 10;
    slotAt(2) = {.kind = PartKind::inductor, .link = kLinkSeries, .value = 40};
    slotAt(3) = {.kind = PartKind::line, .value = 10, .lineZ0 = 75};
    slotAt(4) = {.kind = PartKind::stub, .link = kLinkOpenStub, .value = 5, .lineZ0 = 50};
    slotAt(5) = {.kind = PartKind::resistor, .link = kLinkSeries, .value = 5};
}

}  // namespace smith::bench
