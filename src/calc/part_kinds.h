// The kinds of part a slot can hold, with one row of facts per kind: what the ladder
// evaluation, the parts panel, the schematic, the staging and lesson files know of it.
// A new kind is an enumerator, its row in partKindInfo, its formula and its symbol;
// every switch over PartKind names each kind and has no default, so the compiler
// reports the places a new one still needs.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "calc/line_parts.h"
#include "calc/lumped_parts.h"
#include "calc/part_formula.h"

namespace smith {

// The kind of a slot. Its value is the letter the parts panel shows.
enum class PartKind : char {
    capacitor = 'C',
    inductor = 'L',
    resistor = 'R',
    reactance = 'X',  // a bare reactance: positive inductive, negative capacitive
    line = 'T',       // a lossless line in cascade
    stub = 'S',       // a lossless stub, always in shunt
    wire = 'W',       // no part
    frequency = 'F',  // the analysis frequency, in slot 6
};

constexpr char letterOf(PartKind kind) {
    return static_cast<char>(kind);
}

// Connection letters of a slot.
inline constexpr char kLinkSeries = 'S';
inline constexpr char kLinkShunt = 'P';
inline constexpr char kLinkShortedStub = 'S';
inline constexpr char kLinkOpenStub = 'O';
// What a kind that takes no link records, as resetCircuit does for every slot.
inline constexpr char kLinkUnused = kLinkSeries;

// A connection as a lesson file names it.
struct LinkName {
    std::string_view name;
    char link;
};

inline constexpr std::array<LinkName, 2> kSeriesOrShuntLinks{
    {{"series", kLinkSeries}, {"shunt", kLinkShunt}}};
inline constexpr std::array<LinkName, 2> kStubEndLinks{
    {{"open", kLinkOpenStub}, {"short", kLinkShortedStub}}};

struct PartKindInfo {
    // Its "kind" in a lesson file; empty: a lesson file cannot name it (a wire is a slot
    // without a part, the frequency is no part).
    std::string_view lessonName{};
    std::string_view unit{};  // of the slot's value and step
    // The unit as a figure writes it after a number: "12.8 pF", "5.5 in".
    std::string_view unitSymbol{};
    // What live tuning moves a part by that stands at 0 with a step of 0, where a
    // hundredth of its value would move it nowhere; in the kind's unit.
    double defaultTuningStep = 0;
    // The links it takes, in the order messages list them; none: it records kLinkUnused.
    std::span<const LinkName> links{};
    // It has a line impedance: the slot's lineZ0, and the schematic's "Z0 = " rows.
    bool hasLineZ0 = false;
    // It has a velocity factor: the slot's velocityFactor shortens its wavelength.
    bool hasVelocityFactor = false;
    bool valueMayBeNegative = false;
    // Its value is shown: the schematic's "Value = " rows and the parts panel's value.
    bool hasValue = true;
    // Its formula: the impedance towards the input from the one towards the load; none
    // leaves the impedance as it is.
    PartFormula evaluate = nullptr;
    // The value its formula evaluates in place of a slot value of exactly 0, and the
    // records then keep; 0: none, the 0 is evaluated as it is.
    double zeroValueStandIn = 0;
};

constexpr PartKindInfo partKindInfo(PartKind kind) {
    switch (kind) {
        case PartKind::capacitor:
            return {.lessonName = "capacitor",
                    .unit = "pF",
                    .unitSymbol = "pF",
                    .defaultTuningStep = 1,
                    .links = kSeriesOrShuntLinks,
                    .evaluate = applyCapacitor,
                    .zeroValueStandIn = kZeroReactivePartValue};
        case PartKind::inductor:
            return {.lessonName = "inductor",
                    .unit = "nH",
                    .unitSymbol = "nH",
                    .defaultTuningStep = 1,
                    .links = kSeriesOrShuntLinks,
                    .evaluate = applyInductor,
                    .zeroValueStandIn = kZeroReactivePartValue};
        case PartKind::resistor:
            return {.lessonName = "resistor",
                    .unit = "ohm",
                    .unitSymbol = "ohm",
                    .defaultTuningStep = 1,
                    .links = kSeriesOrShuntLinks,
                    .evaluate = applyResistor};
        case PartKind::reactance:
            return {.lessonName = "reactance",
                    .unit = "ohm",
                    .unitSymbol = "ohm",
                    .defaultTuningStep = 1,
                    .links = kSeriesOrShuntLinks,
                    .valueMayBeNegative = true,
                    .evaluate = applyReactance};
        case PartKind::line:
            return {.lessonName = "line",
                    .unit = "inches",
                    .unitSymbol = "in",
                    .defaultTuningStep = 0.25,
                    .hasLineZ0 = true,
                    .hasVelocityFactor = true,
                    .evaluate = applyLine};
        case PartKind::stub:
            return {.lessonName = "stub",
                    .unit = "inches",
                    .unitSymbol = "in",
                    .defaultTuningStep = 0.25,
                    .links = kStubEndLinks,
                    .hasLineZ0 = true,
                    .hasVelocityFactor = true,
                    .evaluate = applyStub};
        case PartKind::wire:
            return {.hasValue = false};
        case PartKind::frequency:
            return {.unit = "MHz", .unitSymbol = "MHz", .defaultTuningStep = 1};
    }
    return {};  // a letter no kind has: no part, but its value is shown
}

// The kinds a lesson file can name, in the order its messages and the README list them.
inline constexpr std::array kLessonPartKinds{PartKind::capacitor, PartKind::inductor,
                                             PartKind::resistor,  PartKind::reactance,
                                             PartKind::line,      PartKind::stub};

// Every kind with a lesson name is listed above, and only those.
constexpr bool lessonPartKindsComplete() {
    constexpr int kLetters = 128;
    for (int letter = 0; letter < kLetters; ++letter) {
        const auto kind = static_cast<PartKind>(letter);
        const bool listed = std::find(kLessonPartKinds.begin(), kLessonPartKinds.end(), kind) !=
                            kLessonPartKinds.end();
        if (listed == partKindInfo(kind).lessonName.empty()) {
            return false;
        }
    }
    return true;
}
static_assert(lessonPartKindsComplete(), "kLessonPartKinds misses a kind with a lesson name");

}  // namespace smith
