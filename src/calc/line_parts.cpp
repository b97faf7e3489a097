// Lossless lines in cascade and lossless stubs in shunt, of any velocity factor.
#include "calc/line_parts.h"

#include <cmath>
#include <numbers>

#include "calc/circuit.h"
#include "calc/numeric_guards.h"

namespace smith {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kQuarterTurn = std::numbers::pi / 2;           // first pole of the tangent
constexpr double kThreeQuarterTurn = 3 * std::numbers::pi / 2;  // second pole
constexpr double kPoleOffsetRad = 0.000001;  // tangent about 10^6 instead of infinite
constexpr double kZeroStubLengthRad = 0.00001;
constexpr double kOpenEndResistance = 1e6;  // normalised: the far end of an open stub
constexpr double kOpenEndResistanceSquared = 1e12;

// Radians along the part's line at the analysis frequency: its wave moves at the speed
// of light times its velocity factor, so its wavelength is that much shorter. A factor of
// 1 divides by the speed of light itself, to the last digit.
double electricalLength(const PartSlot& part, const AnalysisFrequency& at) {
    return kTwoPi * part.value * at.frequencyMHz / (at.speedOfLight * part.velocityFactor);
}

// Only the first two poles are moved; the tutorial's lines are never longer.
double poleGuarded(double angleRad) {
    if (angleRad == kQuarterTurn) {
        return kQuarterTurn - kPoleOffsetRad;
    }
    if (angleRad == kThreeQuarterTurn) {
        return kThreeQuarterTurn - kPoleOffsetRad;
    }
    return angleRad;
}

double tangent(double angleRad) {
    return std::sin(angleRad) / std::cos(angleRad);
}

// The input impedance of a stub, in ohms.
Impedance shortedStubImpedance(double t, double lineZ0) {
    return {0, t * lineZ0};
}

// The line relation with the far end terminated in 10^6 + j0 (normalised).
Impedance openStubImpedance(double t, double lineZ0) {
    const double squaredTangent = t * t;
    const double denominator = 1 + kOpenEndResistanceSquared * squaredTangent;
    return {(kOpenEndResistance + kOpenEndResistance * squaredTangent) * lineZ0 / denominator,
            (t - kOpenEndResistanceSquared * t) * lineZ0 / denominator};
}

}  // namespace

// A line without a characteristic impedance is no part: the impedance passes unchanged.
// When the line turns a pure reactance into a true open circuit (denominator 0), the
// input is 0 + j10^12 ohms, the open end of the chart.
void applyLine(Impedance& running, const PartSlot& part, const AnalysisFrequency& at) {
    const double lineZ0 = part.lineZ0;
    if (lineZ0 == 0) {
        return;
    }
    const double r = running.resistanceOhms / lineZ0;
    const double x = running.reactanceOhms / lineZ0;
    const double t = tangent(poleGuarded(electricalLength(part, at)));
    const double rt = r * t;
    const double oneMinusXt = 1 - x * t;
    const double xPlusT = x + t;
    const double denominator = rt * rt + oneMinusXt * oneMinusXt;
    if (denominator == 0) {
        running = {0, kLargeReactanceOhms};
        return;
    }
    running = {(r * oneMinusXt + xPlusT * rt) * lineZ0 / denominator,
               (xPlusT * oneMinusXt - r * rt) * lineZ0 / denominator};
}

// A stub whose far end is neither shorted nor open is no part: the impedance passes
// unchanged. One without a characteristic impedance adds no admittance, but the impedance
// still goes through both conversions and their floors.
void applyStub(Impedance& running, const PartSlot& part, const AnalysisFrequency& at) {
    const double lineZ0 = part.lineZ0;
    const bool shorted = part.link == kLinkShortedStub;
    if (!shorted && part.link != kLinkOpenStub) {
        return;
    }
    double angleRad = poleGuarded(electricalLength(part, at));
    if (angleRad == 0) {
        angleRad = kZeroStubLengthRad;
    }
    const double t = tangent(angleRad);
    const Impedance stub = shorted ? shortedStubImpedance(t, lineZ0) : openStubImpedance(t, lineZ0);
    const Admittance stubAdmittance = admittanceOf(stub);
    Admittance y = admittanceOf(running);
    y.conductanceSiemens = y.conductanceSiemens + stubAdmittance.conductanceSiemens;
    y.susceptanceSiemens = y.susceptanceSiemens + stubAdmittance.susceptanceSiemens;
    running = impedanceOf(y);
}

}  // namespace smith
