// The words of the lesson file format that the reader and the writer share; the names
// of the part kinds and their links are the kinds' own (calc/part_kinds.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/circuit.h"
#include "chart/match_drawings.h"
#include "tutorial/exercise.h"

namespace smith::lesson_format {

inline constexpr std::string_view kFrequencySweep = "frequency";

// A slot as a lesson file names it: "a" to "e" (slotLetter), or "frequency".
inline std::string slotName(std::int16_t slot) {
    return slot == kFrequencySlot ? std::string(kFrequencySweep) : std::string(1, slotLetter(slot));
}

inline constexpr std::string_view kReadoutImpedance = "impedance";
inline constexpr std::string_view kReadoutAdmittance = "admittance";
inline constexpr std::string_view kReadoutReflection = "reflection";

// The drawings an example's "show" names, in the order the writer puts them down.
struct DrawingName {
    std::string_view name;
    bool ChartDrawings::*shown;
};
inline constexpr std::array kDrawingNames{
    DrawingName{"admittance", &ChartDrawings::admittanceGrid},
    DrawingName{"path", &ChartDrawings::path},
    DrawingName{"vswr", &ChartDrawings::vswrCircle},
};

// An example without a load has the one resetCircuit writes.
inline constexpr double kDefaultLoadR = kResetLoadOhms;
inline constexpr double kDefaultLoadX = 0;  // ohms

// Limits: what the menu, the counters and the console can hold.
inline constexpr std::int64_t kFirstExampleNumber = 1;
inline constexpr std::int64_t kLastExampleNumber = 999;
inline constexpr std::int64_t kMostSweepSteps = 1000;
// A switch takes effect from the step after the first and before the last.
inline constexpr std::int64_t kFirstSwitchStep = 2;

}  // namespace smith::lesson_format
