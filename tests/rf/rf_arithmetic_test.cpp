// The one-port arithmetic against std::complex: Gamma, Z and Y one from another against
// a reference, the floors where a division would reach zero, VSWR and return loss.
#include "rf/rf_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>

namespace smith {
namespace {

using Complex = std::complex<double>;

struct OnePortCase {
    const char* name;
    Complex ohms;
    double referenceOhms;
};

// The last but two rows leave the ordinary region. With -20 + j10 against 50 the quotient is (-70
// + j10)/(30 + j10), whose magnitude is the square root of 5, about 2.24, so Gamma beyond 1 must
// survive every conversion.
const OnePortCase kOnePortCases[] = {
    {"Matched", {50, 0}, 50},
    {"InductiveAgainst50", {73, 21.5}, 50},
    {"CapacitiveAgainst75", {12, -140}, 75},
    {"NearAShort", {0.01, 0.2}, 50},
    {"NegativeResistanceBeyondTheRim", {-20, 10}, 50},
    {"NormalisedAgainst1", {1.2, 0.4}, 1},
};

class OnePort : public ::testing::TestWithParam<OnePortCase> {};

void expectClose(Complex actual, Complex expected) {
    // Absolute near zero and relative for large values: an expected 0 allows 1e-12, an expected
    // magnitude of 140 about 1.4e-10.
    const double tolerance = 1e-12 * (1 + std::abs(expected));
    EXPECT_NEAR(actual.real(), expected.real(), tolerance);
    EXPECT_NEAR(actual.imag(), expected.imag(), tolerance);
}

TEST_P(OnePort, GammaImpedanceAndAdmittanceAgreeWithComplexArithmetic) {
    const OnePortCase& c = GetParam();
    const Complex z0 = c.referenceOhms;
    const Complex expectedGamma = (c.ohms - z0) / (c.ohms + z0);
    const Impedance z{c.ohms.real(), c.ohms.imag()};

    const Reflection gamma = reflectionOf(z, c.referenceOhms);
    expectClose({gamma.re, gamma.im}, expectedGamma);
    const Admittance y = admittanceOf(z);
    expectClose({y.conductanceSiemens, y.susceptanceSiemens}, 1.0 / c.ohms);
    // Takes the admittance computed above, not the reference 1/Z, so an error in admittanceOf
    // shows here as well.
    const Reflection ofAdmittance = reflectionOfAdmittance(y, c.referenceOhms);
    expectClose({ofAdmittance.re, ofAdmittance.im}, expectedGamma);

    // The way back starts from the computed Gamma, which makes this a round trip to the ohms of
    // the row.
    const Impedance back = impedanceOf(gamma, c.referenceOhms);
    expectClose({back.resistanceOhms, back.reactanceOhms}, c.ohms);
    const Impedance normalised = normalisedImpedanceOf(gamma);
    expectClose({normalised.resistanceOhms, normalised.reactanceOhms}, c.ohms / z0);
    const Impedance fromAdmittance = impedanceOf(y);
    expectClose({fromAdmittance.resistanceOhms, fromAdmittance.reactanceOhms}, c.ohms);
    EXPECT_NEAR(magnitudeOf(gamma), std::abs(expectedGamma), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, OnePort, ::testing::ValuesIn(kOnePortCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Where a denominator reaches zero the floor of 10^-14 stands in: finite results, never a
// division by zero.
TEST(Floors, KeepEveryConversionFinite) {
    const Admittance ofZero = admittanceOf({0, 0});
    EXPECT_EQ(ofZero.conductanceSiemens, 0);
    EXPECT_EQ(ofZero.susceptanceSiemens, 0);
    // The squared magnitude is 2e-28, below the floor, so the divisor becomes 1e-14 and the parts
    // come out as 1 and -1. Plain division would give 5e13.
    const Admittance ofTiny = admittanceOf({1e-14, 1e-14});
    EXPECT_DOUBLE_EQ(ofTiny.conductanceSiemens, 1);
    EXPECT_DOUBLE_EQ(ofTiny.susceptanceSiemens, -1);

    // Next to an open circuit the floor gives a large resistance, if not the true one.
    const double distance = std::ldexp(1.0, -27);  // 1 - Gamma, exactly
    // The squared distance is 2^-54, about 5.6e-17, and the floor replaces it. The result is about
    // 7.5e7 ohms, where exact division would give about 1.3e10.
    const Impedance nearOpen = impedanceOf(Reflection{1 - distance, 0}, 50);
    EXPECT_DOUBLE_EQ(nearOpen.resistanceOhms, 50 * (2 - distance) * distance / 1e-14);
    EXPECT_EQ(nearOpen.reactanceOhms, 0);
    const Reflection pole = reflectionOf(Impedance{-50, 0}, 50);
    EXPECT_EQ(pole.re, 0) << "minus the reference: the numerator is 0 too";
    EXPECT_EQ(pole.im, 0);
}

TEST(ReflectionQuantities, StandingWaveRatioAndReturnLoss) {
    EXPECT_EQ(standingWaveRatio(0), 1);
    EXPECT_DOUBLE_EQ(standingWaveRatio(0.5), 3);
    EXPECT_EQ(standingWaveRatio(1), std::numeric_limits<double>::infinity());
    // (1 + 2) / (1 - 2) = -3: a magnitude above 1 is not clamped.
    EXPECT_DOUBLE_EQ(standingWaveRatio(2), -3) << "beyond the rim, as computed";
    // The sign is that of 20 log10 of the magnitude, so a smaller reflection gives a more negative
    // figure.
    EXPECT_DOUBLE_EQ(returnLossDb(0.1), -20);
    EXPECT_DOUBLE_EQ(returnLossDb(1e-14), -280);
    EXPECT_EQ(returnLossDb(1), 0);
}

}  // namespace
}  // namespace smith
