// The reflection coefficient of the running impedance, in rectangular and polar form.
#pragma once

#include "rf/rf_arithmetic.h"

namespace smith {

// Gamma in the polar form the reflection readout shows.
struct ReflectionPolar {
    // Gamma's real part exactly 0 becomes 10^-14, so the angle's division is defined: a
    // point on the imaginary axis counts as just right of it. The records keep it.
    Reflection gamma;
    double magnitude = 0;
    double angleRad = 0;  // 0 to 2 pi
    double angleDeg = 0;  // 0 to 360
};
ReflectionPolar polarOf(Reflection gamma);

// The records' operations, on inputR, inputX, chartZ0 and the gamma fields. Called by
// evaluateNetwork at its end, and by the target placement of section N.
void gammaFromImpedance();
void normalisedImpedanceFromGamma();
void gammaToPolar();
void gammaFromPolar();

}  // namespace smith
