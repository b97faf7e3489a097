// The network as a value: a load (or a measured one), parts A to E, the analysis frequency
// and the chart's reference, and the pure functions that give the impedance at every node
// of its ladder. The records of circuit.h are what the screens show; evaluateNetwork
// fills them from these. A network is cheap to copy and nothing here allocates, so a view
// may evaluate as many as it likes: up to a part (the nodes up to its slot), at another
// frequency (atFrequency), or with other values in its slots.
#pragma once

#include <array>
#include <optional>

#include "calc/circuit.h"
#include "calc/part_formula.h"
#include "rf/rf_arithmetic.h"

namespace smith {

struct TouchstoneData;  // touchstone/touchstone.h

// Its defaults are the network of resetCircuit, with start-up's speed of light.
struct Network {
    Impedance load{kResetLoadOhms, 0};
    // A load measured at many frequencies: where its file reaches the analysis frequency,
    // its impedance there takes the place of `load`. Its owner keeps it.
    const TouchstoneData* measuredLoad = nullptr;
    PartSlots slots = resetSlots();      // 1 to 5: parts A to E; 6: the analysis frequency, MHz
    double chartZ0 = kResetChartZ0Ohms;  // ohms
    double speedOfLight = kSpeedOfLightInchesPerUs;  // inches per microsecond
};

// The impedance at every node of the ladder, indexed as the slots: 0 the load as
// evaluated, k after the part of slot k (a wire passes it on), kLastPartSlot the input.
using NodeImpedances = std::array<Impedance, kLastPartSlot + 1>;

// Every figure as the chart screen shows it: the load as its sweep takes it before every
// evaluation (evaluatedLoad), then the parts with every guard of their formulas: a
// frequency of 0 or below evaluated at 0.00001 MHz or its magnitude, a capacitor or
// inductor of 0 as 0.000001, each kind's own floors and clamps.
NodeImpedances nodeImpedances(const Network& network);
Impedance inputImpedance(const Network& network);

// The pieces of nodeImpedances, for a view that takes one part on its own (the arc a part
// draws as its value moves): the frequency the formulas take, the load at node 0, and one
// part on the impedance towards the load.
AnalysisFrequency analysisFrequency(const Network& network);
// The same from a frequency and a speed of light given apart.
AnalysisFrequency analysisFrequency(double frequencyMHz, double speedOfLight);
// The measured load at the frequency where its file reaches it, else the network's own,
// raised off zero (flooredLoad).
Impedance evaluatedLoad(const Network& network, const AnalysisFrequency& at);
Impedance throughPart(Impedance towardsLoad, const PartSlot& part, const AnalysisFrequency& at);
// The parts from a load taken as it is: node 0 is `load` itself. ladderInput is its last
// node alone, worked out in place without keeping the others: the records' evaluation at
// every sweep step.
NodeImpedances ladderNodes(Impedance load, const PartSlots& slots, const AnalysisFrequency& at);
Impedance ladderInput(Impedance load, const PartSlots& slots, const AnalysisFrequency& at);

// A resistance below 10^-14 ohm (negative included) raised to it, and a reactance of
// magnitude below it made +10^-14: a short or a pure reactance still converts to an
// admittance.
Impedance flooredLoad(Impedance load);

// The measured load's impedance at the analysis frequency, unfloored; none without a
// measured load, or where its file does not reach.
std::optional<Impedance> measuredLoadImpedance(const Network& network);

// The same network at another frequency.
Network atFrequency(Network network, double frequencyMHz);

// What the evaluation stands in, as the records keep it: a frequency of 0 or below as the
// one evaluated, a capacitor or inductor of 0 as 0.000001. A sweep's next step goes on
// from these values, and the parts panel shows them.
void settleEvaluatedValues(PartSlots& slots);

// nodeImpedances, with the values settled and the load as evaluated (measured, floored)
// written back into the network, as the chart's sweep leaves its records: for working out
// a sweep on a network of one's own.
NodeImpedances settleAndEvaluate(Network& network);

}  // namespace smith
