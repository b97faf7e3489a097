// The ladder evaluation of the records: the network of CircuitState, from the load through
// parts A to E, to its input impedance and reflection coefficient at the analysis
// frequency, worked out by the pure evaluation of calc/network.h.
#pragma once

#include "calc/network.h"

namespace smith {

// The network the records hold, with the measured load in use.
Network networkOfCircuit();

// Called by the sweep plot loop once per step, after it has taken the measured load and
// floored the load. Writes omega, the input impedance, its admittance and reflection
// coefficient, and stores back the frequency and zero parts as evaluated.
void evaluateNetwork();

// Conversions between the running impedance and the running admittance of the records:
// the admittance readout and the handout's points read the admittance this way.
void impedanceToAdmittance();
void admittanceToImpedance();

}  // namespace smith
