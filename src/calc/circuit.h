// The one description of the network under study and of the chart screen's display
// options: three global records that live for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "calc/part_kinds.h"

namespace smith {

using Flag = std::uint8_t;  // 0 off, 1 on; tested for equality with 1

inline constexpr std::int16_t kFirstPartSlot = 1;
inline constexpr std::int16_t kLastPartSlot = 5;
inline constexpr std::int16_t kFrequencySlot = 6;

// The load and chart reference resetCircuit writes: resistances, no reactance.
inline constexpr double kResetLoadOhms = 50;
inline constexpr double kResetChartZ0Ohms = 50;
// Where resetCircuit puts the target cross, as a reflection coefficient: 0.5 + j0.
inline constexpr double kResetMarkGammaRe = 0.5;
// The step at which resetCircuit has a sweep switch slots: beyond every sweep.
inline constexpr std::int16_t kNoSwitchStep = 1000;
// The speed of light that start-up writes, in inches per microsecond.
inline constexpr double kSpeedOfLightInchesPerUs = 11810.4;
// The analysis frequency resetCircuit writes, and its step in a frequency sweep.
inline constexpr double kResetFrequencyMHz = 100;
inline constexpr double kResetFrequencyStepMHz = 1;

// Indexed 1 to 6: parts A to E, then the analysis frequency; index 0 unused.
using PartSlots = std::array<PartSlot, kFrequencySlot + 1>;

// The letters of parts a to e, slots 1 to 5: lesson files, the form and the reports name
// the parts by them, the schematic and the pages as capitals ("Part A").
inline constexpr std::string_view kSlotLetters = "abcde";
constexpr char slotLetter(std::int16_t slot) {
    return kSlotLetters[static_cast<std::size_t>(slot - kFirstPartSlot)];
}
constexpr char slotCapitalLetter(std::int16_t slot) {
    constexpr char kCaseDistance = 'a' - 'A';
    return static_cast<char>(slotLetter(slot) - kCaseDistance);
}
// The slot of a letter "a" to "e"; none for any other.
constexpr std::optional<std::int16_t> slotOfLetter(char letter) {
    const std::size_t at = kSlotLetters.find(letter);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(kFirstPartSlot + static_cast<std::int16_t>(at));
}

// Parts a to e of one network as a value, by slot 1 to 5: an example's set-up, the
// workbench's form. A slot without a part holds a wire.
struct LadderParts {
    std::array<PartSlot, kLastPartSlot> bySlot{};

    constexpr const PartSlot& operator[](std::int16_t slot) const {
        return bySlot[static_cast<std::size_t>(slot - kFirstPartSlot)];
    }
    constexpr PartSlot& operator[](std::int16_t slot) {
        return bySlot[static_cast<std::size_t>(slot - kFirstPartSlot)];
    }
    constexpr bool has(std::int16_t slot) const { return (*this)[slot].kind != PartKind::wire; }
};

// The slots resetCircuit writes: five wires and the frequency of 100 MHz, stepped by 1.
constexpr PartSlots resetSlots() {
    PartSlots slots{};
    slots[kFrequencySlot] = {
        .kind = PartKind::frequency, .value = kResetFrequencyMHz, .step = kResetFrequencyStepMHz};
    return slots;
}

struct CircuitState {
    double loadR = 0;         // ohms
    double loadX = 0;         // ohms
    double returnLossDb = 0;  // dB
    double vswr = 0;
    double omega = 0;    // radians per second
    double chartZ0 = 0;  // ohms
    // The admittance of the input impedance, worked out where it is shown (the admittance
    // readout, the handout's points).
    double inputG = 0;  // siemens
    double inputB = 0;  // siemens
    double inputR = 0;  // ohms
    double inputX = 0;  // ohms
    double gammaRe = 0;
    double gammaIm = 0;
    double gammaAngleRad = 0;  // 0 to 2 pi
    double gammaMag = 0;
    double gammaAngleDeg = 0;  // 0 to 360
    std::int16_t currentSlot = 0;
    PartSlots slots{};
    std::int16_t partCount = 0;
    double speedOfLight = 0;  // inches per microsecond
};

struct SweepPlan {
    std::int16_t sweepStep = 0;
    std::int16_t sweepSteps = 0;
    std::int16_t shownSlotAfterSwitch = 0;
    std::int16_t switchToSlot = 0;
    std::int16_t switchAtStep = 0;
    std::int16_t sweepSlot = 0;
    std::int16_t shownSlot = 0;
    // The slot the last step increased: after a switch, still the old one, whose value
    // the next point uses too. 0 before a sweep's first step.
    std::int16_t steppedSlot = 0;
};

struct DisplayOptions {
    double verticalScale = 1.0;
    Flag showTargetMark = 0;
    std::uint16_t stepDelayMs = 0;  // the delayMs of every sweep step, 2 to 3000
    Flag showAdmittance = 0;
    Flag showReflection = 0;
    std::int16_t graphMode = 0;
    std::int16_t markerX = 0;
    std::int16_t markerY = 0;
    double markGammaRe = 0;
    double markGammaIm = 0;
    std::int16_t markerColor = 0;
};

extern CircuitState circuit;
extern SweepPlan sweepPlan;
extern DisplayOptions displayOptions;

// The analysis frequency in MHz: the value of slot 6.
inline double& frequencyMHz() {
    return circuit.slots[kFrequencySlot].value;
}
inline PartSlot& slotAt(std::int16_t slot) {
    return circuit.slots[static_cast<std::size_t>(slot)];
}
// Slots 1 to 6; a sweep plan naming any other number refers to no slot.
inline bool isSlotNumber(std::int16_t slot) {
    return slot >= kFirstPartSlot && slot <= kFrequencySlot;
}

// Runs `body` once for each slot from `first` to `last` with circuit.currentSlot as the
// loop index, which every per-slot operation reads; leaves currentSlot on `last`.
template <typename Body>
void forEachSlot(std::int16_t first, std::int16_t last, Body&& body) {
    for (circuit.currentSlot = first; circuit.currentSlot <= last; ++circuit.currentSlot) {
        body();
    }
    circuit.currentSlot = last;  // not one past it
}

// Every example script calls this first, then writes what its network needs.
void resetCircuit();

// Power-on state of all three records (a fresh run, or a test).
void clearAllRecords();

}  // namespace smith
