// The floors, substitutions and clamps of the ladder evaluation: the values that decide
// the extremes of a sweep, and the values stored back into the circuit.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "calc_fixture.h"

namespace smith::testing {
namespace {

using enum PartKind;

// Uses the rounded 2 pi * 10^6 of the evaluation, not std::numbers::pi, because omega is compared
// with EXPECT_EQ, where a difference in the last digits would fail.
constexpr double kOmegaAt100MHz = 6283185.307 * 100;

void setLoad(double r, double x) {
    circuit.loadR = r;
    circuit.loadX = x;
}

using LadderGuards = CalcTest;

// Pins the starting point that other tests here build on without setting it: a load of 50 + j0
// ohms at 100 MHz.
TEST_F(LadderGuards, AResetNetworkIsTheLoadItself) {
    evaluateNetwork();
    EXPECT_EQ(circuit.inputR, 50);
    EXPECT_EQ(circuit.inputX, 0);
    EXPECT_EQ(circuit.omega, kOmegaAt100MHz);
}

// The substitute is 0.00001 MHz. It must be written back to the frequency slot, and omega must
// come from it, about 62.8 rad/s, not from the 0.
TEST_F(LadderGuards, AZeroFrequencyIsEvaluatedAtTenHertzAndStoredThere) {
    frequencyMHz() = 0;
    evaluateNetwork();
    EXPECT_EQ(frequencyMHz(), 0.00001);
    EXPECT_EQ(circuit.omega, 6283185.307 * 0.00001);
}

TEST_F(LadderGuards, ANegativeFrequencyBecomesPositiveForGood) {
    frequencyMHz() = -100;
    evaluateNetwork();
    EXPECT_EQ(frequencyMHz(), 100);
    EXPECT_EQ(circuit.omega, kOmegaAt100MHz);
}

TEST_F(LadderGuards, ZeroCapacitorsAndInductorsAreReplacedInTheirSlots) {
    placePart({1, PartKind::capacitor, kLinkShunt, 0});
    placePart({2, PartKind::inductor, kLinkSeries, 0});
    placePart({3, PartKind::resistor, kLinkSeries, 0});
    evaluateNetwork();
    EXPECT_EQ(slotAt(1).value, 0.000001);
    EXPECT_EQ(slotAt(2).value, 0.000001);
    EXPECT_EQ(slotAt(3).value, 0) << "a resistor of 0 is a valid part";
}

// One part on a load; the expected impedance is written the way the guard produces it.
struct SinglePartCase {
    const char* name;
    double loadR;
    double loadX;
    double frequencyMHz;
    PartPlacement part;
    double expectedR;
    double expectedX;
};

constexpr SinglePartCase kSinglePartCases[] = {
    {"SeriesZeroCapacitorAt100MHz",
     50,
     0,
     100,
     {1, capacitor, 'S', 0},
     50,
     -1e12 / (kOmegaAt100MHz * 0.000001)},
    {"SeriesZeroCapacitorAtZeroFrequencyIsClamped", 50, 0, 0, {1, capacitor, 'S', 0}, 50, -1e12},
    {"SeriesTinyNegativeCapacitorKeepsItsSignThroughTheFloor",
     50,
     0,
     0,
     {1, capacitor, 'S', -1e-30},
     50,
     1e12},
    {"SeriesZeroInductor", 50, 0, 100, {1, inductor, 'S', 0}, 50, kOmegaAt100MHz * 0.000001 / 1e9},
    {"SeriesInductorHugeReactanceIsClamped", 50, 0, 100, {1, inductor, 'S', 1e20}, 50, 1e12},
    {"SeriesNegativeResistorLowersR", 50, 7, 100, {1, resistor, 'S', -10}, 40, 7},
    {"SeriesReactanceAddsRawValue", 50, 7, 100, {1, reactance, 'S', -100}, 50, -93},
    {"ClampOnlyForCapacitorWithUnknownLink", 50, 0, 100, {1, capacitor, 'Q', 5}, 50, 1e-8},
    {"SmallNegativeReactanceClampsPositive", 50, -1e-15, 100, {1, inductor, 'Q', 5}, 50, 1e-8},
    {"LargeNegativeReactanceClampsToBound", 50, -5e12, 100, {1, capacitor, 'Q', 5}, 50, -1e12},
    {"ResistorWithUnknownLinkChangesNothing", 50, 0, 100, {1, resistor, 'Q', 5}, 50, 0},
    {"ReactanceWithUnknownLinkChangesNothing", 50, -5e12, 100, {1, reactance, 'Q', 5}, 50, -5e12},
};

class SinglePart : public CalcTest, public ::testing::WithParamInterface<SinglePartCase> {};

TEST_P(SinglePart, GivesTheGuardedImpedance) {
    const SinglePartCase& row = GetParam();
    setLoad(row.loadR, row.loadX);
    frequencyMHz() = row.frequencyMHz;
    placePart(row.part);
    // The frequency and part value are replaced before they are used, so a row may hold 0 for both
    // and still expect a finite result.
    evaluateNetwork();
    EXPECT_DOUBLE_EQ(circuit.inputR, row.expectedR);
    EXPECT_DOUBLE_EQ(circuit.inputX, row.expectedX);
}

INSTANTIATE_TEST_SUITE_P(Guards, SinglePart, ::testing::ValuesIn(kSinglePartCases), RowName{});

// A shunt part adds to the admittance: the input is the impedance of the load's
// admittance plus the part's.
struct ShuntCase {
    const char* name;
    PartPlacement part;
    double expectedG;
    double expectedB;
};

// The load is the reset 50 ohms, hence 0.02 S in each row. A shunt resistor of 0 or less counts as
// 1e-14 ohm, which adds 1e14 S; a reactance of +1e-14 ohm adds -1e14 S. At 100 MHz, 10 pF add
// about 0.00628 S and 100 nH about -0.0159 S.
constexpr ShuntCase kShuntCases[] = {
    {"ZeroResistorIsAShortOfTenToMinus14", {1, resistor, 'P', 0}, 0.02 + 1e14, 0},
    {"NegativeResistorIsTheSameShort", {1, resistor, 'P', -5}, 0.02 + 1e14, 0},
    {"ZeroReactanceIsAShortOfPlusTenToMinus14", {1, reactance, 'P', 0}, 0.02, -1e14},
    {"TinyNegativeReactanceBecomesPositive", {1, reactance, 'P', -1e-15}, 0.02, -1e14},
    {"CapacitorAddsOmegaC", {1, capacitor, 'P', 10}, 0.02, kOmegaAt100MHz * 10 / 1e12},
    {"InductorSubtractsOneOverOmegaL",
     {1, inductor, 'P', 100},
     0.02,
     -1e9 / (kOmegaAt100MHz * 100)},
};

class ShuntPart : public CalcTest, public ::testing::WithParamInterface<ShuntCase> {};

TEST_P(ShuntPart, AddsItsAdmittanceToTheLoadsAdmittance) {
    const ShuntCase& row = GetParam();
    placePart(row.part);
    evaluateNetwork();
    // The reactive parts' clamp makes the load 50 + j1e-8, within 10^-9 of 0.02 S.
    const std::complex<double> expected = 1.0 / std::complex<double>(row.expectedG, row.expectedB);
    EXPECT_NEAR(circuit.inputR, expected.real(), expected.real() * 1e-9);
    // The limit is scaled by the magnitude, not by the imaginary part: in the resistor rows that
    // part is 0 and would leave no tolerance at all.
    EXPECT_NEAR(circuit.inputX, expected.imag(), std::abs(expected) * 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Guards, ShuntPart, ::testing::ValuesIn(kShuntCases), RowName{});

// The result follows from a floor of 1e-14 under R² + X². Here the sum is only 2e-28, so G = 1e-14
// / 1e-14 = 1 and B = -1, where the exact inverse would be 5e13 each way.
TEST_F(LadderGuards, AFlooredZeroLoadConvertsToOneMinusJOneSiemens) {
    setLoad(0, 0);
    floorLoadAsSweepLoopDoes();
    EXPECT_EQ(circuit.loadR, 1e-14);
    EXPECT_EQ(circuit.loadX, 1e-14);
    // The conversion works on the input impedance, not on the load, so the floored load has to be
    // copied there first.
    circuit.inputR = circuit.loadR;
    circuit.inputX = circuit.loadX;
    impedanceToAdmittance();
    EXPECT_DOUBLE_EQ(circuit.inputG, 1);
    EXPECT_DOUBLE_EQ(circuit.inputB, -1);
}

// With the denominator floored, a zero numerator gives 0 rather than NaN. The second conversion
// starts from the zero admittance the first one left, so the order of the two calls matters.
TEST_F(LadderGuards, ConversionsOfZeroStayZeroInsteadOfDividingByZero) {
    circuit.inputR = 0;
    circuit.inputX = 0;
    impedanceToAdmittance();
    EXPECT_EQ(circuit.inputG, 0);
    EXPECT_EQ(circuit.inputB, 0);
    admittanceToImpedance();
    EXPECT_EQ(circuit.inputR, 0);
    EXPECT_EQ(circuit.inputX, 0);
}

// Evaluates two parts side by side, then again with a slot between them that must be skipped. Both
// results must be equal to the bit, since a skipped slot may not even round the running impedance.
TEST_F(LadderGuards, WiresAndUnknownKindsTakeNoPart) {
    const PartPlacement first{1, PartKind::capacitor, kLinkShunt, 12};
    const PartPlacement last{2, PartKind::inductor, kLinkSeries, 180};
    placePart(first);
    placePart(last);
    evaluateNetwork();
    const double withoutGapR = circuit.inputR;
    const double withoutGapX = circuit.inputX;

    for (const PartKind gapKind : {PartKind::wire, kNoSuchKind, PartKind::frequency}) {
        // Clears the previous pass, whose evaluation and parts are still in the shared records.
        resetCircuit();
        placePart(first);
        // The gap gets a shunt link, a value and a line impedance on purpose: if its kind were
        // taken for a real part, the result would change.
        placePart({2, gapKind, kLinkShunt, 99, 0, 50});
        placePart({3, last.part});
        evaluateNetwork();
        EXPECT_EQ(circuit.inputR, withoutGapR) << "gap kind " << letterOf(gapKind);
        EXPECT_EQ(circuit.inputX, withoutGapX) << "gap kind " << letterOf(gapKind);
    }
}

// --- Lines and stubs --------------------------------------------------------------------

// Length and speed chosen so that the electrical length is a tangent pole to the bit.
void placeLineAtExactAngle(double turnsOfQuarterWave, double loadR, double lineZ0) {
    // A speed of 4 inches per microsecond at 1 MHz makes the wavelength 4 inches, so a length in
    // inches is also a count of quarter waves. This replaces the speed that SetUp stored.
    circuit.speedOfLight = 4;
    frequencyMHz() = 1;
    setLoad(loadR, 0);
    placePart({1, PartKind::line, kLinkSeries, turnsOfQuarterWave, 0, lineZ0});
}

// Takes the tangent rather than the angle, so that the pole test can pass the tangent of the
// shifted angle.
std::complex<double> lineInput(std::complex<double> load, double lineZ0, double tangent) {
    const std::complex<double> j{0, 1};
    return lineZ0 * (load + j * lineZ0 * tangent) / (lineZ0 + j * load * tangent);
}

// At the pole the angle is moved back by 0.000001 rad, which makes the tangent about 1e6. With 25
// ohms on a 50 ohm line, R stays at 50 * 50 / 25 = 100 within 1e-6, but X becomes about 1.5e-4
// ohm. That small reactance is the visible sign of the shift, so the last check demands more than
// 1e-5.
TEST_F(LadderGuards, QuarterWaveLineAtTheExactPoleUsesTheShiftedAngle) {
    struct PoleCase {
        const char* name;
        double lengthInches;
        double poleRad;
    };
    const PoleCase poles[] = {{"quarter wave", 1, std::numbers::pi / 2},
                              {"three quarter waves", 3, 3 * std::numbers::pi / 2}};
    for (const PoleCase& pole : poles) {
        resetCircuit();
        placeLineAtExactAngle(pole.lengthInches, 25, 50);
        // The case is reached only if the computed angle equals the pole bit for bit. The
        // assertion repeats the arithmetic and stops the test if rounding ever moves it off.
        ASSERT_EQ(2 * std::numbers::pi * pole.lengthInches * 1 / 4, pole.poleRad) << pole.name;
        evaluateNetwork();
        const std::complex<double> expected = lineInput(25, 50, std::tan(pole.poleRad - 0.000001));
        EXPECT_NEAR(circuit.inputR, 100, 1e-6) << pole.name;
        EXPECT_NEAR(circuit.inputR, expected.real(), 1e-9) << pole.name;
        EXPECT_NEAR(circuit.inputX, expected.imag(), 1e-9) << pole.name;
        EXPECT_GT(std::fabs(circuit.inputX), 1e-5) << pole.name << ": the shift shows in X";
    }
}

TEST_F(LadderGuards, LineOfZeroLengthLeavesTheImpedance) {
    setLoad(37, -12);
    placePart({1, PartKind::line, kLinkSeries, 0, 0, 75});
    evaluateNetwork();
    // Equality within a few units in the last place, because the line's arithmetic still runs with
    // a tangent of 0 and may round.
    EXPECT_DOUBLE_EQ(circuit.inputR, 37);
    EXPECT_DOUBLE_EQ(circuit.inputX, -12);
}

// A line impedance of 0 cannot serve as a divisor, so the line is passed over and the load must
// come back exactly, with no rounding allowed.
TEST_F(LadderGuards, LineWithoutCharacteristicImpedanceTakesNoPart) {
    setLoad(37, -12);
    placePart({1, PartKind::line, kLinkSeries, 10, 0, 0});
    evaluateNetwork();
    EXPECT_EQ(circuit.inputR, 37);
    EXPECT_EQ(circuit.inputX, -12);
}

// A pure reactance x = 1/t at the end of a line is an open circuit at its input.
TEST_F(LadderGuards, LineTurningAReactanceIntoAnOpenCircuitGivesTheOpenEnd) {
    // The wavelength is 8 inches here, so the 1 inch line below turns the angle by pi / 4.
    circuit.speedOfLight = 8;
    frequencyMHz() = 1;
    placePart({1, PartKind::line, kLinkSeries, 1, 0, 50});  // an eighth wave: t close to 1
    // Sine over cosine rather than std::tan, because the last bit counts: the denominator 1 - (X /
    // 50) * t has to be exactly 0, not merely small.
    const double t = std::sin(std::numbers::pi / 4) / std::cos(std::numbers::pi / 4);
    setLoad(0, 50 / t);
    ASSERT_EQ((circuit.loadX / 50) * t, 1) << "precondition: the denominator is exactly 0";
    evaluateNetwork();
    EXPECT_EQ(circuit.inputR, 0);
    EXPECT_EQ(circuit.inputX, 1e12);
    EXPECT_TRUE(std::isfinite(circuit.gammaAngleDeg));
}

// An angle of 0 is replaced by 0.00001 rad, so t is about 1e-5. The shorted stub then adds about
// -1 / (1e-5 * 50) = -2000 S, and the open one only about 2e-7 S. The open stub's far end of 10^6
// times 50 ohms also adds 2e-8 S to G, which the 1e-12 limit is tight enough to see.
TEST_F(LadderGuards, StubsOfZeroLengthUseTenMicroradians) {
    const double t = std::tan(0.00001);
    placePart({1, PartKind::stub, kLinkShortedStub, 0, 0, 50});
    evaluateNetwork();
    impedanceToAdmittance();  // as the admittance readout does
    EXPECT_NEAR(circuit.inputB, -1 / (t * 50), 1e-6) << "a near short";

    resetCircuit();
    placePart({1, PartKind::stub, kLinkOpenStub, 0, 0, 50});
    evaluateNetwork();
    impedanceToAdmittance();
    EXPECT_NEAR(circuit.inputB, t / 50, 1e-9) << "a tiny capacitive susceptance";
    EXPECT_NEAR(circuit.inputG, 0.02 + 1 / (1e6 * 50), 1e-12) << "the far end's 10^6";
}

// 'P' is a link for other parts but names no far end for a stub. The load must come back exactly.
TEST_F(LadderGuards, StubWithAnUnknownFarEndTakesNoPart) {
    setLoad(37, -12);
    placePart({1, stub, 'P', 3, 0, 50});
    evaluateNetwork();
    EXPECT_EQ(circuit.inputR, 37);
    EXPECT_EQ(circuit.inputX, -12);
}

// Without a line impedance a stub adds nothing, yet like every shunt part it converts the
// running impedance to an admittance and back: 10^-8 ohm meets the conversion's floor.
TEST_F(LadderGuards, StubWithoutImpedanceStillConvertsTheRunningImpedance) {
    // Traced through: R² is 1e-16, below the floor of 1e-14, so G = 1e-8 / 1e-14 = 1e6 S.
    // Converting back gives 1e6 / 1e12 = 1e-6 ohm, a hundred times the load. Skipping the stub
    // altogether would leave 1e-8 and fail here.
    for (const char farEnd : {kLinkShortedStub, kLinkOpenStub}) {
        resetCircuit();
        setLoad(1e-8, 0);
        placePart({1, PartKind::stub, farEnd, 3, 0, 0});
        evaluateNetwork();
        EXPECT_NEAR(circuit.inputR, 1e-6, 1e-18) << "far end " << farEnd;
        EXPECT_EQ(circuit.inputX, 0) << "far end " << farEnd;
    }
}

}  // namespace
}  // namespace smith::testing
