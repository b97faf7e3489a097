/*
 * Evaluates a ladder by carrying one impedance from the load through slots 1 to 5, each part's
 * formula changing it in place. The frequency is settled first, because both the measured load and
 * the formulas depend on it. The version that keeps every node and the one that keeps only the
 * input apply parts through the same helper, so they must go on visiting the slots in the same
 * order.
 */
#include "calc/network.h"

#include <cmath>
#include <cstddef>

#include "calc/part_kinds.h"
#include "touchstone/touchstone.h"

namespace smith {

namespace {

constexpr double kOmegaPerMHz = 6283185.307;   // 2 pi 10^6, radians per second per MHz
constexpr double kZeroFrequencyMHz = 0.00001;  // stands in for 0 MHz, so omega is never 0
constexpr double kLoadFloorOhms = 1e-14;

// A frequency of 0 or below cannot be evaluated.
double evaluatedFrequencyMHz(double frequencyMHz) {
    if (frequencyMHz == 0) {
        frequencyMHz = kZeroFrequencyMHz;
    }
    return std::fabs(frequencyMHz);
}

std::optional<Impedance> measuredImpedance(const Network& network, double frequencyMHz) {
    Impedance measured;
    // The null test must stay first: it guards the dereference in the lookup.
    if (network.measuredLoad == nullptr ||
        !measuredImpedanceAt(*network.measuredLoad, frequencyMHz, measured)) {
        return std::nullopt;
    }
    return measured;
}

// A wire, or a kind that is no part, leaves the impedance as it is.
void applyPart(Impedance& running, const PartSlot& part, const AnalysisFrequency& at) {
    if (const PartFormula formula = partKindInfo(part.kind).evaluate) {
        formula(running, part, at);
    }
}

}  // namespace

AnalysisFrequency analysisFrequency(double frequencyMHz, double speedOfLight) {
    const double evaluatedMHz = evaluatedFrequencyMHz(frequencyMHz);
    return {.frequencyMHz = evaluatedMHz,
            .omega = kOmegaPerMHz * evaluatedMHz,
            .speedOfLight = speedOfLight};
}

AnalysisFrequency analysisFrequency(const Network& network) {
    return analysisFrequency(network.slots[kFrequencySlot].value, network.speedOfLight);
}

Impedance flooredLoad(Impedance load) {
    // The resistance test is signed, the reactance test goes by magnitude: -5 - j3 becomes 10^-14
    // - j3.
    if (load.resistanceOhms < kLoadFloorOhms) {
        load.resistanceOhms = kLoadFloorOhms;
    }
    if (std::fabs(load.reactanceOhms) < kLoadFloorOhms) {
        load.reactanceOhms = kLoadFloorOhms;  // a tiny negative reactance becomes positive
    }
    return load;
}

Impedance evaluatedLoad(const Network& network, const AnalysisFrequency& at) {
    // A measured impedance replaces resistance and reactance together, and the floor applies to
    // whichever load is taken.
    return flooredLoad(measuredImpedance(network, at.frequencyMHz).value_or(network.load));
}

Impedance throughPart(Impedance towardsLoad, const PartSlot& part, const AnalysisFrequency& at) {
    applyPart(towardsLoad, part, at);
    return towardsLoad;
}

NodeImpedances ladderNodes(Impedance load, const PartSlots& slots, const AnalysisFrequency& at) {
    NodeImpedances nodes{};
    nodes[0] = load;
    for (std::size_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        // Each node starts as a copy of the one before: 50 ohms, a series resistor of 25 in slot 1
        // and wires after it give 50 at node 0 and 75 at nodes 1 to 5.
        nodes[slot] = nodes[slot - 1];
        applyPart(nodes[slot], slots[slot], at);
    }
    return nodes;
}

Impedance ladderInput(Impedance load, const PartSlots& slots, const AnalysisFrequency& at) {
    for (std::size_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        applyPart(load, slots[slot], at);
    }
    return load;
}

NodeImpedances nodeImpedances(const Network& network) {
    const AnalysisFrequency at = analysisFrequency(network);
    return ladderNodes(evaluatedLoad(network, at), network.slots, at);
}

Impedance inputImpedance(const Network& network) {
    const AnalysisFrequency at = analysisFrequency(network);
    return ladderInput(evaluatedLoad(network, at), network.slots, at);
}

std::optional<Impedance> measuredLoadImpedance(const Network& network) {
    return measuredImpedance(network, analysisFrequency(network).frequencyMHz);
}

Network atFrequency(Network network, double frequencyMHz) {
    // Changes the by-value copy only; a frequency of 0 is stored as given and replaced when
    // evaluated.
    network.slots[kFrequencySlot].value = frequencyMHz;
    return network;
}

void settleEvaluatedValues(PartSlots& slots) {
    PartSlot& frequency = slots[kFrequencySlot];
    frequency.value = evaluatedFrequencyMHz(frequency.value);
    for (std::size_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        PartSlot& part = slots[slot];
        if (part.value == 0) {
            part.value = partKindInfo(part.kind).zeroValueStandIn;
        }
    }
}

NodeImpedances settleAndEvaluate(Network& network) {
    settleEvaluatedValues(network.slots);
    const NodeImpedances nodes = nodeImpedances(network);
    // The load is overwritten, so where a later frequency lies outside the measured file, the
    // fallback is this last evaluated load, not the one first given.
    network.load = nodes[0];
    return nodes;
}

}  // namespace smith
