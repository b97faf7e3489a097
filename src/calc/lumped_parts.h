// The lumped parts of a ladder: capacitor, inductor, resistor and bare reactance, each
// in series or in shunt.
#pragma once

namespace smith {

// Called by evaluateNetwork: apply the part of slot circuit.currentSlot to the running
// impedance.
void applyCapacitor();
void applyInductor();
void applyResistor();
void applyReactance();

}  // namespace smith
