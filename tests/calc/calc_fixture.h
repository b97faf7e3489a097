// A fresh emulated PC with the records as an example script finds them: resetCircuit
// done and the propagation speed that start-up sets.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "calc/circuit.h"
#include "calc/network.h"
#include "scripted_host.h"

namespace smith::testing {

inline constexpr double kTutorialSpeedOfLight = 11810.4;  // inches per microsecond

// A letter no part kind has; only a cast can put it in a slot.
inline constexpr auto kNoSuchKind = static_cast<PartKind>('Q');

// A part and its slot: {slot, kind, link, value, step, ...} in PartSlot's order.
struct PartPlacement {
    std::int16_t slot;
    PartSlot part;
};

inline void placePart(const PartPlacement& placed) {
    slotAt(placed.slot) = placed.part;
}

// What the sweep plot loop does to the load before every evaluation.
inline void floorLoadAsSweepLoopDoes() {
    const Impedance load = flooredLoad({circuit.loadR, circuit.loadX});
    circuit.loadR = load.resistanceOhms;
    circuit.loadX = load.reactanceOhms;
}

// Names a parameterised case after the `name` of its table row.
struct RowName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

class CalcTest : public ::testing::Test {
  protected:
    void SetUp() override {
        startFresh(host);
        resetCircuit();
        circuit.speedOfLight = kTutorialSpeedOfLight;
    }

    ScriptedHost host;
};

}  // namespace smith::testing
