// The parts of one example: each with its slot, kind and link, and the numbers its kind
// has, as the kind's fields say.
#include <algorithm>
#include <string>
#include <vector>

#include "example_reader_internal.h"
#include "lessons/number_text.h"

namespace smith::lesson_reading {

namespace {

// A part's keys besides its kind's numbers.
constexpr std::string_view kPartOwnKeys[] = {"slot", "kind", "link", "step"};

std::string listOf(std::span<const LinkName> links) {
    std::vector<std::string> names;
    for (const LinkName& link : links) {
        names.push_back(inQuotes(link.name));
    }
    return joined(names);
}

std::string lessonPartKindList() {
    std::vector<std::string> names;
    for (PartKind kind : kLessonPartKinds) {
        names.push_back(inQuotes(partKindInfo(kind).lessonName));
    }
    return joined(names);
}

// The keys of every number a kind of a lesson file has, each once, in the kinds' order.
const std::vector<std::string_view>& lessonFieldKeys() {
    // Built on the first call and kept for the rest of the program. The list holds views, not
    // strings, so the key texts they point at must live just as long.
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> all;
        for (PartKind kind : kLessonPartKinds) {
            for (const PartField& field : partKindInfo(kind).fields) {
                // Kinds may share a key, as a line and a stub share "z0". Without this search
                // reportFieldsOfOtherKinds would report such a key once for every kind that has
                // it.
                if (std::find(all.begin(), all.end(), field.key) == all.end()) {
                    all.push_back(field.key);
                }
            }
        }
        return all;
    }();
    return keys;
}

// Every key a part may have.
const std::vector<std::string_view>& partKeys() {
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> all(std::begin(kPartOwnKeys), std::end(kPartOwnKeys));
        all.insert(all.end(), lessonFieldKeys().begin(), lessonFieldKeys().end());
        return all;
    }();
    return keys;
}

// "a line or a stub": the kinds that have a number, such as a "z0".
std::string kindsWithField(std::string_view key) {
    std::vector<std::string> names;
    for (PartKind kind : kLessonPartKinds) {
        if (partKindInfo(kind).field(key) != nullptr) {
            names.push_back(withArticle(partKindInfo(kind).lessonName));
        }
    }
    return joined(names, " or ");
}

}  // namespace

// Must run before readSweep: steppedSlot checks the names of the sweep and the switch against the
// slots declared here. A part with a problem is left out of setup.parts, though its slot may still
// count as declared.
void ExampleReader::readParts(const toml::table& example, ExampleSetup& setup) {
    const toml::node* node = example.get("part");
    if (node == nullptr) {
        return;
    }
    // Once this holds, every entry is a table, which the unchecked as_table() in the loop relies
    // on.
    if (!node->is_array_of_tables()) {
        report(*node, "\"part\" must be given as [[section.example.part]] tables");
        return;
    }
    for (const toml::node& entry : *node->as_array()) {
        if (std::optional<PlacedPart> placed = readPart(*entry.as_table(), example)) {
            // No part overwrites another here: readPart gives nothing back for a slot already
            // taken, so the first part to name it keeps it.
            setup.parts[placed->slot] = placed->part;
        }
    }
}

void ExampleReader::reportExampleKeysOfPart(const toml::table& part, const toml::table& example) {
    for (auto&& [key, node] : part) {
        const auto* known = std::find(std::begin(kExampleKeys), std::end(kExampleKeys), key.str());
        if (known == std::end(kExampleKeys)) {
            continue;
        }
        // Reported at the key rather than its value, because the place of the key is what has to
        // change.
        report(key.source().begin,
               inQuotes(key.str()) +
                   " stands below a [[section.example.part]] header, so it belongs to that "
                   "part: write the example's keys above its first part");
        // Noted against the example's table, not the part's, since it is the example that lacks
        // the key.
        reportedElsewhere(example, *known);
    }
}

// Goes on after a problem and gathers the outcome in `sound`, so one reading reports as many of
// the part's problems as it can. Only an unknown kind ends it early, since the kind decides which
// links and numbers apply. The part is given back only if nothing failed.
std::optional<PlacedPart> ExampleReader::readPart(const toml::table& part,
                                                  const toml::table& example) {
    checkKeys(part, partKeys(), "", kExampleKeys);
    reportExampleKeysOfPart(part, example);
    PlacedPart result;
    bool sound = true;
    if (const toml::node* node = required(part, "slot", "a part", part)) {
        std::optional<std::string> name = word(*node, "slot");
        // The false keeps "frequency" from being taken as a slot; steppedSlot passes true, because
        // a sweep may name it.
        std::optional<std::int16_t> slot =
            name ? slotOfName(*name, false) : std::optional<std::int16_t>{};
        if (name && !slot) {
            report(*node, "\"slot\" must be one of \"a\" to \"e\", not " + inQuotes(*name));
            // From here on steppedSlot no longer complains of a part the example lacks, since this
            // part may be the one that was meant.
            slotMisnamed_ = true;
        } else if (slot && declaredSlots_.test(static_cast<std::size_t>(*slot))) {
            report(*node, "slot " + inQuotes(*name) + " is used twice in this example");
            // value_or keeps the position of the first repeat: if "a" is given three times, this
            // stays at the second "a" and not the third.
            slotTwiceAt_ = slotTwiceAt_.value_or(node->source().begin);
            slot.reset();
        } else if (slot) {
            // Declared even if the rest of the part is faulty: a sweep of it is no
            // second fault.
            declaredSlots_.set(static_cast<std::size_t>(*slot));
        }
        sound = sound && slot.has_value();
        // 0 stands for no slot. The tests against 0 further down keep such a part out of
        // partKinds_ and stepNodes_.
        result.slot = slot.value_or(0);
    } else {
        sound = false;
    }
    const toml::node* kindNode = required(part, "kind", "a part", part);
    std::optional<std::string> kindName = kindNode ? word(*kindNode, "kind") : std::nullopt;
    // With no kind name the condition fails for every kind, so the search ends at end(). The part
    // is then dropped below without a message about an unknown kind.
    const auto* found = std::find_if(
        kLessonPartKinds.begin(), kLessonPartKinds.end(),
        [&](PartKind k) { return kindName && partKindInfo(k).lessonName == *kindName; });
    if (kindName && found == kLessonPartKinds.end()) {
        report(*kindNode,
               "\"kind\" must be one of " + lessonPartKindList() + ", not " + inQuotes(*kindName));
    }
    if (found == kLessonPartKinds.end()) {
        return std::nullopt;
    }
    result.part.kind = *found;
    // Recorded before the link and numbers are read, so the slot's kind is known even if one of
    // them turns out faulty.
    if (result.slot != 0) {
        partKinds_[static_cast<std::size_t>(result.slot)] = *found;
    }
    const PartKindInfo kind = partKindInfo(*found);
    // The call stands left of && on purpose: with `sound` first, an earlier problem would skip the
    // call and its reports. The same holds for the calls below.
    sound = readLink(part, kind, result.part) && sound;
    for (const PartField& field : kind.fields) {
        sound = readField(part, *found, field, result.part) && sound;
        // "step" is what a sweep adds to the part's value, so it is read together with the field
        // that fills that value.
        if (field.member == &PartSlot::value) {
            sound = readStep(part, *found, result) && sound;
        }
    }
    return reportFieldsOfOtherKinds(part, kind) && sound ? std::optional(result) : std::nullopt;
}

bool ExampleReader::readField(const toml::table& part, PartKind kind, const PartField& field,
                              PartSlot& result) {
    const toml::node* node = part.get(field.key);
    if (node == nullptr) {
        if (field.whenLeftOut) {
            result.*field.member = *field.whenLeftOut;
            return true;
        }
        if (!misspelt(part, field.key)) {
            report(part, withArticle(partKindInfo(kind).lessonName) + " needs " +
                             inQuotes(field.key) + std::string(field.whyNeeded));
        }
        return false;
    }
    const std::optional<double> value =
        boundedNumber(*node, field.key, fieldRule(kind, field), field.whyAtMostOne);
    // A number that fails still leaves a defined value, the field's default or else 0. The false
    // returned keeps the part out of the setup.
    result.*field.member = value.value_or(field.whenLeftOut.value_or(0));
    return value.has_value();
}

bool ExampleReader::readStep(const toml::table& part, PartKind kind, PlacedPart& result) {
    const toml::node* node = part.get("step");
    if (node == nullptr) {
        return true;
    }
    // Read without a lower bound, so a step may be negative and sweep the value downwards. Whether
    // the values it leads to are allowed is checked later, in checkSweepValues.
    const std::optional<double> step = number(*node, "step", partValueRule(kind).advice);
    result.part.step = step.value_or(0);
    // Kept even if the number did not read. checkSweepValues uses the node to report an
    // out-of-range value at the "step" that caused it.
    if (step && result.slot != 0) {
        stepNodes_[static_cast<std::size_t>(result.slot)] = node;
    }
    return step.has_value();
}

bool ExampleReader::reportFieldsOfOtherKinds(const toml::table& part, const PartKindInfo& kind) {
    bool sound = true;
    // Runs through the keys of all kinds without stopping at the first hit, so each misplaced
    // number gets its own report.
    for (std::string_view key : lessonFieldKeys()) {
        const toml::node* node = part.get(key);
        if (node != nullptr && kind.field(key) == nullptr) {
            report(*node, inQuotes(key) + " belongs to " + kindsWithField(key) + ", not " +
                              withArticle(kind.lessonName));
            sound = false;
        }
    }
    return sound;
}

// The true or false handed to numberFrom decides whether 0 itself is refused: it passes under
// atLeastZero and fails under the two aboveZero bounds.
std::optional<double> ExampleReader::boundedNumber(const toml::node& node, std::string_view path,
                                                   const ValueRule& rule,
                                                   std::string_view whyAtMostOne) {
    switch (rule.bound) {
        case ValueBound::anySign:
            return number(node, path, rule.advice);
        case ValueBound::atLeastZero:
            return numberFrom(node, path, 0, false, rule.advice);
        case ValueBound::aboveZero:
            return numberFrom(node, path, 0, true, rule.advice);
        case ValueBound::aboveZeroAtMostOne:
            break;
    }
    const std::optional<double> value = numberFrom(node, path, 0, true, rule.advice);
    // The bound includes 1: 1 passes, while 1.5 is reported. The reason, if there is one, goes
    // between the bound and the value in the message.
    if (value && *value > 1) {
        report(node, inQuotes(path) + " must be at most 1" +
                         (whyAtMostOne.empty() ? "" : ": " + std::string(whyAtMostOne)) + ", not " +
                         messageText(*value));
        return std::nullopt;
    }
    return value;
}

bool ExampleReader::readLink(const toml::table& part, const PartKindInfo& kind, PartSlot& result) {
    const toml::node* node = part.get("link");
    if (kind.links.empty()) {
        // Set before looking at the key, so the field has its value even when a needless "link" is
        // reported.
        result.link = kLinkUnused;
        if (node != nullptr) {
            report(*node,
                   withArticle(kind.lessonName) + " takes no \"link\": it is always in cascade");
            return false;
        }
        return true;
    }
    if (node == nullptr) {
        report(part, withArticle(kind.lessonName) + " needs \"link\": " + listOf(kind.links));
        return false;
    }
    std::optional<std::string> name = word(*node, "link");
    if (!name) {
        return false;
    }
    for (const LinkName& link : kind.links) {
        if (link.name == *name) {
            result.link = link.link;
            return true;
        }
    }
    report(*node, withArticle(kind.lessonName) + " is linked " + listOf(kind.links) + ", not " +
                      inQuotes(*name));
    return false;
}

}  // namespace smith::lesson_reading
