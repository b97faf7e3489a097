// The reflection coefficient against the chart's reference impedance, both ways, and
// its polar form.
#include "calc/reflection.h"

#include <cmath>
#include <numbers>

#include "calc/circuit.h"
#include "rf/rf_arithmetic.h"

namespace smith {

namespace {

// Stands in for a real part of exactly 0, so the angle's division is defined; a point on
// the imaginary axis counts as just right of it.
constexpr double kZeroGammaRe = 1e-14;
constexpr double kPi = std::numbers::pi;
constexpr double kDegreesPerHalfTurn = 180;

// (a + jb) / (c + jd), the denominator's squared magnitude floored. Writes re and im.
void divideComplex(double a, double b, double c, double d, double& re, double& im) {
    const double squared = flooredSquaredMagnitude(c, d);
    re = (a * c + b * d) / squared;
    im = (b * c - a * d) / squared;
}

// Quadrant tests in this order, each that holds overriding the one before.
double angleFromQuadrant(double re, double im, double acuteAngle) {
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

void gammaFromImpedance() {
    const double z0 = circuit.chartZ0;
    divideComplex(circuit.inputR - z0, circuit.inputX, circuit.inputR + z0, circuit.inputX,
                  circuit.gammaRe, circuit.gammaIm);
}

void normalisedImpedanceFromGamma() {
    divideComplex(1 + circuit.gammaRe, circuit.gammaIm, 1 - circuit.gammaRe, -circuit.gammaIm,
                  circuit.inputR, circuit.inputX);
}

void gammaToPolar() {
    if (circuit.gammaRe == 0) {
        circuit.gammaRe = kZeroGammaRe;
    }
    const double re = circuit.gammaRe;
    const double im = circuit.gammaIm;
    circuit.gammaMag = std::sqrt(re * re + im * im);
    const double acuteAngle = std::atan(std::fabs(im / re));
    circuit.gammaAngleRad = angleFromQuadrant(re, im, acuteAngle);
    circuit.gammaAngleDeg = circuit.gammaAngleRad * kDegreesPerHalfTurn / kPi;
}

void gammaFromPolar() {
    circuit.gammaRe = circuit.gammaMag * std::cos(circuit.gammaAngleRad);
    circuit.gammaIm = circuit.gammaMag * std::sin(circuit.gammaAngleRad);
}

}  // namespace smith
