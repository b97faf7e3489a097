// Writes a tutorial as a lesson file that reads back to the same sections, examples and
// pages: numbers in their shortest exact form, pages as multi-line strings line by line.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "calc/part_kinds.h"
#include "lessons/lesson_file.h"
#include "lessons/lesson_format.h"
#include "lessons/number_text.h"
#include "lessons/page_text.h"
#include "prompts/product.h"

namespace smith {

std::string lessonNumberText(double value) {
    // Whole numbers of this size are held exactly by a double, so "%.1f" loses nothing: 100
    // becomes "100.0". The longest has 15 digits, a sign and ".0", well within the 32 characters
    // below. Infinity equals its own trunc but fails the size test, and NaN fails the first one.
    constexpr double kLargestPlainWhole = 1e15;  // whole numbers below it print as they are
    if (value == std::trunc(value) && std::fabs(value) < kLargestPlainWhole) {
        std::array<char, 32> digits{};
        std::snprintf(digits.data(), digits.size(), "%.1f", value);
        return digits.data();
    }
    std::string text = shortestText(value);
    // Digits alone would read back as a TOML integer; a point or an exponent makes the text a
    // float.
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

namespace {

using namespace lesson_format;

// A TOML basic string's escapes for the characters that need them.
std::string escaped(std::string_view codePage437) {
    // Escaping works byte by byte on the UTF-8 text. That is sound because the bytes of a
    // multi-byte character are all 0x80 or above, so none can be taken for a quote or a backslash.
    std::string text;
    for (char c : utf8FromCodePage437(codePage437)) {
        if (c == '\\' || c == '"') {
            text += '\\';
        }
        text += c;
    }
    return text;
}

// Built by appending: GCC 12 at -O3 takes '"' + std::string for an overlapping copy.
std::string quotedString(std::string_view codePage437) {
    std::string text = "\"";
    text += escaped(codePage437);
    text += '"';
    return text;
}

// Every line on a line of its own, each closed by a line end: the opening line end is
// dropped by TOML, so the text reads back line for line, blank lines included.
std::string pageText(ExamplePage page) {
    std::string text = "\"\"\"\n";
    for (std::string_view line : page) {
        // Quotes are escaped here too, so three of them in a row on a page cannot end the
        // multi-line string early.
        text += escaped(line);
        text += '\n';
    }
    return text + "\"\"\"";
}

// Gives an empty name for a link the kind does not list; writePart calls it only for kinds that
// have links.
std::string_view linkName(std::span<const LinkName> links, char link) {
    for (const LinkName& entry : links) {
        if (entry.link == link) {
            return entry.name;
        }
    }
    return "";
}

// The value first and its step after it, then the kind's other numbers; one at the
// value a file may leave it out with (an air line's velocity factor) is left out.
void writePart(std::int16_t slot, const PartSlot& part, std::string& out) {
    const PartKindInfo kind = partKindInfo(part.kind);
    out += "\n[[section.example.part]]\n";
    out += "slot = \"" + slotName(slot) + "\"\n";
    out += "kind = \"" + std::string(kind.lessonName) + "\"\n";
    if (!kind.links.empty()) {
        out += "link = \"" + std::string(linkName(kind.links, part.link)) + "\"\n";
    }
    for (const PartField& field : kind.fields) {
        const double value = part.*field.member;
        if (!field.quietAt(value)) {
            out += std::string(field.key) + " = " + lessonNumberText(value) + "\n";
        }
        // Recognised by its member pointer, whatever key the kind gives the field. The step is
        // written even when the value itself was left out as quiet.
        if (field.member == &PartSlot::value) {
            out += "step = " + lessonNumberText(part.step) + "\n";
        }
    }
}

void writeOptionalNumber(std::string_view key, const std::optional<double>& value,
                         std::string& out) {
    if (value) {
        out += std::string(key) + " = " + lessonNumberText(*value) + "\n";
    }
}

// A one-step sweep at part a, which the example leaves a wire: the reader's default.
bool showsNetworkOnly(const ExampleSetup& setup) {
    return setup.sweepSteps == 1 && setup.sweepSlot == kFirstPartSlot &&
           !setup.parts.has(kFirstPartSlot);
}

void writeExercise(const Exercise& exercise, std::string& out) {
    out += "\n[section.example.exercise]\n";
    std::string tuned;
    std::string solution;
    // The loop runs on past the parts to the frequency slot, so tunable and solution are both
    // indexed up to and including it. With part a and the frequency tunable, `tuned` ends up as
    // "a", "frequency" with the quotes in place.
    for (std::int16_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        if (exercise.tunable[index]) {
            tuned += (tuned.empty() ? "\"" : ", \"") + slotName(slot) + "\"";
        }
        if (const std::optional<double> value = exercise.solution[index]) {
            // Written as the inside of an inline table, so a value of 12.5 for part a and 100 for
            // the frequency gives: a = 12.5, frequency = 100.0.
            solution +=
                (solution.empty() ? "" : ", ") + slotName(slot) + " = " + lessonNumberText(*value);
        }
    }
    out += "tune = [" + tuned + "]\n";
    out += "goal = { " + std::string(goalKindInfo(exercise.goal.kind).key) + " = " +
           lessonNumberText(exercise.goal.limit) + " }\n";
    // An exercise without a solution or a hint leaves the key out, while tune and goal are always
    // written.
    if (!solution.empty()) {
        out += "solution = { " + solution + " }\n";
    }
    if (!exercise.hint.empty()) {
        out += "hint = " + pageText(exercise.hint) + "\n";
    }
}

// The order of the output matters. In TOML a key belongs to the last table header above it, so all
// of the example's own keys have to be written before the headers of its parts and its exercise.
void writeExample(const Example& example, std::string& out) {
    const ExampleSetup& setup = example.setup;
    out += "\n[[section.example]]\n";
    out += "number = " + std::to_string(example.number) + "\n";
    // A measured load takes the place of loadR and loadX, which are then not written. Its name is
    // UTF-8, not code page 437, hence lessonQuotedFileName and not quotedString.
    if (setup.measuredLoad != nullptr) {
        out += "load = { touchstone = " + lessonQuotedFileName(setup.measuredLoad->name) + " }\n";
    } else {
        out += "load = { r = " + lessonNumberText(setup.loadR) +
               ", x = " + lessonNumberText(setup.loadX) + " }\n";
    }
    writeOptionalNumber("frequency_mhz", setup.frequencyMHz, out);
    writeOptionalNumber("frequency_step_mhz", setup.frequencyStepMHz, out);
    writeOptionalNumber("chart_z0", setup.chartZ0, out);
    // Reflection wins if both flags are set. With neither, no readout line is written.
    if (setup.showReflection) {
        out += "readout = \"" + std::string(kReadoutReflection) + "\"\n";
    } else if (setup.showAdmittance) {
        out += "readout = \"" + std::string(kReadoutAdmittance) + "\"\n";
    }
    out += "sweep = { ";
    // The part is left out only where leaving it out reads back as the same sweep; the number of
    // steps is always written.
    if (!showsNetworkOnly(setup)) {
        out += "part = \"" + slotName(setup.sweepSlot) + "\", ";
    }
    out += "steps = " + std::to_string(setup.sweepSteps) + " }\n";
    if (setup.sweepSwitch) {
        out += "switch = { at_step = " + std::to_string(setup.sweepSwitch->atStep) +
               ", to_part = \"" + slotName(setup.sweepSwitch->toSlot) + "\" }\n";
    }
    if (setup.target) {
        out += "target = { magnitude = " + lessonNumberText(setup.target->magnitude) +
               ", angle_deg = " + lessonNumberText(setup.target->angleDeg) + " }\n";
    }
    std::string drawings;
    for (const DrawingName& drawing : kDrawingNames) {
        if (setup.drawings.*(drawing.shown)) {
            drawings += (drawings.empty() ? "\"" : ", \"") + std::string(drawing.name) + "\"";
        }
    }
    if (!drawings.empty()) {
        out += "show = [" + drawings + "]\n";
    }
    if (example.order == StagingOrder::pagesFirst) {
        out += "pages_first = true\n";
    }
    out += "pages = [\n";
    for (ExamplePage page : example.pages) {
        // Every page ends in a comma, the last one too, which TOML allows in an array.
        out += pageText(page) + ",\n";
    }
    out += "]\n";
    // From here on the headers of sub-tables follow, so no key of the example itself may be added
    // below this loop. Empty slots are skipped, and each part written names its own slot.
    for (std::int16_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        if (setup.parts.has(slot)) {
            writePart(slot, setup.parts[slot], out);
        }
    }
    if (example.exercise != nullptr) {
        writeExercise(*example.exercise, out);
    }
}

}  // namespace

std::string lessonQuotedFileName(std::string_view utf8) {
    constexpr unsigned char kFirstPrintable = 0x20;
    constexpr unsigned char kDelete = 0x7f;
    std::string text = "\"";
    for (const char c : utf8) {
        // Plain char may be signed, and then the bytes of a non-ASCII letter would be negative and
        // fall below 0x20; as unsigned they pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < kFirstPrintable || byte == kDelete) {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04x", byte);
            text += escape.data();
            continue;
        }
        if (c == '\\' || c == '"') {
            text += '\\';
        }
        text += c;
    }
    text += '"';
    return text;
}

// Writes from the outside in, as TOML needs it: the title before the first section header, since
// after one it would belong to that section, and each section's key, title and closing page before
// its examples. An [[section.example]] header joins the last [[section]] above it, so the examples
// must directly follow their own section.
std::string lessonFileText(const Tutorial& tutorial) {
    std::string out = "# A lesson file of the " + std::string(kProductName) +
                      " Smith Chart Tutorial: run it with smith-tutor --lessons FILE.\n";
    if (!tutorial.title.empty()) {
        out += "title = " + quotedString(tutorial.title) + "\n";
    }
    for (const TutorialSection& section : tutorial.sections) {
        out += "\n[[section]]\n";
        out += "key = \"" + std::string(1, section.letter) + "\"\n";
        out += "title = " + quotedString(section.title) + "\n";
        // An empty page would be refused when read back, since a page needs at least one line, so
        // a section without a closing page leaves the key out.
        if (!section.closingPage.empty()) {
            out += "closing_page = " + pageText(section.closingPage) + "\n";
        }
        for (const Example& example : section.examples) {
            writeExample(example, out);
        }
    }
    return out;
}

}  // namespace smith
