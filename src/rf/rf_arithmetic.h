// The arithmetic of a one-port at radio frequencies: an impedance, its admittance and its
// reflection coefficient against a reference, one from another, and the standing-wave
// ratio and return loss of a reflection (and the reflection of each). Every division's denominator
// is floored, so that nothing here divides by zero. Below the calculator and the Touchstone reader,
// on the standard library alone; inline, as the evaluation calls it for every part of every point.
#pragma once

#include <cmath>
#include <limits>

namespace smith {

struct Impedance {
    double resistanceOhms = 0;
    double reactanceOhms = 0;
};

struct Admittance {
    double conductanceSiemens = 0;
    double susceptanceSiemens = 0;
};

// A reflection coefficient, Gamma, against the reference it was taken against.
struct Reflection {
    double re = 0;
    double im = 0;
};

// Floor of every squared magnitude that is divided by: an impedance or admittance that
// small is treated as 10^-7 in magnitude rather than as zero.
inline constexpr double kSquaredMagnitudeFloor = 1e-14;

// a^2 + b^2, never below the floor.
constexpr double flooredSquaredMagnitude(double a, double b) {
    const double squared = a * a + b * b;
    return squared < kSquaredMagnitudeFloor ? kSquaredMagnitudeFloor : squared;
}

// (a + jb) / (c + jd), the denominator's squared magnitude floored.
struct ComplexQuotient {
    double re = 0;
    double im = 0;
};
constexpr ComplexQuotient flooredQuotient(double a, double b, double c, double d) {
    const double squared = flooredSquaredMagnitude(c, d);
    return {(a * c + b * d) / squared, (b * c - a * d) / squared};
}

// 1 / Z. So an impedance of magnitude below 10^-7 ohm converts to an admittance far
// smaller than its true value (0 + j0 ohms gives 0 + j0 siemens).
constexpr Admittance admittanceOf(Impedance z) {
    const double squared = flooredSquaredMagnitude(z.resistanceOhms, z.reactanceOhms);
    return {z.resistanceOhms / squared, -z.reactanceOhms / squared};
}

// 1 / Y, with the same floor.
constexpr Impedance impedanceOf(Admittance y) {
    const double squared = flooredSquaredMagnitude(y.conductanceSiemens, y.susceptanceSiemens);
    return {y.conductanceSiemens / squared, -y.susceptanceSiemens / squared};
}

// Gamma = (Z - Z0) / (Z + Z0).
constexpr Reflection reflectionOf(Impedance z, double referenceOhms) {
    const ComplexQuotient gamma =
        flooredQuotient(z.resistanceOhms - referenceOhms, z.reactanceOhms,
                        z.resistanceOhms + referenceOhms, z.reactanceOhms);
    return {gamma.re, gamma.im};
}

// Gamma = (Y0 - Y) / (Y0 + Y), Y0 = 1 / Z0: the reflection of the impedance 1 / Y.
constexpr Reflection reflectionOfAdmittance(Admittance y, double referenceOhms) {
    const double g = y.conductanceSiemens * referenceOhms;  // normalised to Y0
    const double b = y.susceptanceSiemens * referenceOhms;
    const ComplexQuotient gamma = flooredQuotient(1 - g, -b, 1 + g, b);
    return {gamma.re, gamma.im};
}

// Z / Z0 = (1 + Gamma) / (1 - Gamma): the impedance normalised to the reference.
constexpr Impedance normalisedImpedanceOf(Reflection gamma) {
    const ComplexQuotient z = flooredQuotient(1 + gamma.re, gamma.im, 1 - gamma.re, -gamma.im);
    return {z.re, z.im};
}

// The same in ohms.
constexpr Impedance impedanceOf(Reflection gamma, double referenceOhms) {
    const Impedance z = normalisedImpedanceOf(gamma);
    return {z.resistanceOhms * referenceOhms, z.reactanceOhms * referenceOhms};
}

// |Gamma|.
inline double magnitudeOf(Reflection gamma) {
    return std::sqrt(gamma.re * gamma.re + gamma.im * gamma.im);
}

// Decibels per decade of a field quantity such as Gamma or S11 (20 log10 of its ratio).
inline constexpr double kDecibelsPerDecade = 20;

// 20 log10 |Gamma|, as the readout shows it: 0 or below for a passive network, and minus
// infinity for a perfect match (a caller that shows it substitutes a small magnitude).
inline double returnLossDb(double gammaMagnitude) {
    return kDecibelsPerDecade * std::log(gammaMagnitude) / std::log(10.0);
}

// (1 + |Gamma|) / (1 - |Gamma|). On the rim of the chart (|Gamma| exactly 1) the ratio has
// no finite value: infinity, rather than a large number that reads like a measurement.
// Beyond the rim (a negative resistance) it is negative, as computed.
inline double standingWaveRatio(double gammaMagnitude) {
    const double denominator = 1 - gammaMagnitude;
    if (denominator == 0) {
        return std::numeric_limits<double>::infinity();
    }
    return (1 + gammaMagnitude) / denominator;
}

// The |Gamma| of a standing-wave ratio of 1 or more, and of a return loss given as a
// positive number of dB: the circle about the chart's centre where either stands.
inline double gammaMagnitudeOfVswr(double vswr) {
    return (vswr - 1) / (vswr + 1);
}
inline double gammaMagnitudeOfReturnLoss(double lossDb) {
    return std::pow(10.0, -lossDb / kDecibelsPerDecade);
}

}  // namespace smith
