/*
 * Replays a sweep's additions without evaluating the network, to find where a stepped frequency or
 * part value leaves its range. sweepValueFaults splits the points between the slot swept first and
 * the one switched to, and firstFault walks each share. sweepValueMessage words a fault, and needs
 * the setup it was found in, since it looks the part up again.
 */
#include "lessons/sweep_values.h"

#include <algorithm>
#include <optional>

#include "lessons/lesson_format.h"
#include "lessons/number_text.h"
#include "lessons/part_rules.h"

namespace smith {

namespace {

using namespace lesson_format;

// Null when no part has this slot; otherwise a pointer into setup.parts, to be kept no longer than
// they are.
const PartSetup* partIn(const ExampleSetup& setup, std::int16_t slot) {
    const auto* part = std::find_if(setup.parts.begin(), setup.parts.end(),
                                    [slot](const PartSetup& each) { return each.slot == slot; });
    return part == setup.parts.end() ? nullptr : part;
}

struct SteppedValue {
    double start = 0;
    double step = 0;
    ValueRule rule;
};

// Frequency fields left out of the setup take their reset values; nullopt makes firstFault report
// nothing.
std::optional<SteppedValue> steppedValue(const ExampleSetup& setup, std::int16_t slot) {
    if (slot == kFrequencySlot) {
        return SteppedValue{setup.frequencyMHz.value_or(kResetFrequencyMHz),
                            setup.frequencyStepMHz.value_or(kResetFrequencyStepMHz),
                            frequencyRule()};
    }
    if (const PartSetup* part = partIn(setup, slot)) {
        return SteppedValue{part->value, part->step, partValueRule(part->kind)};
    }
    return std::nullopt;  // a part with problems of its own
}

// A frequency of 0 is refused, while a part value of 0 passes.
bool allowed(const ValueRule& rule, bool isFrequency, double value) {
    if (isFrequency) {
        return value > 0;
    }
    return rule.mayBeNegative || value >= 0;
}

// Steps the slot from its start at point `first` to point `last` as the sweep does, one
// addition a step, and gives the first value out of its range.
std::optional<SweepValueFault> firstFault(const ExampleSetup& setup, std::int16_t slot, int first,
                                          int last) {
    const std::optional<SteppedValue> stepped = steppedValue(setup, slot);
    if (!stepped) {
        return std::nullopt;
    }
    double value = stepped->start;
    // The start value is not judged: from 10 in steps of -2, point 6 gives 0, which passes, and
    // point 7 gives -2, the fault where negatives are barred.
    for (int point = first + 1; point <= last; ++point) {
        value = value + stepped->step;
        if (!allowed(stepped->rule, slot == kFrequencySlot, value)) {
            return SweepValueFault{.slot = slot, .step = point, .value = value};
        }
    }
    return std::nullopt;
}

std::string slotName(std::int16_t slot) {
    return std::string(1, kSlotLetters[static_cast<std::size_t>(slot - kFirstPartSlot)]);
}

}  // namespace

std::vector<SweepValueFault> sweepValueFaults(const ExampleSetup& setup) {
    constexpr int kFirstPoint = 1;
    // 41 sweepSteps make point 40 the last; with 2 or fewer it is point 1 and nothing is stepped.
    const int lastPoint = std::max(kFirstPoint, setup.sweepSteps - 1);
    std::vector<SweepValueFault> faults;
    const int switchPoint = setup.sweepSwitch ? setup.sweepSwitch->atStep : lastPoint;
    if (auto fault = firstFault(setup, setup.sweepSlot, kFirstPoint, switchPoint)) {
        faults.push_back(*fault);
    }
    if (setup.sweepSwitch) {
        // At switchPoint this slot still has its start value, so its first addition falls on the
        // next point.
        if (auto fault = firstFault(setup, setup.sweepSwitch->toSlot, switchPoint, lastPoint)) {
            faults.push_back(*fault);
        }
    }
    return faults;
}

std::string sweepValueMessage(const ExampleSetup& setup, const SweepValueFault& fault) {
    const std::string reaches = " reaches " + messageText(fault.value);
    const std::string at = " at step " + std::to_string(fault.step) + "; ";
    if (fault.slot == kFrequencySlot) {
        return "the frequency" + reaches + " " + std::string(frequencyRule().unit) + at +
               "frequencies are above 0";
    }
    // Not null for a fault found in this setup, as firstFault reports only slots that steppedValue
    // could look up.
    const PartSetup* part = partIn(setup, fault.slot);
    const std::string kind(partKindInfo(part->kind).lessonName);
    return "part \"" + slotName(fault.slot) + "\" (" + kind + ")" + reaches + " " +
           std::string(partValueRule(part->kind).unit) + at + kind + " values are at least 0";
}

}  // namespace smith
