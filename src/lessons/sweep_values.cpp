/*
 * Replays a sweep's additions without evaluating the network, to find the points where a stepped
 * value leaves its range. The sweep is cut at its switch, if it has one, into two stretches, and
 * each is walked with the start, step and rule of its own slot. A stretch gives at most one fault,
 * which is later put into words from the same setup.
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

struct SteppedValue {
    double start = 0;
    double step = 0;
    ValueRule rule;
};

std::optional<SteppedValue> steppedValue(const ExampleSetup& setup, std::int16_t slot) {
    if (slot == kFrequencySlot) {
        // A setup may leave the frequency or its step out; the reset values then stand in, so the
        // walk still has numbers to add.
        return SteppedValue{setup.frequencyMHz.value_or(kResetFrequencyMHz),
                            setup.frequencyStepMHz.value_or(kResetFrequencyStepMHz),
                            frequencyRule()};
    }
    if (isSlotNumber(slot) && setup.parts.has(slot)) {
        const PartSlot& part = setup.parts[slot];
        return SteppedValue{part.value, part.step, partValueRule(part.kind)};
    }
    return std::nullopt;  // a part with problems of its own
}

// Steps the slot from its start at point `first` to point `last` as the sweep does, one
// addition a step, and gives the first value out of its range.
std::optional<SweepValueFault> firstFault(const ExampleSetup& setup, std::int16_t slot, int first,
                                          int last) {
    const std::optional<SteppedValue> stepped = steppedValue(setup, slot);
    if (!stepped) {
        return std::nullopt;
    }
    // The start belongs to point `first` and is not tested. From 10 with a step of -2 and `first`
    // 1, point 6 gives 0 and point 7 gives -2, so the fault is at step 7.
    double value = stepped->start;
    for (int point = first + 1; point <= last; ++point) {
        value = value + stepped->step;
        if (!withinBound(stepped->rule.bound, value)) {
            return SweepValueFault{.slot = slot, .step = point, .value = value};
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<SweepValueFault> sweepValueFaults(const ExampleSetup& setup) {
    constexpr int kFirstPoint = 1;
    // The last plotted point is one less than sweepSteps: 41 gives 40 points. With 0 or 1 the
    // maximum keeps it at 1, and no addition is made.
    const int lastPoint = std::max(kFirstPoint, setup.sweepSteps - 1);
    std::vector<SweepValueFault> faults;
    // The switch point ends one stretch and starts the other. With sweepSteps 11 and a switch at
    // 4, the first slot is stepped at points 2 to 4 and the second at 5 to 10.
    const int switchPoint = setup.sweepSwitch ? setup.sweepSwitch->atStep : lastPoint;
    if (auto fault = firstFault(setup, setup.sweepSlot, kFirstPoint, switchPoint)) {
        faults.push_back(*fault);
    }
    if (setup.sweepSwitch) {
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
    // The slot must hold a part in this setup, which is so for a fault found in the same setup.
    const PartKind part = setup.parts[fault.slot].kind;
    const std::string kind(partKindInfo(part).lessonName);
    return "part \"" + slotName(fault.slot) + "\" (" + kind + ")" + reaches + " " +
           std::string(partValueRule(part).unit) + at + kind + " values are at least 0";
}

}  // namespace smith
