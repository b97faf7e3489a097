/*
 * Builds the value rules of part kinds and of the analysis frequency from what partKindInfo holds
 * for the kind, so units and signs in messages follow that table.
 */
#include "lessons/part_rules.h"

namespace smith {

// Judges by the first letter, lower case only; an empty name gets "a ".
std::string withArticle(std::string_view kindName) {
    const bool vowelFirst = !kindName.empty() && std::string_view("aeiou").find(kindName.front()) !=
                                                     std::string_view::npos;
    return (vowelFirst ? "an " : "a ") + std::string(kindName);
}

ValueRule partValueRule(PartKind kind) {
    const PartKindInfo info = partKindInfo(kind);
    return {.unit = info.unit,
            .advice = withArticle(info.lessonName) + "'s value is in " + std::string(info.unit),
            .mayBeNegative = info.valueMayBeNegative};
}

ValueRule frequencyRule() {
    const PartKindInfo info = partKindInfo(PartKind::frequency);
    return {.unit = info.unit,
            .advice = "the frequency is in " + std::string(info.unit),
            .mayBeNegative = info.valueMayBeNegative};
}

}  // namespace smith
