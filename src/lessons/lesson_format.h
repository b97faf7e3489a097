// The words of the lesson file format that the reader and the writer share.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "calc/circuit.h"

namespace smith::lesson_format {

struct KindName {
    std::string_view name;
    char kind;
};

inline constexpr std::array<KindName, 6> kKinds{{
    {"capacitor", kKindCapacitor},
    {"inductor", kKindInductor},
    {"resistor", kKindResistor},
    {"reactance", kKindReactance},
    {"line", kKindLine},
    {"stub", kKindStub},
}};

struct LinkName {
    std::string_view name;
    char link;
};

inline constexpr std::array<LinkName, 2> kLumpedLinks{
    {{"series", kLinkSeries}, {"shunt", kLinkShunt}}};
inline constexpr std::array<LinkName, 2> kStubLinks{
    {{"open", kLinkOpenStub}, {"short", kLinkShortedStub}}};
// A line has no link; the circuit records it as series all the same.
inline constexpr char kLineLink = kLinkSeries;

inline constexpr std::string_view kSlotLetters = "abcde";  // slots 1 to 5
inline constexpr std::string_view kFrequencySweep = "frequency";

inline constexpr std::string_view kReadoutImpedance = "impedance";
inline constexpr std::string_view kReadoutAdmittance = "admittance";
inline constexpr std::string_view kReadoutReflection = "reflection";

// An example without a load has the one resetCircuit writes.
inline constexpr double kDefaultLoadR = kResetLoadOhms;
inline constexpr double kDefaultLoadX = 0;  // ohms

// Limits: what the menu, the counters and the console can hold.
inline constexpr std::int64_t kFirstExampleNumber = 1;
inline constexpr std::int64_t kLastExampleNumber = 999;
inline constexpr std::int64_t kMostSweepSteps = 1000;

}  // namespace smith::lesson_format
