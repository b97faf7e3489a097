// Capacitors, inductors, resistors and pure reactances: one frame for all four, series
// parts adding to the impedance, shunt parts to its admittance.
#include "calc/lumped_parts.h"

#include <cmath>

#include "calc/circuit.h"
#include "calc/numeric_guards.h"

namespace smith {

namespace {

constexpr double kReactanceProductFloor = 1e-14;  // omega times pF or nH
constexpr double kSmallReactanceOhms = 1e-14;
constexpr double kSmallReactanceReplacementOhms = 1e-8;
constexpr double kSmallestShuntValueOhms = 1e-14;
constexpr double kPicofaradsPerFarad = 1e12;
constexpr double kNanohenriesPerHenry = 1e9;

// How one kind of lumped part enters the ladder.
struct LumpedPartRules {
    bool reactive;  // capacitor or inductor: zero replaced, reactance clamped
    void (*addInSeries)(Impedance& z, double value, double omega);
    void (*addInShunt)(Admittance& y, double value, double omega);
};

// omega times the part value, kept away from zero with the sign of the value.
double flooredReactanceProduct(double value, double omega) {
    double product = omega * value;
    const double sign = value / std::fabs(value);
    if (std::fabs(product) < kReactanceProductFloor) {
        product = kReactanceProductFloor * sign;
    }
    return product;
}

// Keeps a reactance off zero and below the bound that the chart can still place.
double clampedReactance(double ohms) {
    if (std::fabs(ohms) < kSmallReactanceOhms) {
        ohms = kSmallReactanceReplacementOhms;
    }
    const double sign = ohms / std::fabs(ohms);
    if (std::fabs(ohms) > kLargeReactanceOhms) {
        ohms = kLargeReactanceOhms * sign;
    }
    return ohms;
}

void addSeriesCapacitor(Impedance& z, double picofarads, double omega) {
    z.reactanceOhms =
        z.reactanceOhms - kPicofaradsPerFarad / flooredReactanceProduct(picofarads, omega);
}

void addShuntCapacitor(Admittance& y, double picofarads, double omega) {
    y.susceptanceSiemens = omega * picofarads / kPicofaradsPerFarad + y.susceptanceSiemens;
}

void addSeriesInductor(Impedance& z, double nanohenries, double omega) {
    z.reactanceOhms =
        z.reactanceOhms + flooredReactanceProduct(nanohenries, omega) / kNanohenriesPerHenry;
}

// The value is never 0 here and omega never is, so the plain product is safe.
void addShuntInductor(Admittance& y, double nanohenries, double omega) {
    y.susceptanceSiemens = y.susceptanceSiemens - kNanohenriesPerHenry / (omega * nanohenries);
}

void addSeriesResistor(Impedance& z, double ohms, double /*omega*/) {
    z.resistanceOhms = z.resistanceOhms + ohms;
}

// A shunt resistor of 0 or less is a short of 10^-14 ohm.
void addShuntResistor(Admittance& y, double ohms, double /*omega*/) {
    const double resistance = ohms < kSmallestShuntValueOhms ? kSmallestShuntValueOhms : ohms;
    y.conductanceSiemens = y.conductanceSiemens + 1 / resistance;
}

void addSeriesReactance(Impedance& z, double ohms, double /*omega*/) {
    z.reactanceOhms = z.reactanceOhms + ohms;
}

void addShuntReactance(Admittance& y, double ohms, double /*omega*/) {
    const double reactance =
        std::fabs(ohms) < kSmallestShuntValueOhms ? kSmallestShuntValueOhms : ohms;
    y.susceptanceSiemens = y.susceptanceSiemens - 1 / reactance;
}

constexpr LumpedPartRules kCapacitorRules{true, addSeriesCapacitor, addShuntCapacitor};
constexpr LumpedPartRules kInductorRules{true, addSeriesInductor, addShuntInductor};
constexpr LumpedPartRules kResistorRules{false, addSeriesResistor, addShuntResistor};
constexpr LumpedPartRules kReactanceRules{false, addSeriesReactance, addShuntReactance};

void applyLumpedPart(const LumpedPartRules& rules, Impedance& z, const PartSlot& part,
                     double omega) {
    const double value = rules.reactive && part.value == 0 ? kZeroReactivePartValue : part.value;
    if (part.link == kLinkSeries) {
        rules.addInSeries(z, value, omega);
    }
    // The clamps act on the impedance whatever the link, also before a shunt part.
    if (rules.reactive) {
        z.reactanceOhms = clampedReactance(z.reactanceOhms);
    }
    if (part.link == kLinkShunt) {
        Admittance y = admittanceOf(z);
        rules.addInShunt(y, value, omega);
        z = impedanceOf(y);
    }
}

}  // namespace

void applyCapacitor(Impedance& running, const PartSlot& part, const AnalysisFrequency& at) {
    applyLumpedPart(kCapacitorRules, running, part, at.omega);
}
void applyInductor(Impedance& running, const PartSlot& part, const AnalysisFrequency& at) {
    applyLumpedPart(kInductorRules, running, part, at.omega);
}
void applyResistor(Impedance& running, const PartSlot& part, const AnalysisFrequency& at) {
    applyLumpedPart(kResistorRules, running, part, at.omega);
}
void applyReactance(Impedance& running, const PartSlot& part, const AnalysisFrequency& at) {
    applyLumpedPart(kReactanceRules, running, part, at.omega);
}

}  // namespace smith
