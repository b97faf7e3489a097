// Writes examples/dipole.s1p: the measured load of the examples, made from a stated
// model rather than taken from anyone's analyser. Near its first resonance a thin
// half-wave dipole behaves like a series R, L, C: its radiation resistance in series
// with a reactance that rises through zero at the resonance, at the slope a Q of about
// 12 gives. This one is cut a little long for the 2-metre band, so it resonates at
// 144 MHz and is inductive at 145 MHz, where the examples match it.
//
//   dipole-model > examples/dipole.s1p
#include <cmath>
#include <cstdio>
#include <numbers>

#include "rf/rf_arithmetic.h"

namespace {

constexpr double kRadiationResistanceOhms = 73;
constexpr double kResonanceMHz = 144;
constexpr double kQuality = 12;
constexpr double kReferenceOhms = 50;
constexpr double kFirstMHz = 130;
constexpr double kStepMHz = 0.25;
constexpr int kPoints = 121;  // 130 to 160 MHz

constexpr double kHzPerMHz = 1e6;

// X(f) = 2 pi f L - 1 / (2 pi f C), with L and C from the resonance and the Q.
double reactanceOhms(double frequencyMHz) {
    const double resonanceRadPerS = 2 * std::numbers::pi * kResonanceMHz * kHzPerMHz;
    const double inductanceH = kQuality * kRadiationResistanceOhms / resonanceRadPerS;
    const double capacitanceF = 1 / (resonanceRadPerS * resonanceRadPerS * inductanceH);
    const double radPerS = 2 * std::numbers::pi * frequencyMHz * kHzPerMHz;
    return radPerS * inductanceH - 1 / (radPerS * capacitanceF);
}

}  // namespace

int main() {
    std::printf("! A model half-wave dipole for the 2-metre band, written by tools/dipole.\n");
    std::printf("! Series R L C: R = %.0f ohms, resonant at %.0f MHz, Q = %.0f.\n",
                kRadiationResistanceOhms, kResonanceMHz, kQuality);
    std::printf("# MHz S RI R %.0f\n", kReferenceOhms);
    for (int i = 0; i < kPoints; ++i) {
        const double f = kFirstMHz + kStepMHz * i;
        const smith::Reflection gamma =
            smith::reflectionOf({kRadiationResistanceOhms, reactanceOhms(f)}, kReferenceOhms);
        std::printf("%.2f %.8f %.8f\n", f, gamma.re, gamma.im);
    }
    return 0;
}
