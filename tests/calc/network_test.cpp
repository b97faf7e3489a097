// The network as a value: the same figures as the records to the last bit, the nodes of a
// network up to any part, another frequency as a copy, a measured load at the network's
// frequency, and the values the records keep of what the evaluation stood in.
#include "calc/network.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "calc/sweep.h"
#include "calc_fixture.h"
#include "touchstone/touchstone.h"
#include "tutorial_networks.h"

namespace smith::testing {
namespace {

using enum PartKind;
using NetworkValue = CalcTest;

void expectSameImpedance(Impedance value, Impedance expected) {
    EXPECT_EQ(value.resistanceOhms, expected.resistanceOhms);
    EXPECT_EQ(value.reactanceOhms, expected.reactanceOhms);
}

// Every point of every worked example, taken as a value before the sweep loop floors and
// evaluates the records: the zero parts and the floors are the formulas' own, so the
// value needs neither stored first.
TEST_F(NetworkValue, EveryPointOfEveryExampleIsTheRecordsFigureToTheBit) {
    for (const ExampleNetwork& example : exampleNetworks()) {
        SCOPED_TRACE(example.number);
        stageNetwork(example);
        for (bool last = false; !last; last = advanceSweep()) {
            const Network network = networkOfCircuit();
            const NodeImpedances nodes = nodeImpedances(network);
            floorLoadAsSweepLoopDoes();
            evaluateNetwork();
            expectSameImpedance(nodes[kLastPartSlot], {circuit.inputR, circuit.inputX});
            expectSameImpedance(inputImpedance(network), {circuit.inputR, circuit.inputX});
            expectSameImpedance(nodes[0], {circuit.loadR, circuit.loadX});
        }
    }
}

Network fivePartNetwork() {
    Network network;
    network.load = {10, -15};
    network.slots[1] = {.kind = capacitor, .link = kLinkSeries, .value = 4.7};
    network.slots[2] = {.kind = inductor, .link = kLinkShunt, .value = 33};
    network.slots[3] = {.kind = line, .value = 0.9, .lineZ0 = 30};
    network.slots[4] = {.kind = stub, .link = kLinkOpenStub, .value = 0.6, .lineZ0 = 30};
    network.slots[5] = {.kind = capacitor, .link = kLinkShunt, .value = 3.6};
    network.slots[kFrequencySlot].value = 1500;
    return network;
}

// A network up to a part is the whole network's node there: the parts beyond it never
// reach back towards the load.
TEST(NetworkNodes, ANetworkUpToAPartEndsAtTheWholeNetworksNodeThere) {
    const Network whole = fivePartNetwork();
    const NodeImpedances nodes = nodeImpedances(whole);
    for (std::int16_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        SCOPED_TRACE(slot);
        Network partial = whole;
        for (std::int16_t beyond = slot + 1; beyond <= kLastPartSlot; ++beyond) {
            partial.slots[static_cast<std::size_t>(beyond)] = PartSlot{};
        }
        expectSameImpedance(inputImpedance(partial), nodes[static_cast<std::size_t>(slot)]);
        const AnalysisFrequency at = analysisFrequency(whole);
        expectSameImpedance(throughPart(nodes[static_cast<std::size_t>(slot - 1)],
                                        whole.slots[static_cast<std::size_t>(slot)], at),
                            nodes[static_cast<std::size_t>(slot)]);
    }
}

// The band a match holds: the same network at other frequencies, each a copy; the
// original stays as it was.
TEST(NetworkNodes, AnotherFrequencyIsACopyEvaluatedThere) {
    const Network network = fivePartNetwork();
    const Impedance atDesign = inputImpedance(network);
    for (const double frequencyMHz : {1400.0, 1550.0}) {
        const Network other = atFrequency(network, frequencyMHz);
        EXPECT_EQ(other.slots[kFrequencySlot].value, frequencyMHz);
        Network staged = network;
        staged.slots[kFrequencySlot].value = frequencyMHz;
        expectSameImpedance(inputImpedance(other), inputImpedance(staged));
        EXPECT_NE(inputImpedance(other).reactanceOhms, atDesign.reactanceOhms);
    }
    expectSameImpedance(inputImpedance(network), atDesign);
    EXPECT_EQ(network.slots[kFrequencySlot].value, 1500);
}

// The measured load is the file's at the network's own frequency, also on a copy at
// another; where the file has no point the network's load stands.
TEST(NetworkNodes, AMeasuredLoadIsTheFilesAtTheNetworksFrequency) {
    const TouchstoneData file{.referenceOhms = 50, .points = {{140, 0, 0}, {150, 0.2, 0}}};
    Network network;
    network.measuredLoad = &file;
    network.load = {20, 5};
    struct Case {
        double frequencyMHz;
        Impedance load;
    };
    // 150 MHz: Gamma 0.2, so 50 * 1.2 / 0.8; 140 MHz: matched, with the floor's reactance.
    for (const Case& c : {Case{150, {75, 1e-14}}, Case{140, {50, 1e-14}}, Case{151, {20, 5}}}) {
        SCOPED_TRACE(c.frequencyMHz);
        const NodeImpedances nodes = nodeImpedances(atFrequency(network, c.frequencyMHz));
        EXPECT_NEAR(nodes[0].resistanceOhms, c.load.resistanceOhms, 1e-12);
        EXPECT_EQ(nodes[0].reactanceOhms, c.load.reactanceOhms);
        expectSameImpedance(nodes[kLastPartSlot], nodes[0]);  // wires only
    }
    EXPECT_FALSE(measuredLoadImpedance(atFrequency(network, 139)));
}

// What the evaluation stands in goes back where the records keep it, so that a sweep of
// one's own goes on as the chart's does; evaluating alone changes nothing.
TEST(NetworkNodes, SettlingStoresWhatTheEvaluationStoodIn) {
    Network network;
    network.load = {0, -1e-15};
    network.slots[1] = {.kind = capacitor, .link = kLinkShunt, .value = 0};
    network.slots[2] = {.kind = inductor, .link = kLinkSeries, .value = 0};
    network.slots[3] = {.kind = resistor, .link = kLinkSeries, .value = 0};
    network.slots[kFrequencySlot].value = -100;
    const Network untouched = network;
    const NodeImpedances evaluated = nodeImpedances(network);
    EXPECT_EQ(network.slots[1].value, 0);

    const NodeImpedances settled = settleAndEvaluate(network);
    expectSameImpedance(settled[kLastPartSlot], evaluated[kLastPartSlot]);
    EXPECT_EQ(network.slots[1].value, 0.000001);
    EXPECT_EQ(network.slots[2].value, 0.000001);
    EXPECT_EQ(network.slots[3].value, 0) << "a resistor of 0 is a valid part";
    EXPECT_EQ(network.slots[kFrequencySlot].value, 100);
    expectSameImpedance(network.load, {1e-14, 1e-14});
    expectSameImpedance(inputImpedance(network), inputImpedance(untouched));
}

}  // namespace
}  // namespace smith::testing
