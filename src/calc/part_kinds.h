// The kinds of part a slot can hold, with one row of facts per kind: what the ladder
// evaluation, the parts panel, the schematic, the staging and lesson files know of it.
// A new kind is an enumerator, its row in partKindInfo (with its fields: the numbers it
// has, which lesson files, the form, the writer and the schematic go by), its formula
// and its symbol; every switch over PartKind names each kind and has no default, so the
// compiler reports the places a new one still needs.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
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

// The velocity factor of a lossless air line: the wave moves at the speed of light.
inline constexpr double kAirVelocityFactor = 1;

// One slot of the ladder: the part in it, or the analysis frequency in slot 6. The one
// record of a part, whoever holds it: the records, a network, an example's set-up, the
// workbench's form. Which of its numbers a kind has, its row's fields say.
struct PartSlot {
    PartKind kind = PartKind::wire;
    char link = kLinkSeries;
    double value = 0;   // in the unit of the kind; slot 6: MHz
    double step = 0;    // added at each sweep step while this slot is swept
    double lineZ0 = 0;  // ohms, for the kinds that have one (lines and stubs)
    // Of the kinds that have one: the wave's speed along the line as a fraction of the
    // speed of light, 0 to 1 (1: an air line; solid polyethylene coax 0.66).
    double velocityFactor = kAirVelocityFactor;
};

// What a number of a part may be.
enum class ValueBound : std::uint8_t {
    anySign,
    atLeastZero,
    aboveZero,
    aboveZeroAtMostOne,
};

constexpr bool withinBound(ValueBound bound, double value) {
    switch (bound) {
        case ValueBound::anySign:
            return true;
        case ValueBound::atLeastZero:
            return value >= 0;
        case ValueBound::aboveZero:
            return value > 0;
        case ValueBound::aboveZeroAtMostOne:
            return value > 0 && value <= 1;
    }
    return false;
}

// One number of a part: its value, a line's impedance, a velocity factor. A lesson file's
// key, the workbench form's column, the schematic's caption and the writer's line all
// come from here, so a kind with one number more is a field more in its row.
struct PartField {
    std::string_view key;      // in a lesson file: "value", "z0"
    std::string_view caption;  // on the schematic ("Z0 = "), in words and the form's head
    std::string_view unit{};   // as messages and the form write it: "pF", "ohm"; "": none
    // The unit as a figure writes it after a number: "12.8 pF", "5.5 in".
    std::string_view unitSymbol{};
    ValueBound bound = ValueBound::atLeastZero;
    double PartSlot::*member = &PartSlot::value;
    // A lesson file that leaves it out gives it this; none: the file must give it.
    std::optional<double> whenLeftOut{};
    // At its left-out value it is neither written nor shown: an air line's factor.
    bool quietWhenLeftOut = false;
    // What the workbench's form starts a new part with.
    double startValue = 0;
    // Why it must be given, after "a line needs \"z0\"": ", its impedance in ohms".
    std::string_view whyNeeded{};
    // Why it is at most 1, for a factor above it.
    std::string_view whyAtMostOne{};
    // What a number written with a unit should have been; empty: the kind's value's
    // advice ("a capacitor's value is in pF") for the first field, none for the others.
    std::string_view unitAdvice{};
    // The page's sentence of the workbench's network after the value: " and {} ohms".
    std::string_view inSentence{};
    // The form's line under the field.
    std::string_view meaning{};

    // The number is at its quiet left-out value: neither written nor shown.
    constexpr bool quietAt(double number) const {
        return quietWhenLeftOut && number == whenLeftOut;
    }
};

// The most fields a kind has: the form has a column for each.
inline constexpr std::size_t kMostPartFields = 3;

// The first field of every kind that has a value: the one a sweep steps by the slot's
// step, tuning moves and an exercise's solution gives.
constexpr PartField valueField(std::string_view unit, std::string_view unitSymbol,
                               ValueBound bound = ValueBound::atLeastZero) {
    return {.key = "value",
            .caption = "Value",
            .unit = unit,
            .unitSymbol = unitSymbol,
            .bound = bound,
            .whenLeftOut = 0.0};
}

inline constexpr PartField kLineZ0Field{
    .key = "z0",
    .caption = "Z0",
    .unit = "ohm",
    .unitSymbol = "ohm",
    .bound = ValueBound::aboveZero,
    .member = &PartSlot::lineZ0,
    .startValue = 50,
    .whyNeeded = ", its impedance in ohms",
    .unitAdvice = "an impedance is in ohms",
    .inSentence = " and {} ohms",
    .meaning = "The line's or stub's characteristic impedance, ohms."};
inline constexpr PartField kVelocityFactorField{
    .key = "velocity_factor",
    .caption = "VF",
    .bound = ValueBound::aboveZeroAtMostOne,
    .member = &PartSlot::velocityFactor,
    .whenLeftOut = kAirVelocityFactor,
    .quietWhenLeftOut = true,
    .startValue = kAirVelocityFactor,
    .whyAtMostOne = "no wave on a line moves faster than light",
    .inSentence = ", velocity factor {}",
    .meaning = "The line's velocity factor, above 0 to 1: 1 air, 0.66 solid coax."};

inline constexpr std::array kCapacitorFields{valueField("pF", "pF")};
inline constexpr std::array kInductorFields{valueField("nH", "nH")};
inline constexpr std::array kResistorFields{valueField("ohm", "ohm")};
inline constexpr std::array kReactanceFields{valueField("ohm", "ohm", ValueBound::anySign)};
inline constexpr std::array kLineFields{valueField("inches", "in"), kLineZ0Field,
                                        kVelocityFactorField};
inline constexpr std::array kFrequencyFields{valueField("MHz", "MHz", ValueBound::aboveZero)};
inline constexpr std::array kUnknownKindFields{valueField("", "")};

struct PartKindInfo {
    // Its "kind" in a lesson file; empty: a lesson file cannot name it (a wire is a slot
    // without a part, the frequency is no part).
    std::string_view lessonName{};
    // Its numbers, its value first; none: it shows no value (a wire).
    std::span<const PartField> fields{};
    // What live tuning moves a part by that stands at 0 with a step of 0, where a
    // hundredth of its value would move it nowhere; in the kind's unit.
    double defaultTuningStep = 0;
    // The links it takes, in the order messages list them; none: it records kLinkUnused.
    std::span<const LinkName> links{};
    // Its formula: the impedance towards the input from the one towards the load; none
    // leaves the impedance as it is.
    PartFormula evaluate = nullptr;
    // The value its formula evaluates in place of a slot value of exactly 0, and the
    // records then keep; 0: none, the 0 is evaluated as it is.
    double zeroValueStandIn = 0;

    // Its value is shown: the schematic's "Value = " rows and the parts panel's value.
    constexpr bool hasValue() const { return !fields.empty(); }
    // The unit of its value and step, and as a figure writes it; empty without a value.
    constexpr std::string_view unit() const { return hasValue() ? fields.front().unit : ""; }
    constexpr std::string_view unitSymbol() const {
        return hasValue() ? fields.front().unitSymbol : "";
    }
    constexpr bool valueMayBeNegative() const {
        return hasValue() && fields.front().bound == ValueBound::anySign;
    }
    // The field of a lesson key, or none.
    constexpr const PartField* field(std::string_view key) const {
        for (const PartField& each : fields) {
            if (each.key == key) {
                return &each;
            }
        }
        return nullptr;
    }
};

constexpr PartKindInfo partKindInfo(PartKind kind) {
    switch (kind) {
        case PartKind::capacitor:
            return {.lessonName = "capacitor",
                    .fields = kCapacitorFields,
                    .defaultTuningStep = 1,
                    .links = kSeriesOrShuntLinks,
                    .evaluate = applyCapacitor,
                    .zeroValueStandIn = kZeroReactivePartValue};
        case PartKind::inductor:
            return {.lessonName = "inductor",
                    .fields = kInductorFields,
                    .defaultTuningStep = 1,
                    .links = kSeriesOrShuntLinks,
                    .evaluate = applyInductor,
                    .zeroValueStandIn = kZeroReactivePartValue};
        case PartKind::resistor:
            return {.lessonName = "resistor",
                    .fields = kResistorFields,
                    .defaultTuningStep = 1,
                    .links = kSeriesOrShuntLinks,
                    .evaluate = applyResistor};
        case PartKind::reactance:
            return {.lessonName = "reactance",
                    .fields = kReactanceFields,
                    .defaultTuningStep = 1,
                    .links = kSeriesOrShuntLinks,
                    .evaluate = applyReactance};
        case PartKind::line:
            return {.lessonName = "line",
                    .fields = kLineFields,
                    .defaultTuningStep = 0.25,
                    .evaluate = applyLine};
        case PartKind::stub:
            return {.lessonName = "stub",
                    .fields = kLineFields,
                    .defaultTuningStep = 0.25,
                    .links = kStubEndLinks,
                    .evaluate = applyStub};
        case PartKind::wire:
            return {};
        case PartKind::frequency:
            return {.fields = kFrequencyFields, .defaultTuningStep = 1};
    }
    return {.fields = kUnknownKindFields};  // a letter no kind has: no part, but its value is shown
}

// The part with the numbers its kind has, and every other number from `others`: a
// slot keeps no number its kind lacks.
constexpr PartSlot withItsKindsNumbers(const PartSlot& part, const PartSlot& others = {}) {
    PartSlot kept = others;
    kept.kind = part.kind;
    kept.link = part.link;
    kept.step = part.step;
    for (const PartField& field : partKindInfo(part.kind).fields) {
        kept.*field.member = part.*field.member;
    }
    return kept;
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

// Every kind's value comes first, the one its step moves, and the form has a column for
// each of its fields.
constexpr bool fieldsInPlace() {
    return std::all_of(kLessonPartKinds.begin(), kLessonPartKinds.end(), [](PartKind kind) {
        const PartKindInfo info = partKindInfo(kind);
        return info.hasValue() && info.fields.front().member == &PartSlot::value &&
               info.fields.size() <= kMostPartFields;
    });
}
static_assert(fieldsInPlace(), "a kind's fields begin with its value and fit the form");

}  // namespace smith
