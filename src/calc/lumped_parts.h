// The lumped parts of a ladder: capacitor, inductor, resistor and bare reactance, each
// in series or in shunt.
#pragma once

namespace smith {

// What a capacitor or inductor of 0 becomes in the evaluation, which stores it back: pF
// or nH standing in for 0.
inline constexpr double kZeroReactivePartValue = 0.000001;

// Called by evaluateNetwork: apply the part of slot circuit.currentSlot to the running
// impedance.
void applyCapacitor();
void applyInductor();
void applyResistor();
void applyReactance();

}  // namespace smith
