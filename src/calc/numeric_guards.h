// The floors that keep the calculator's divisions finite: shared by the ladder
// evaluation and the reflection quantities.
#pragma once

namespace smith {

// Floor of every squared magnitude that is divided by: an impedance or admittance that
// small is treated as 10^-7 in magnitude rather than as zero.
inline constexpr double kSquaredMagnitudeFloor = 1e-14;

// The largest reactance the evaluation keeps, in ohms: beyond it a point is on the rim.
inline constexpr double kLargeReactanceOhms = 1e12;

// a^2 + b^2, never below the floor.
inline double flooredSquaredMagnitude(double a, double b) {
    const double squared = a * a + b * b;
    return squared < kSquaredMagnitudeFloor ? kSquaredMagnitudeFloor : squared;
}

}  // namespace smith
