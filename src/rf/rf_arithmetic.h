// The arithmetic of a one-port at radio frequencies: an impedance, its admittance, with
// the floor that keeps every division finite. Below the calculator and the Touchstone
// reader, on the standard library alone; everything is inline, as the evaluation calls it
// for every part of every point.
#pragma once

namespace smith {

struct Impedance {
    double resistanceOhms = 0;
    double reactanceOhms = 0;
};

struct Admittance {
    double conductanceSiemens = 0;
    double susceptanceSiemens = 0;
};

// Floor of every squared magnitude that is divided by: an impedance or admittance that
// small is treated as 10^-7 in magnitude rather than as zero.
inline constexpr double kSquaredMagnitudeFloor = 1e-14;

// a^2 + b^2, never below the floor.
constexpr double flooredSquaredMagnitude(double a, double b) {
    const double squared = a * a + b * b;
    return squared < kSquaredMagnitudeFloor ? kSquaredMagnitudeFloor : squared;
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

}  // namespace smith
