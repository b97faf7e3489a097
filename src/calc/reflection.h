// The reflection coefficient of the running impedance, in rectangular and polar form.
#pragma once

namespace smith {

// Called by evaluateNetwork at its end, and by the target placement of section N.
void gammaFromImpedance();
void normalisedImpedanceFromGamma();
void gammaToPolar();
void gammaFromPolar();

}  // namespace smith
