// The figures the tutorial's pages and charts promise, reproduced by stepping each
// example's network through advanceSweep and evaluating it at every point as the sweep
// plot loop does.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "calc/readouts.h"
#include "calc/sweep.h"
#include "calc_fixture.h"
#include "tutorial_networks.h"

namespace smith::testing {
namespace {

// Looks the example up and stages it, reporting a missing number by name. The ASSERT returns
// before the null pointer is dereferenced, and it needs a function returning void, which is why
// the helper hands nothing back.
void stageExampleNetwork(int number) {
    const ExampleNetwork* network = findExampleNetwork(number);
    ASSERT_NE(network, nullptr) << "no network for example " << number;
    stageNetwork(*network);
}

// Evaluates every point up to `point` (from 1), leaving the records as that point sees them.
void evaluateAtPoint(int number, int point) {
    // Staging again on each call makes a point's result independent of which point was evaluated
    // before it.
    stageExampleNetwork(number);
    // Point 1 is the network as staged, so reaching point n takes n - 1 calls of advanceSweep. The
    // loop has no bound of its own: it ends at the wanted point or at the ASSERT below.
    for (int k = 1;; ++k) {
        // Has to come before evaluateNetwork at every point, as in the plot loop, so that the
        // evaluation works from the floored load.
        floorLoadAsSweepLoopDoes();
        evaluateNetwork();
        // Returning before the next advanceSweep leaves the slot values and the results in circuit
        // belonging to the same point.
        if (k == point) {
            return;
        }
        // Checks beforehand whether the next step would be the end, so the result of advanceSweep
        // can be ignored. A plan starting at step 1 with 27 steps has 26 points: at point 26 the
        // test is 27 < 27, and asking for point 27 fails here.
        ASSERT_LT(sweepPlan.sweepStep + 1, sweepPlan.sweepSteps)
            << "example " << number << " plots no point " << point;
        advanceSweep();
    }
}

// A figure printed with `decimals` decimals holds the value to half a unit of its last digit.
double printedTolerance(int decimals) {
    // Two decimals allow 0.005 and four allow 0.00005. The extra 1e-9 absorbs floating-point error
    // when a value lies right at the half unit.
    return 0.5 * std::pow(10.0, -decimals) + 1e-9;
}

// One printed input impedance in ohms. The point counts from 1, so it is one more than the number
// of sweep steps taken.
struct ImpedanceFigure {
    const char* name;
    int example;
    int point;
    double r;
    double x;
};

class ImpedanceFigures : public CalcTest, public ::testing::WithParamInterface<ImpedanceFigure> {};

// Both parts are compared in ohms to two decimals, so a table entry written as 50 stands for
// 50.00.
TEST_P(ImpedanceFigures, InputImpedanceMatchesThePrintedOhms) {
    const ImpedanceFigure& figure = GetParam();
    evaluateAtPoint(figure.example, figure.point);
    EXPECT_NEAR(circuit.inputR, figure.r, printedTolerance(2));
    EXPECT_NEAR(circuit.inputX, figure.x, printedTolerance(2));
}

// The row names give the swept value and the point is derived from it: in example 119, 43 MHz plus
// 14 steps of 0.5 is 50 MHz at point 15, and in example 109, 1 inch plus 28 steps of 2 is 57
// inches at point 29. Where a sweep switches slots, the later points belong to the second part, as
// with the inductor rows of example 107.
INSTANTIATE_TEST_SUITE_P(
    Examples, ImpedanceFigures,
    ::testing::Values(ImpedanceFigure{"Ex102ShuntFreeStartOnR1", 102, 1, 50, -100},
                      ImpedanceFigure{"Ex102LastPoint", 102, 20, 50, 90},
                      ImpedanceFigure{"Ex103CrossesTheDiameter", 103, 11, 20, 0},
                      ImpedanceFigure{"Ex104FirstPoint", 104, 1, 40, -20},
                      ImpedanceFigure{"Ex104LastPoint", 104, 40, 39.15, 20.61},
                      ImpedanceFigure{"Ex106ShuntCapacitorReachesR1", 106, 7, 49.05, -110.94},
                      ImpedanceFigure{"Ex107SwitchPointRepeatsEx106", 107, 7, 49.05, -110.94},
                      ImpedanceFigure{"Ex107SeriesInductorEnd", 107, 25, 49.05, 2.15},
                      ImpedanceFigure{"Ex108ZeroLengthIsTheLoad", 108, 1, 25, 0},
                      ImpedanceFigure{"Ex108At29Inches", 108, 30, 99.77, 4.19},
                      ImpedanceFigure{"Ex109At1Inch", 109, 1, 25.05, 2.00},
                      ImpedanceFigure{"Ex109At57Inches", 109, 29, 25.22, -4.10},
                      ImpedanceFigure{"Ex110At1Inch", 110, 1, 25.07, 15.86},
                      ImpedanceFigure{"Ex110At29Inches", 110, 15, 3237.56, 1079.06},
                      ImpedanceFigure{"Ex110At57Inches", 110, 29, 25.30, -32.65},
                      ImpedanceFigure{"Ex111At20Inches", 111, 21, 0.42, 54.04},
                      ImpedanceFigure{"Ex112At14Inches", 112, 15, 0.20, -32.54},
                      ImpedanceFigure{"Ex114At1Point4Inches", 114, 15, 11.39, 19.13},
                      ImpedanceFigure{"Ex115At1Point5Inches", 115, 16, 12.72, 22.28},
                      ImpedanceFigure{"Ex115At3Point6Picofarads", 115, 34, 51.74, -0.20},
                      ImpedanceFigure{"Ex116OpenStubAt1Inch", 116, 26, 51.72, -0.89},
                      ImpedanceFigure{"Ex117At18Picofarads", 117, 10, 55.59, -157.18},
                      ImpedanceFigure{"Ex118At20Picofarads", 118, 11, 46.00, -144.51},
                      ImpedanceFigure{"Ex118At440Nanohenries", 118, 33, 46.00, -6.28},
                      ImpedanceFigure{"Ex119At43MHz", 119, 1, 60.24, -38.48},
                      ImpedanceFigure{"Ex119At50MHz", 119, 15, 46.00, 0},
                      ImpedanceFigure{"Ex119At55Point5MHz", 119, 26, 37.99, 27.92},
                      ImpedanceFigure{"Ex120At12Picofarads", 120, 7, 109.82, -207.00},
                      ImpedanceFigure{"Ex120At700Nanohenries", 120, 21, 109.82, 12.91},
                      ImpedanceFigure{"Ex121FirstNetworkAlone", 121, 1, 144.20, -6.60},
                      ImpedanceFigure{"Ex121At32Picofarads", 121, 17, 44.53, -66.72},
                      ImpedanceFigure{"Ex121At210Nanohenries", 121, 38, 44.53, -0.75},
                      ImpedanceFigure{"Ex122At40Point5MHz", 122, 1, 43.81, -32.63},
                      ImpedanceFigure{"Ex122At50Point5MHz", 122, 11, 49.06, -0.98},
                      ImpedanceFigure{"Ex122At51Point5MHz", 122, 12, 50.36, 1.42},
                      ImpedanceFigure{"Ex122At76Point5MHz", 122, 37, 26.28, -0.38},
                      ImpedanceFigure{"Ex123At17Nanohenries", 123, 18, 50, 138.43},
                      ImpedanceFigure{"Ex123At0Point2Picofarads", 123, 22, 82.43, 170.06},
                      ImpedanceFigure{"Ex124At23Nanohenries", 124, 24, 50, 187.29}),
    RowName{});

// A printed figure and the number of decimals it was printed with.
struct Printed {
    double value;
    // Stored apart from the value because a double can't keep trailing zeros: 2.00 with two
    // decimals allows 0.005, while 2 with four allows only 0.00005.
    int decimals;
};

// The four figures are optional because the tutorial prints different ones for different points.
// An empty one is skipped, so a row checks just what was printed.
struct ReflectionFigure {
    const char* name;
    int example;
    int point;
    std::optional<Printed> magnitude;
    std::optional<Printed> angleDeg;
    std::optional<Printed> returnLossDb;
    std::optional<Printed> vswr;
};

// Compares only when a figure is present, and adds its name to the failure since several figures
// share one test.
void expectPrinted(const char* what, double actual, const std::optional<Printed>& printed) {
    if (printed) {
        EXPECT_NEAR(actual, printed->value, printedTolerance(printed->decimals)) << what;
    }
}

// 0 and 360 degrees are one angle: a point just below the real axis reads 359.99... .
void expectPrintedAngle(double actualDeg, const std::optional<Printed>& printed) {
    if (printed) {
        // std::remainder gives the signed difference to the nearest whole turn, between -180 and
        // 180. An actual 359.99999 against a printed 0 becomes -0.00001 and passes at four
        // decimals, where a plain subtraction would be off by almost 360.
        const double turn = std::remainder(actualDeg - printed->value, 360.0);
        EXPECT_NEAR(turn, 0, printedTolerance(printed->decimals))
            << "angle " << actualDeg << " against " << printed->value;
    }
}

// Joins the calculator state of CalcTest with one table row per test, so evaluating and drawing
// work on the fixture's circuit.
class ReflectionFigures : public CalcTest,
                          public ::testing::WithParamInterface<ReflectionFigure> {};

TEST_P(ReflectionFigures, ReflectionReadoutMatchesThePrintedFigures) {
    const ReflectionFigure& figure = GetParam();
    evaluateAtPoint(figure.example, figure.point);
    // Drawing comes before the checks because the readout itself fills in the return loss and VSWR
    // in circuit.
    drawReflectionReadout();
    expectPrinted("magnitude", circuit.gammaMag, figure.magnitude);
    expectPrintedAngle(circuit.gammaAngleDeg, figure.angleDeg);
    expectPrinted("return loss", circuit.returnLossDb, figure.returnLossDb);
    expectPrinted("VSWR", circuit.vswr, figure.vswr);
}

// Stands for an empty optional in the table, so a gap reads as a figure the tutorial doesn't give.
constexpr std::nullopt_t kNotPrinted = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Examples, ReflectionFigures,
    ::testing::Values(ReflectionFigure{"Ex101At140Ohms", 101, 29, Printed{0.4737, 4}, Printed{0, 4},
                                       kNotPrinted, kNotPrinted},
                      ReflectionFigure{"Ex105Load300Ohms", 105, 1, Printed{0.7143, 4},
                                       Printed{0, 4}, kNotPrinted, kNotPrinted},
                      ReflectionFigure{"Ex108OnTheVswr2Circle", 108, 15, Printed{0.3333, 4},
                                       kNotPrinted, kNotPrinted, Printed{2, 4}},
                      ReflectionFigure{"Ex109At57Inches", 109, 29, Printed{0.3333, 4}, kNotPrinted,
                                       Printed{-9.54, 2}, Printed{2, 4}},
                      ReflectionFigure{"Ex113TransistorInput", 113, 1, Printed{0.6907, 4},
                                       Printed{214.6, 1}, kNotPrinted, kNotPrinted},
                      ReflectionFigure{"Ex117Load500Ohms", 117, 1, Printed{0.8182, 4},
                                       Printed{0, 4}, kNotPrinted, kNotPrinted},
                      ReflectionFigure{"Ex118At440Nanohenries", 118, 33, kNotPrinted, kNotPrinted,
                                       kNotPrinted, Printed{1.17, 2}},
                      ReflectionFigure{"Ex119At43MHz", 119, 1, kNotPrinted, kNotPrinted,
                                       kNotPrinted, Printed{2.04, 2}},
                      ReflectionFigure{"Ex119At55Point5MHz", 119, 26, kNotPrinted, kNotPrinted,
                                       kNotPrinted, Printed{1.98, 2}},
                      ReflectionFigure{"Ex121At210Nanohenries", 121, 38, kNotPrinted, kNotPrinted,
                                       kNotPrinted, Printed{1.12, 2}},
                      ReflectionFigure{"Ex122At40Point5MHz", 122, 1, kNotPrinted, kNotPrinted,
                                       kNotPrinted, Printed{2.00, 2}},
                      ReflectionFigure{"Ex122At76Point5MHz", 122, 37, kNotPrinted, kNotPrinted,
                                       kNotPrinted, Printed{1.90, 2}},
                      ReflectionFigure{"Ex123At17Nanohenries", 123, 18, Printed{0.8106, 4},
                                       Printed{35.8, 1}, kNotPrinted, kNotPrinted},
                      ReflectionFigure{"Ex123At0Point2Picofarads", 123, 22, Printed{0.8032, 4},
                                       Printed{27.1, 1}, kNotPrinted, kNotPrinted},
                      ReflectionFigure{"Ex124At23Nanohenries", 124, 24, Printed{0.8821, 4},
                                       Printed{28.1, 1}, kNotPrinted, kNotPrinted}),
    RowName{});

// Figures are in millisiemens, as printed, while circuit holds siemens. Either part may be left
// out.
struct AdmittanceFigure {
    const char* name;
    int example;
    int point;
    std::optional<Printed> conductanceMs;
    std::optional<Printed> susceptanceMs;
};

class AdmittanceFigures : public CalcTest,
                          public ::testing::WithParamInterface<AdmittanceFigure> {};

TEST_P(AdmittanceFigures, AdmittanceReadoutMatchesThePrintedMillisiemens) {
    const AdmittanceFigure& figure = GetParam();
    evaluateAtPoint(figure.example, figure.point);
    // Computes inputG and inputB from the impedance, so it must run before they are read.
    drawAdmittanceReadout();
    // Scaled from siemens before comparing, so the tolerance applies to the printed millisiemens
    // digits.
    expectPrinted("G", circuit.inputG * 1000, figure.conductanceMs);
    expectPrinted("B", circuit.inputB * 1000, figure.susceptanceMs);
}

// Example 104 ties in with its impedance row: 1 / (40 - j20) = (40 + j20) / 2000, which is 20 and
// +10 millisiemens. The negative reactance turns into a positive susceptance.
INSTANTIATE_TEST_SUITE_P(
    Examples, AdmittanceFigures,
    ::testing::Values(
        AdmittanceFigure{"Ex104FirstPoint", 104, 1, Printed{20, 4}, Printed{10, 4}},
        AdmittanceFigure{"Ex104Point39", 104, 39, Printed{20, 4}, Printed{-11.11, 2}},
        AdmittanceFigure{"Ex114FirstPoint", 114, 1, Printed{30.77, 2}, Printed{46.15, 2}},
        AdmittanceFigure{"Ex114At1Point3Inches", 114, 14, Printed{27.99, 2}, kNotPrinted},
        AdmittanceFigure{"Ex114At1Point4Inches", 114, 15, Printed{22.98, 2}, kNotPrinted},
        AdmittanceFigure{"Ex115At1Point5Inches", 115, 16, Printed{19.33, 2}, kNotPrinted}),
    RowName{});

// At X = 0 the shunt reactance is a short of 10^-14 ohm; the readout's own floor then
// turns the near-zero impedance into exactly these texts.
TEST_F(CalcTest, Ex104ShortCircuitPointShowsTheFlooredAdmittance) {
    evaluateAtPoint(104, 21);
    // Makes sure point 21 really is the one where the swept value is exactly 0. If the staged
    // sweep changed, the test would stop here instead of checking some other point.
    ASSERT_EQ(slotAt(1).value, 0);
    // Leaves only this readout's texts to collect below.
    host.clearEvents();
    drawAdmittanceReadout();
    std::vector<std::string> values;
    for (const RecordedEvent& text : host.eventsOf(TraceOp::outText)) {
        // Columns 142 and 154 hold the two values and the labels start at column 10, so this picks
        // G and then B.
        if (text.x1 == 142 || text.x1 == 154) {
            values.push_back(text.text);
        }
    }
    EXPECT_EQ(values, (std::vector<std::string>{"    0.0000", "-1000.0000"}));
}

// Section N aims at the reflection coefficient 0.8 at 25 degrees.
double distanceFromTarget() {
    // The target lies at about 0.7250 + j0.3381. The distance is measured in the plane of the
    // reflection coefficient, so errors in magnitude and in angle both count.
    const double angleRad = 25 * std::numbers::pi / 180;
    return std::hypot(circuit.gammaRe - 0.8 * std::cos(angleRad),
                      circuit.gammaIm - 0.8 * std::sin(angleRad));
}

// Point 22 reads 0.8032 at 27.1 degrees. The 2.1 degrees too many make up nearly all of the
// distance: 0.8 * 0.037 radians is about 0.03.
TEST_F(CalcTest, Ex123EndsThreeHundredthsFromTheTarget) {
    evaluateAtPoint(123, 22);
    EXPECT_NEAR(distanceFromTarget(), 0.03, printedTolerance(2));
}

TEST_F(CalcTest, Ex124ComesNearestTheTargetAtItsLastPoint) {
    std::vector<double> distances;
    // Each pass stages the example anew and steps up to its point, so the distances are
    // independent of one another and stored in point order.
    for (int point = 1; point <= 24; ++point) {
        evaluateAtPoint(124, point);
        distances.push_back(distanceFromTarget());
    }
    // The last point reads 0.8821 at 28.1 degrees: about 0.082 too far out and 0.045 to the side,
    // together 0.094.
    EXPECT_NEAR(distances.back(), 0.094, printedTolerance(3));
    // min_element returns the first of equal minima, so the last point has to be strictly nearer
    // than every earlier one; a tie fails.
    EXPECT_EQ(std::min_element(distances.begin(), distances.end()), distances.end() - 1);
}

}  // namespace
}  // namespace smith::testing
