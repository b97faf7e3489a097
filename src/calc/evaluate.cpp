#include "calc/evaluate.h"

#include <cmath>

#include "calc/circuit.h"
#include "calc/numeric_guards.h"
#include "calc/part_kinds.h"
#include "calc/reflection.h"

namespace smith {

namespace {

constexpr double kOmegaPerMHz = 6283185.307;   // 2 pi 10^6, radians per second per MHz
constexpr double kZeroFrequencyMHz = 0.00001;  // stands in for 0 MHz, so omega is never 0

// A frequency of 0 or below cannot be evaluated; the corrected value stays in the slot.
void correctFrequency() {
    double& frequency = frequencyMHz();
    if (frequency == 0) {
        frequency = kZeroFrequencyMHz;
    }
    frequency = std::fabs(frequency);
}

// A wire, or a kind that is no part, leaves the running impedance as it is.
void applyCurrentPart() {
    if (const auto evaluate = partKindInfo(slotAt(circuit.currentSlot).kind).evaluate) {
        evaluate();
    }
}

}  // namespace

void evaluateNetwork() {
    circuit.inputR = circuit.loadR;
    circuit.inputX = circuit.loadX;
    correctFrequency();
    circuit.omega = kOmegaPerMHz * frequencyMHz();
    forEachSlot(kFirstPartSlot, kLastPartSlot, applyCurrentPart);
    gammaFromImpedance();
    gammaToPolar();
}

void impedanceToAdmittance() {
    const double squared = flooredSquaredMagnitude(circuit.inputR, circuit.inputX);
    circuit.inputG = circuit.inputR / squared;
    circuit.inputB = -circuit.inputX / squared;
}

void admittanceToImpedance() {
    const double squared = flooredSquaredMagnitude(circuit.inputG, circuit.inputB);
    circuit.inputR = circuit.inputG / squared;
    circuit.inputX = -circuit.inputB / squared;
}

}  // namespace smith
