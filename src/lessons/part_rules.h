// What a part's value may be, by kind: the unit messages name and whether it may be
// below 0. The start value, every value a sweep steps it to and the messages about
// numbers written with units all go by it.
#pragma once

#include <string_view>

namespace smith {

struct ValueRule {
    std::string_view unit;    // as a message writes it after a number: "pF"
    std::string_view advice;  // for a number written with a unit: "a capacitor's value is in pF"
    bool mayBeNegative = false;
};

// The rule of a part kind letter; a letter of no part has no unit and may be anything.
ValueRule partValueRule(char kind);
// The analysis frequency: in MHz and above 0.
inline constexpr ValueRule kFrequencyRule{"MHz", "the frequency is in MHz", false};

// What the other numbers of an example are in, for a number written with a unit.
inline constexpr std::string_view kLoadAdvice = "the load is in ohms";
inline constexpr std::string_view kImpedanceAdvice = "an impedance is in ohms";
inline constexpr std::string_view kAngleAdvice = "the angle is in degrees";

}  // namespace smith
