// The reflection coefficient against the chart's reference impedance, both ways, and
// its polar form.
#include "calc/reflection.h"

#include <cmath>
#include <numbers>

#include "calc/circuit.h"

namespace smith {

namespace {

constexpr double kZeroGammaRe = 1e-14;
constexpr double kPi = std::numbers::pi;
constexpr double kDegreesPerHalfTurn = 180;

// Quadrant tests in this order, each that holds overriding the one before.
double angleFromQuadrant(double re, double im, double acuteAngle) {
    // Stays 0 when no test below holds, as with a NaN part; a zero real part would match none
    // either, but polarOf replaces it first.
    double angle = 0;
    if (im == 0 && re > 0) {
        angle = 0;
    }
    if (im == 0 && re < 0) {
        angle = kPi;
    }
    if (re > 0 && im > 0) {
        angle = acuteAngle;
    }
    // For (-1, 1) the acute angle is pi/4, which gives 3 pi/4, or 135 degrees.
    if (re < 0 && im > 0) {
        angle = kPi - acuteAngle;
    }
    if (re < 0 && im < 0) {
        angle = kPi + acuteAngle;
    }
    if (re > 0 && im < 0) {
        angle = 2 * kPi - acuteAngle;
    }
    return angle;
}

}  // namespace

ReflectionPolar polarOf(Reflection gamma) {
    if (gamma.re == 0) {
        gamma.re = kZeroGammaRe;
    }
    // The absolute value folds gamma into the first quadrant, so atan yields 0 to pi/2, and the
    // signs of both parts then pick the quadrant.
    const double acuteAngle = std::atan(std::fabs(gamma.im / gamma.re));
    const double angleRad = angleFromQuadrant(gamma.re, gamma.im, acuteAngle);
    return {.gamma = gamma,
            .magnitude = magnitudeOf(gamma),
            .angleRad = angleRad,
            .angleDeg = angleRad * kDegreesPerHalfTurn / kPi};
}

void gammaFromImpedance() {
    const Reflection gamma = reflectionOf({circuit.inputR, circuit.inputX}, circuit.chartZ0);
    circuit.gammaRe = gamma.re;
    circuit.gammaIm = gamma.im;
}

// chartZ0 does not enter here, so inputR and inputX end up as multiples of it rather than ohms.
void normalisedImpedanceFromGamma() {
    const Impedance z = normalisedImpedanceOf({circuit.gammaRe, circuit.gammaIm});
    circuit.inputR = z.resistanceOhms;
    circuit.inputX = z.reactanceOhms;
}

void gammaToPolar() {
    const ReflectionPolar polar = polarOf({circuit.gammaRe, circuit.gammaIm});
    // gammaIm needs no writing back, since polarOf changes only the real part.
    circuit.gammaRe = polar.gamma.re;
    circuit.gammaMag = polar.magnitude;
    circuit.gammaAngleRad = polar.angleRad;
    circuit.gammaAngleDeg = polar.angleDeg;
}

// Reads the angle in radians alone; a change to gammaAngleDeg has no effect here.
void gammaFromPolar() {
    circuit.gammaRe = circuit.gammaMag * std::cos(circuit.gammaAngleRad);
    circuit.gammaIm = circuit.gammaMag * std::sin(circuit.gammaAngleRad);
}

}  // namespace smith
