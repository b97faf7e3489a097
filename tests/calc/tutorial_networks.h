// The calculator tests' own copy of the 24 worked examples' networks: loads, parts,
// frequencies and sweep plans, written into the records as the staging would. The
// tutorial's tests check it against the examples themselves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "calc/circuit.h"
#include "calc_fixture.h"

namespace smith::testing {

// Holds a fixed table of networks and writes a chosen one into the global records that the
// calculator works on. A row is found by its number or reached by walking the table, then staged:
// load, frequency and parts go into the circuit, the sweep's slots and step counts into sweepPlan.
// Staging overwrites that shared state, so one network stands at a time and a test stages before
// it evaluates or advances the sweep. The rows themselves are const and are never changed by a
// sweep.
struct ExampleNetwork {
    int number;
    double loadR;
    double loadX;
    double frequencyMHz;
    double frequencyStepMHz;
    std::vector<PartPlacement> parts;
    std::int16_t sweepSlot;
    std::int16_t sweepSteps;
    // The two switch fields come last and have defaults, so a row without a switch can end at its
    // step count. switchToSlot is read only when switchAtStep differs from kNoSwitchStep.
    std::int16_t switchAtStep = kNoSwitchStep;
    std::int16_t switchToSlot = 1;
};

inline const std::vector<ExampleNetwork>& exampleNetworks() {
    using enum PartKind;
    // Built on the first call and kept until the program ends, so references and pointers to its
    // rows stay valid. Rows are positional: in 107 the closing 1, 26, 7, 2 mean sweep slot 1, 26
    // steps, switch at step 7, to slot 2.
    static const std::vector<ExampleNetwork> networks = {
        {101, 0, 0, 100, 1, {{1, resistor, 'S', 0, 5}}, 1, 30},
        {102, 50, 0, 100, 1, {{1, reactance, 'S', -100, 10}}, 1, 21},
        {103, 20, 0, 100, 1, {{1, reactance, 'S', -100, 10}}, 1, 21},
        {104, 50, 0, 100, 1, {{1, reactance, 'P', -100, 5}}, 1, 41},
        {105, 300, 0, 100, 1, {}, 1, 1},
        {106, 300, 0, 100, 1, {{1, capacitor, 'P', 0, 2}}, 1, 8},
        {107, 300, 0, 100, 1, {{1, capacitor, 'P', 0, 2}, {2, inductor, 'S', 0, 10}}, 1, 26, 7, 2},
        {108, 25, 0, 100, 1, {{1, line, 'S', 0, 1, 50}}, 1, 31},
        {109, 25, 0, 100, 1, {{1, line, 'S', 1, 2, 50}}, 1, 30},
        {110, 25, 0, 100, 1, {{1, line, 'S', 1, 2, 300}}, 1, 30},
        {111, 0.1, 0, 100, 1, {{1, line, 'S', 0, 1, 30}}, 1, 22},
        {112, 10000, 0, 100, 1, {{1, line, 'S', 0, 1, 30}}, 1, 16},
        {113, 10, -15, 1500, 1, {}, 1, 1},
        {114, 10, -15, 1500, 1, {{1, line, 'S', 0, 0.1, 30}}, 1, 16},
        {115,
         10,
         -15,
         1500,
         1,
         {{1, line, 'S', 0, 0.1, 30}, {2, capacitor, 'P', 0, 0.2}},
         1,
         35,
         16,
         2},
        {116,
         10,
         -15,
         1500,
         1,
         {{1, line, 'S', 0, 0.1, 30}, {2, stub, 'O', 0, 0.1, 30}},
         1,
         27,
         16,
         2},
        {117, 500, 0, 50, 1, {{1, capacitor, 'P', 0, 2}}, 1, 11},
        {118, 500, 0, 50, 1, {{1, capacitor, 'P', 0, 2}, {2, inductor, 'S', 0, 20}}, 1, 34, 11, 2},
        {119, 500, 0, 43, 0.5, {{1, capacitor, 'P', 20, 0}, {2, inductor, 'S', 460, 0}}, 6, 27},
        {120, 500, 0, 50, 1, {{1, capacitor, 'P', 0, 2}, {2, inductor, 'S', 0, 50}}, 1, 22, 7, 2},
        {121,
         500,
         0,
         50,
         1,
         {{1, capacitor, 'P', 10, 0},
          {2, inductor, 'S', 700, 0},
          {3, capacitor, 'P', 0, 2},
          {4, inductor, 'S', 0, 10}},
         3,
         39,
         17,
         4},
        {122,
         500,
         0,
         40.5,
         1,
         {{1, capacitor, 'P', 10, 0},
          {2, inductor, 'S', 700, 0},
          {3, capacitor, 'P', 30, 0},
          {4, inductor, 'S', 210, 0}},
         6,
         38},
        {123,
         50,
         0,
         1296,
         1,
         {{1, inductor, 'S', 0, 1}, {2, capacitor, 'P', 0, 0.05}},
         1,
         23,
         18,
         2},
        {124, 50, 0, 1296, 1, {{1, inductor, 'S', 0, 1}}, 1, 25},
    };
    return networks;
}

// nullptr when the copy has no such example.
inline const ExampleNetwork* findExampleNetwork(int number) {
    const auto& networks = exampleNetworks();
    const auto found =
        std::find_if(networks.begin(), networks.end(),
                     [number](const ExampleNetwork& n) { return n.number == number; });
    // Points into the static table, so the caller must not delete it.
    return found == networks.end() ? nullptr : &*found;
}

// resetCircuit, then the network and its sweep plan; the switch only when it has one.
inline void stageNetwork(const ExampleNetwork& network) {
    // Has to come first: placePart is called only for the listed parts, so the other slots keep
    // what the reset left there.
    resetCircuit();
    circuit.loadR = network.loadR;
    circuit.loadX = network.loadX;
    frequencyMHz() = network.frequencyMHz;
    slotAt(kFrequencySlot).step = network.frequencyStepMHz;
    for (const PartPlacement& part : network.parts) {
        placePart(part);
    }
    sweepPlan.sweepSlot = network.sweepSlot;
    // The shown slot starts as the swept one; with a switch, shownSlotAfterSwitch names the slot
    // switched to, 2 for example 107.
    sweepPlan.shownSlot = network.sweepSlot;
    sweepPlan.sweepStep = 1;
    sweepPlan.sweepSteps = network.sweepSteps;
    // Without a switch these three fields are not written and stay as resetCircuit left them.
    if (network.switchAtStep != kNoSwitchStep) {
        sweepPlan.switchAtStep = network.switchAtStep;
        sweepPlan.switchToSlot = network.switchToSlot;
        sweepPlan.shownSlotAfterSwitch = network.switchToSlot;
    }
}

}  // namespace smith::testing
