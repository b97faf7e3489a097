// The transmission-line parts of a ladder: a lossless line in cascade and a lossless
// shorted or open stub in shunt.
#pragma once

namespace smith {

// Called by evaluateNetwork: apply the part of slot circuit.currentSlot to the running
// impedance.
void applyLine();
void applyStub();

}  // namespace smith
