/*
 * Builds a single string from the circuit record as it stands at the time of the call, and draws
 * nothing itself. schematicWords writes the heading, then calls partWords for each slot and
 * loadWords once; these join small phrases made by the helpers above them. Slots are passed by
 * number, so the result does not depend on circuit.currentSlot, which the drawing code relies on.
 * Numbers all go through readoutWords.
 */
#include "schematic/schematic_words.h"

#include <algorithm>
#include <string_view>

#include "calc/circuit.h"
#include "calc/part_kinds.h"
#include "calc/readout_text.h"
#include "schematic/schematic_page.h"
#include "touchstone/measured_load.h"

namespace smith {

namespace {

constexpr std::string_view kOhms = "ohm";

// A readout as the page shows it, without the blanks that right-align it.
std::string readoutWords(double value) {
    return std::string(formatReadout(value).digits());
}

std::string quantityWords(std::string_view name, double value, std::string_view unit) {
    std::string words = std::string(name) + " = " + readoutWords(value);
    // An empty unit adds no space either, so the comma or full stop that follows sits directly
    // against the number.
    if (!unit.empty()) {
        words += ' ';
        words += unit;
    }
    return words;
}

std::string kindWords(const PartSlot& slot) {
    const PartKindInfo kind = partKindInfo(slot.kind);
    if (slot.kind == PartKind::wire) {
        return "wire, no part";
    }
    // A kind without a lesson name is still told apart by its letter, as "kind " and that letter.
    return kind.lessonName.empty() ? "kind " + std::string(1, letterOf(slot.kind))
                                   : std::string(kind.lessonName);
}

// The link as a lesson file names it; nothing for a kind that takes none.
std::string linkWords(const PartSlot& slot) {
    const PartKindInfo kind = partKindInfo(slot.kind);
    if (kind.links.empty()) {
        return {};
    }
    const auto named =
        std::find_if(kind.links.begin(), kind.links.end(),
                     [&slot](const LinkName& link) { return link.link == slot.link; });
    // A letter missing from the kind's list is spoken as it is, so an unexpected link shows up in
    // the text.
    return named != kind.links.end() ? std::string(named->name)
                                     : "link " + std::string(1, slot.link);
}

std::string partWords(std::int16_t slotNumber) {
    const PartSlot& slot = slotAt(slotNumber);
    const PartKindInfo kind = partKindInfo(slot.kind);
    std::string words =
        "Part " + std::string(1, slotCapitalLetter(slotNumber)) + ": " + kindWords(slot);
    // Skipping empty phrases keeps a kind without links from leaving ", , " in the line.
    const auto add = [&words](const std::string& more) {
        if (!more.empty()) {
            words += ", " + more;
        }
    };
    add(linkWords(slot));
    // The value as a quantity of its unit; the other numbers with their captions.
    for (const PartField& field : kind.fields) {
        const double value = slot.*field.member;
        // The field is recognised by the member it points to, not by its caption or its place in
        // the list.
        if (field.member == &PartSlot::value) {
            add(readoutWords(value) + (field.unit.empty() ? "" : " " + std::string(field.unit)));
        } else if (!field.quietAt(value)) {
            add(quantityWords(field.caption, value, field.unit));
        }
    }
    return words + ".";
}

std::string loadWords() {
    std::string words = "Load: ";
    if (const MeasuredLoad* measured = measuredLoadInUse(); measured != nullptr) {
        words += "measured, " + measured->name + ", ";
    }
    return words + quantityWords("R", circuit.loadR, kOhms) + ", " +
           quantityWords("X", circuit.loadX, kOhms) + ".";
}

}  // namespace

std::string schematicWords() {
    std::string words =
        "Schematic: " + quantityWords("Chart Z0", circuit.chartZ0, kOhms) + ", " +
        quantityWords("F", frequencyMHz(), partKindInfo(PartKind::frequency).unit()) +
        ".\nParts A to E, from the load towards the input Z-in:\n";
    for (std::int16_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        words += partWords(slot) + "\n";
    }
    // The prompt as a sentence: its row of dots is the box's, not words.
    const std::string_view prompt =
        kSchematicPrompt.substr(0, kSchematicPrompt.find_last_not_of('.') + 1);
    // The prompt is cut after its 38th character, the "l" of "tutorial", and gets one full stop
    // back.
    return words + loadWords() + "\n" + std::string(prompt) + ".";
}

}  // namespace smith
