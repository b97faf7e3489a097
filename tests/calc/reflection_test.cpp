// The reflection coefficient both ways and its polar form.
#include "calc/reflection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "calc/circuit.h"
#include "calc_fixture.h"

namespace smith::testing {
namespace {

// Angles count from the positive real axis through the positive imaginary one and lie from 0 up to
// 360, so the fourth quadrant expects 315 and not -45.
struct QuadrantCase {
    const char* name;
    double re;
    double im;
    double angleDeg;
};

// A plain arctangent of im / re can't tell opposite quadrants apart: (0.5, 0.5) and (-0.5, -0.5)
// have the same ratio but need 45 and 225. On the imaginary axis that ratio would divide by zero.
constexpr QuadrantCase kQuadrantCases[] = {
    {"PositiveReal", 0.5, 0, 0},
    {"NegativeReal", -0.5, 0, 180},
    {"FirstQuadrant", 0.5, 0.5, 45},
    {"SecondQuadrant", -0.5, 0.5, 135},
    {"ThirdQuadrant", -0.5, -0.5, 225},
    {"FourthQuadrant", 0.5, -0.5, 315},
    {"PositiveImaginary", 0, 0.5, 90},
    {"NegativeImaginary", 0, -0.5, 270},
    {"SteepSecondQuadrant", -0.1, 0.9, 180 - std::atan(9.0) * 180 / std::numbers::pi},
};

class GammaToPolar : public CalcTest, public ::testing::WithParamInterface<QuadrantCase> {};

TEST_P(GammaToPolar, GivesTheAngleOfItsQuadrant) {
    const QuadrantCase& row = GetParam();
    circuit.gammaRe = row.re;
    circuit.gammaIm = row.im;
    gammaToPolar();
    EXPECT_NEAR(circuit.gammaAngleDeg, row.angleDeg, 1e-9);
    // Degrees and radians are stored separately, so both are checked against the same angle.
    EXPECT_NEAR(circuit.gammaAngleRad, row.angleDeg * std::numbers::pi / 180, 1e-12);
    EXPECT_NEAR(circuit.gammaMag, std::hypot(row.re, row.im), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Quadrants, GammaToPolar, ::testing::ValuesIn(kQuadrantCases), RowName{});

// A zero Gamma has no direction and no finite logarithm. Moving the real part to 1e-14 settles the
// angle at 0 and bounds the return loss at -280 dB. The change is written back to gammaRe, not
// just to the magnitude.
TEST_F(CalcTest, ZeroGammaIsStoredAsJustRightOfTheCentre) {
    circuit.gammaRe = 0;
    circuit.gammaIm = 0;
    gammaToPolar();
    EXPECT_EQ(circuit.gammaRe, 1e-14);
    EXPECT_EQ(circuit.gammaMag, 1e-14);
    EXPECT_EQ(circuit.gammaAngleRad, 0);
}

// Follows one point from polar to rectangular form, on to impedance and back again, with each call
// reading what the previous one left in circuit.
TEST_F(CalcTest, PolarTargetSurvivesTheTripThroughTheImpedance) {
    circuit.gammaMag = 0.8;
    circuit.gammaAngleRad = 25 * std::numbers::pi / 180;
    gammaFromPolar();
    const double targetRe = circuit.gammaRe;
    const double targetIm = circuit.gammaIm;
    EXPECT_NEAR(targetRe, 0.7250, 0.00005);
    EXPECT_NEAR(targetIm, 0.3381, 0.00005);

    // Computes (1 + Gamma) / (1 - Gamma), so inputR and inputX are multiples of the chart
    // impedance here and not yet ohms.
    normalisedImpedanceFromGamma();
    EXPECT_NEAR(circuit.inputR, 1.896, 0.0005);
    EXPECT_NEAR(circuit.inputX, 3.561, 0.0005);
    // gammaFromImpedance expects ohms, so both parts are scaled first: about 1.8956 * 50 = 94.78.
    // Without this step the trip back would end at another Gamma.
    circuit.inputR *= circuit.chartZ0;
    circuit.inputX *= circuit.chartZ0;
    EXPECT_NEAR(circuit.inputR, 94.78, 0.005);
    EXPECT_NEAR(circuit.inputX, 178.03, 0.005);

    gammaFromImpedance();
    EXPECT_NEAR(circuit.gammaRe, targetRe, 1e-14);
    EXPECT_NEAR(circuit.gammaIm, targetIm, 1e-14);
    gammaToPolar();
    EXPECT_NEAR(circuit.gammaMag, 0.8, 1e-14);
    EXPECT_NEAR(circuit.gammaAngleDeg, 25, 1e-12);
}

// The poles of both conversions: Z = -Z0 and Gamma = 1 hit the floor instead of dividing
// by zero.
TEST_F(CalcTest, ConversionsAtTheirPolesStayFinite) {
    circuit.inputR = -circuit.chartZ0;
    circuit.inputX = 0;
    gammaFromImpedance();
    EXPECT_TRUE(std::isfinite(circuit.gammaRe));
    EXPECT_TRUE(std::isfinite(circuit.gammaIm));

    circuit.gammaRe = 1;
    circuit.gammaIm = 0;
    normalisedImpedanceFromGamma();
    EXPECT_TRUE(std::isfinite(circuit.inputR));
    EXPECT_TRUE(std::isfinite(circuit.inputX));
}

// (25 - 75) / (25 + 75) = -0.5, whereas a fixed 50 ohms would give -1/3.
TEST_F(CalcTest, GammaIsTakenAgainstTheChartImpedance) {
    circuit.chartZ0 = 75;
    circuit.inputR = 25;
    circuit.inputX = 0;
    gammaFromImpedance();
    EXPECT_DOUBLE_EQ(circuit.gammaRe, -0.5);
    EXPECT_EQ(circuit.gammaIm, 0);
}

}  // namespace
}  // namespace smith::testing
