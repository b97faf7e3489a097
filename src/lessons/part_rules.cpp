/*
 * Turns the kinds' table into rules for messages and checks: fieldRule builds the rule,
 * partValueRule applies it to a kind's first field, and frequencyRule words its own advice.
 */
#include "lessons/part_rules.h"

namespace smith {

std::string withArticle(std::string_view kindName) {
    const bool vowelFirst = !kindName.empty() && std::string_view("aeiou").find(kindName.front()) !=
                                                     std::string_view::npos;
    return (vowelFirst ? "an " : "a ") + std::string(kindName);
}

ValueRule fieldRule(PartKind kind, const PartField& field) {
    const PartKindInfo info = partKindInfo(kind);
    std::string advice(field.unitAdvice);
    // A field's own advice wins; only the value field gets a made-up sentence, so another field
    // without advice keeps it empty.
    if (advice.empty() && field.member == &PartSlot::value) {
        advice = withArticle(info.lessonName) + "'s value is in " + std::string(field.unit);
    }
    return {.unit = field.unit, .advice = std::move(advice), .bound = field.bound};
}

ValueRule partValueRule(PartKind kind) {
    const PartKindInfo info = partKindInfo(kind);
    // A kind without a value gets empty texts and the atLeastZero bound.
    return info.hasValue() ? fieldRule(kind, info.fields.front()) : ValueRule{};
}

ValueRule frequencyRule() {
    const PartField& field = partKindInfo(PartKind::frequency).fields.front();
    return {.unit = field.unit,
            .advice = "the frequency is in " + std::string(field.unit),
            .bound = field.bound};
}

}  // namespace smith
