// What a part's numbers may be, by kind, in the words of messages: each field's unit and
// bound (from the kinds' table), and what a number written with a unit should have been.
// The start value, every value a sweep steps it to and the messages about numbers
// written with units all go by it.
#pragma once

#include <string>
#include <string_view>

#include "calc/part_kinds.h"

namespace smith {

struct ValueRule {
    std::string_view unit;  // as a message writes it after a number: "pF"
    std::string advice;     // for a number written with a unit: "a capacitor's value is in pF"
    ValueBound bound = ValueBound::atLeastZero;
};

// "a line", "an inductor".
std::string withArticle(std::string_view kindName);

// Of one of the kind's fields, and of its value (its first field).
ValueRule fieldRule(PartKind kind, const PartField& field);
ValueRule partValueRule(PartKind kind);
// The analysis frequency: in MHz and above 0.
ValueRule frequencyRule();

// What the other numbers of an example are in, for a number written with a unit.
inline constexpr std::string_view kLoadAdvice = "the load is in ohms";
inline constexpr std::string_view kImpedanceAdvice = "an impedance is in ohms";
inline constexpr std::string_view kAngleAdvice = "the angle is in degrees";

}  // namespace smith
