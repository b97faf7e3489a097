// Capacitors, inductors, resistors and pure reactances: one frame for all four, series
// parts adding to the running impedance, shunt parts to the running admittance.
#include "calc/lumped_parts.h"

#include <cmath>

#include "calc/circuit.h"
#include "calc/evaluate.h"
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
    bool reactive;                      // capacitor or inductor: zero replaced, reactance clamped
    void (*addInSeries)(double value);  // changes inputR or inputX
    void (*addInShunt)(double value);   // changes inputG or inputB
};

// omega times the part value, kept away from zero with the sign of the value.
double flooredReactanceProduct(double value) {
    double product = circuit.omega * value;
    const double sign = value / std::fabs(value);
    if (std::fabs(product) < kReactanceProductFloor) {
        product = kReactanceProductFloor * sign;
    }
    return product;
}

// Keeps the running reactance off zero and below the bound that the chart can still place.
void clampReactance() {
    if (std::fabs(circuit.inputX) < kSmallReactanceOhms) {
        circuit.inputX = kSmallReactanceReplacementOhms;
    }
    const double sign = circuit.inputX / std::fabs(circuit.inputX);
    if (std::fabs(circuit.inputX) > kLargeReactanceOhms) {
        circuit.inputX = kLargeReactanceOhms * sign;
    }
}

void addSeriesCapacitor(double picofarads) {
    circuit.inputX = circuit.inputX - kPicofaradsPerFarad / flooredReactanceProduct(picofarads);
}

void addShuntCapacitor(double picofarads) {
    circuit.inputB = circuit.omega * picofarads / kPicofaradsPerFarad + circuit.inputB;
}

void addSeriesInductor(double nanohenries) {
    circuit.inputX = circuit.inputX + flooredReactanceProduct(nanohenries) / kNanohenriesPerHenry;
}

// The value is never 0 here and omega never is, so the plain product is safe.
void addShuntInductor(double nanohenries) {
    circuit.inputB = circuit.inputB - kNanohenriesPerHenry / (circuit.omega * nanohenries);
}

void addSeriesResistor(double ohms) {
    circuit.inputR = circuit.inputR + ohms;
}

// A shunt resistor of 0 or less is a short of 10^-14 ohm.
void addShuntResistor(double ohms) {
    const double resistance = ohms < kSmallestShuntValueOhms ? kSmallestShuntValueOhms : ohms;
    circuit.inputG = circuit.inputG + 1 / resistance;
}

void addSeriesReactance(double ohms) {
    circuit.inputX = circuit.inputX + ohms;
}

void addShuntReactance(double ohms) {
    const double reactance =
        std::fabs(ohms) < kSmallestShuntValueOhms ? kSmallestShuntValueOhms : ohms;
    circuit.inputB = circuit.inputB - 1 / reactance;
}

constexpr LumpedPartRules kCapacitorRules{true, addSeriesCapacitor, addShuntCapacitor};
constexpr LumpedPartRules kInductorRules{true, addSeriesInductor, addShuntInductor};
constexpr LumpedPartRules kResistorRules{false, addSeriesResistor, addShuntResistor};
constexpr LumpedPartRules kReactanceRules{false, addSeriesReactance, addShuntReactance};

void applyLumpedPart(const LumpedPartRules& rules) {
    PartSlot& slot = slotAt(circuit.currentSlot);
    if (rules.reactive && slot.value == 0) {
        slot.value = kZeroReactivePartValue;  // stored: the panel shows what was evaluated
    }
    if (slot.link == kLinkSeries) {
        rules.addInSeries(slot.value);
    }
    // The clamps act on the running impedance whatever the link, also before a shunt part.
    if (rules.reactive) {
        clampReactance();
    }
    if (slot.link == kLinkShunt) {
        impedanceToAdmittance();
        rules.addInShunt(slot.value);
        admittanceToImpedance();
    }
}

}  // namespace

void applyCapacitor() {
    applyLumpedPart(kCapacitorRules);
}
void applyInductor() {
    applyLumpedPart(kInductorRules);
}
void applyResistor() {
    applyLumpedPart(kResistorRules);
}
void applyReactance() {
    applyLumpedPart(kReactanceRules);
}

}  // namespace smith
