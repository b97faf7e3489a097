// The ladder evaluation: the network of CircuitState, from the load through parts A to
// E, to its input impedance and reflection coefficient at the analysis frequency.
#pragma once

namespace smith {

// Called by the sweep plot loop once per step, after it has floored the load.
void evaluateNetwork();

// Conversions between the running impedance and the running admittance; the parts
// that sit in shunt work on the admittance.
void impedanceToAdmittance();
void admittanceToImpedance();

}  // namespace smith
