// The ladder evaluation: the network of CircuitState, from the load through parts A to
// E, to its input impedance and reflection coefficient at the analysis frequency.
#pragma once

namespace smith {

// Called by the sweep plot loop once per step, after it has floored the load.
void evaluateNetwork();

// Conversions between the running impedance and the running admittance.
void impedanceToAdmittance();
void admittanceToImpedance();

// Apply the part of slot circuit.currentSlot to the running impedance.
void applyCapacitor();
void applyInductor();
void applyResistor();
void applyReactance();
void applyLine();
void applyStub();

// One step of the sweep plan; at its end beeps and waits for a key (Escape ends the
// program). Called by the sweep plot loop after each plotted point.
void advanceSweep();

}  // namespace smith
