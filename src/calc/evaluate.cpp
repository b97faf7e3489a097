/*
 * Connects the global records to the pure ladder evaluation. evaluateNetwork takes load, slots and
 * speed of light from them and puts back omega, input impedance and reflection coefficient. It
 * does not call impedanceToAdmittance, so inputG and inputB need that call afterwards.
 */
#include "calc/evaluate.h"

#include "calc/circuit.h"
#include "calc/reflection.h"
#include "rf/rf_arithmetic.h"
#include "touchstone/measured_load.h"

namespace smith {

// A snapshot, except that the measured data is only pointed to and must outlive the network.
Network networkOfCircuit() {
    const MeasuredLoad* measured = measuredLoadInUse();
    return {.load = {circuit.loadR, circuit.loadX},
            .measuredLoad = measured != nullptr ? &measured->data : nullptr,
            .slots = circuit.slots,
            .chartZ0 = circuit.chartZ0,
            .speedOfLight = circuit.speedOfLight};
}

// The ladder from the load as the records hold it: the sweep plot loop has floored it.
void evaluateNetwork() {
    // Settled first, so the frequency read below is already the evaluated one: -5 MHz has become
    // 5.
    settleEvaluatedValues(circuit.slots);
    const AnalysisFrequency at = analysisFrequency(frequencyMHz(), circuit.speedOfLight);
    circuit.omega = at.omega;
    const Impedance input = ladderInput({circuit.loadR, circuit.loadX}, circuit.slots, at);
    circuit.inputR = input.resistanceOhms;
    circuit.inputX = input.reactanceOhms;
    gammaFromImpedance();
    gammaToPolar();
}

void impedanceToAdmittance() {
    const Admittance admittance = admittanceOf({circuit.inputR, circuit.inputX});
    circuit.inputG = admittance.conductanceSiemens;
    circuit.inputB = admittance.susceptanceSiemens;
}

void admittanceToImpedance() {
    const Impedance impedance = impedanceOf({circuit.inputG, circuit.inputB});
    circuit.inputR = impedance.resistanceOhms;
    circuit.inputX = impedance.reactanceOhms;
}

}  // namespace smith
