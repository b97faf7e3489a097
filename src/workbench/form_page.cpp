#include "workbench/form_page.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "prompts/product.h"

namespace smith {

namespace {

// Colours: the PC's blue form, fields in bright white, the selected one and the key line
// in reverse. Chosen to read on a monochrome card too, which shows 0x70 as reverse
// video, foreground 1 underlined, the intensity bit bright and every other colour plain.
constexpr std::uint8_t kPageAttribute = 0x17;      // light grey on blue
constexpr std::uint8_t kTitleAttribute = 0x1E;     // yellow on blue
constexpr std::uint8_t kValueAttribute = 0x1F;     // bright white on blue
constexpr std::uint8_t kSelectedAttribute = 0x70;  // black on light grey: reverse
constexpr std::uint8_t kTypingAttribute = 0x71;    // blue on light grey: underlined
constexpr std::uint8_t kUnusedAttribute = 0x17;    // as the labels: dashes, not a value
constexpr std::uint8_t kMeaningAttribute = 0x1B;   // light cyan on blue
constexpr std::uint8_t kStatusAttribute = 0x1E;    // yellow on blue
constexpr std::uint8_t kKeyLineAttribute = 0x70;   // black on light grey: reverse

constexpr std::int16_t kNumberWidth = 12;
constexpr std::int16_t kFieldColumn = 18;
constexpr std::int16_t kSecondFieldColumn = 43;
constexpr std::int16_t kFileNameWidth = 56;
constexpr std::int16_t kLoadRow = 2;
constexpr std::int16_t kLoadFileRow = 3;
constexpr std::int16_t kFrequencyRow = 4;
constexpr std::int16_t kChartRow = 5;
constexpr std::int16_t kPartHeadingRow = 7;
constexpr std::int16_t kFirstPartRow = 8;
constexpr std::int16_t kSweepRow = 14;
constexpr std::int16_t kSwitchRow = 15;
constexpr std::int16_t kTargetRow = 16;

// The parts' table: one column a field, the unit of the kind last.
constexpr std::int16_t kPartLetterColumn = 3;
constexpr std::int16_t kKindColumn = 8;
constexpr std::int16_t kLinkColumn = 21;
constexpr std::int16_t kValueColumn = 30;
constexpr std::int16_t kStepColumn = 43;
constexpr std::int16_t kUnitColumn = 73;
// Wide enough for any value a lesson file takes, in its shortest form ("-5e-12").
constexpr std::int16_t kPartNumberWidth = 10;

// The columns of a kind's numbers after its value: a line's impedance, its velocity
// factor ("0.005"), narrower; the unit follows a blank after the last.
struct NumberColumn {
    std::int16_t column;
    std::int16_t width;
};
constexpr std::array<NumberColumn, kMostPartFields - 1> kMoreNumberColumns{{{56, 7}, {66, 5}}};

constexpr std::int16_t kOffOnWidth = 3;
// Wide enough for "frequency", the longest slot name at 9 letters; writeField cuts longer text.
constexpr std::int16_t kSlotChoiceWidth = 10;
constexpr std::int16_t kStepsWidth = 6;
constexpr std::int16_t kThirdFieldColumn = 58;
constexpr std::int16_t kNarrowSecondColumn = 35;

// Holds a view and not a copy, so the text must outlive the label, as string literals do.
struct Label {
    std::int16_t row;
    std::int16_t column;
    std::string_view text;
};

constexpr std::array kLabels{
    Label{kLoadRow, 2, "Load"},
    Label{kLoadRow, 15, "R"},
    Label{kLoadRow, 32, "ohm"},
    Label{kLoadRow, 40, "X"},
    Label{kLoadRow, 57, "ohm"},
    Label{kLoadFileRow, 6, "Touchstone"},
    Label{kFrequencyRow, 2, "Frequency"},
    Label{kFrequencyRow, 32, "MHz"},
    Label{kFrequencyRow, 37, "step"},
    Label{kFrequencyRow, 57, "MHz"},
    Label{kChartRow, 2, "Chart Z0"},
    Label{kChartRow, 32, "ohm"},
    Label{kChartRow, 36, "readout"},
    Label{kPartHeadingRow, 2, "Part"},
    Label{kPartHeadingRow, kKindColumn, "Kind"},
    Label{kPartHeadingRow, kLinkColumn, "Link"},
    Label{kPartHeadingRow, kValueColumn, "Value"},
    Label{kPartHeadingRow, kStepColumn, "Step"},
    Label{kPartHeadingRow, kUnitColumn, "Unit"},
    Label{kSweepRow, 2, "Sweep"},
    Label{kSweepRow, 12, "part"},
    Label{kSweepRow, 30, "steps"},
    Label{kSwitchRow, 2, "Switch"},
    Label{kSwitchRow, 24, "at step"},
    Label{kSwitchRow, 46, "to part"},
    Label{kTargetRow, 2, "Target"},
    Label{kTargetRow, 24, "magnitude"},
    Label{kTargetRow, 50, "angle"},
    Label{kTargetRow, 72, "deg"},
};

// The key line names the keys that reach the form, its function keys first: a browser
// page keeps Tab.
std::string keyLine(bool withTab) {
    std::string line;
    for (const FormFunctionKey& key : kFormFunctionKeys) {
        line +=
            " F" + std::to_string(key.scanCode - kScanF1 + 1) + " " + std::string(key.name) + " ";
    }
    return line + (withTab ? " Tab \x18\x19 Field" : " \x18\x19 Field") +
           "  \x1B\x1A Space Choose  Enter Accept  Esc End";
}

void writeField(const FormEditor& editor, FieldRef field) {
    const FieldPlace place = fieldPlace(field);
    const bool applies = fieldApplies(editor.form(), field);
    const bool selected = editor.selected() == field;
    const auto width = static_cast<std::size_t>(place.width);
    std::string text;
    std::uint8_t attribute = kValueAttribute;
    if (!applies) {
        text = std::string(width, '-');
        attribute = kUnusedAttribute;
    } else if (selected && editor.editing()) {
        text = std::string(editor.typed()) + "_";
        if (text.size() > width) {
            text = text.substr(text.size() - width);  // the end of what is typed
        }
        text.resize(width, ' ');
        attribute = kTypingAttribute;
    } else {
        text = fieldText(editor.form(), field, width);
        // Numbers to the right, as the tutorial's readouts stand; words to the left.
        if (fieldType(field.name) == FieldType::choice ||
            fieldType(field.name) == FieldType::text) {
            text.resize(width, ' ');
        } else {
            text.insert(0, width - text.size(), ' ');
        }
        attribute = selected ? kSelectedAttribute : kValueAttribute;
    }
    const std::uint8_t brackets = applies ? kPageAttribute : kUnusedAttribute;
    writeAt(place.row, static_cast<std::int16_t>(place.column - 1), "[", brackets);
    writeAt(place.row, place.column, text, attribute);
    writeAt(place.row, static_cast<std::int16_t>(place.column + place.width), "]", brackets);
}

// The heading of the column of the kinds' numbers at `field`: each caption of a kind that
// has one there, with its unit, as "Z0 (ohm)", "VF"; several join with a slash.
std::string numberColumnHeading(std::size_t field) {
    std::vector<std::string> captions;
    for (PartKind kind : kLessonPartKinds) {
        const std::span<const PartField> fields = partKindInfo(kind).fields;
        if (field >= fields.size()) {
            continue;
        }
        std::string caption(fields[field].caption);
        if (!fields[field].unit.empty()) {
            caption += " (" + std::string(fields[field].unit) + ")";
        }
        if (std::find(captions.begin(), captions.end(), caption) == captions.end()) {
            captions.push_back(std::move(caption));
        }
    }
    std::string heading;
    for (const std::string& caption : captions) {
        heading += (heading.empty() ? "" : "/") + caption;
    }
    return heading;
}

// Cuts or fills to exactly one screen row, so that writing it replaces everything that stood
// there.
std::string paddedRow(std::string_view text) {
    std::string row(text.substr(0, kConsoleColumns));
    row.resize(kConsoleColumns, ' ');
    return row;
}

// A message in words on at most kStatusRows lines of the screen, broken between words.
std::vector<std::string> statusLines(std::string_view message) {
    // The caller puts one blank before each line, so a line may use one column less than the
    // screen.
    constexpr std::size_t kWidth = kConsoleColumns - 1;  // after the leading blank
    // Starts with one empty line, so an empty message still gives a row to paint, and lines.back()
    // is valid from the start.
    std::vector<std::string> lines(1);
    while (!message.empty()) {
        // find gives npos for the last word; min turns that into the rest of the message.
        const std::size_t wordEnd = std::min(message.find(' '), message.size());
        std::string& line = lines.back();
        // The 1 is the blank between words: with a kWidth of 79, a line of 70 takes a word of 8
        // but not one of 9. An empty line takes any word, or an overlong one would open new lines
        // without end.
        if (!line.empty() && line.size() + 1 + wordEnd > kWidth) {
            if (lines.size() == kStatusRows) {
                break;  // what does not fit is the end of a long message
            }
            lines.emplace_back();
        } else if (!line.empty()) {
            line += ' ';
        }
        // Asks for the last line again, because emplace_back may have moved the strings and left
        // the reference above dangling. A word longer than a whole line is cut and its rest is
        // dropped.
        lines.back() += message.substr(0, std::min(wordEnd, kWidth));
        // Steps over the word and its blank. The last word has no blank after it, and
        // remove_prefix must not go beyond the end.
        message.remove_prefix(std::min(wordEnd + 1, message.size()));
    }
    return lines;
}

}  // namespace

FieldPlace fieldPlace(FieldRef field) {
    const auto partRow = static_cast<std::int16_t>(kFirstPartRow + field.slot - kFirstPartSlot);
    switch (field.name) {
        case FieldName::loadR:
            return {kLoadRow, kFieldColumn, kNumberWidth};
        case FieldName::loadX:
            return {kLoadRow, kSecondFieldColumn, kNumberWidth};
        case FieldName::loadFile:
            return {kLoadFileRow, kFieldColumn, kFileNameWidth};
        case FieldName::frequency:
            return {kFrequencyRow, kFieldColumn, kNumberWidth};
        case FieldName::frequencyStep:
            return {kFrequencyRow, kSecondFieldColumn, kNumberWidth};
        case FieldName::chartZ0:
            return {kChartRow, kFieldColumn, kNumberWidth};
        case FieldName::readout:
            return {kChartRow, kSecondFieldColumn + 2, kNumberWidth - 2};
        case FieldName::partKind:
            return {partRow, kKindColumn, 10};
        case FieldName::partLink:
            return {partRow, kLinkColumn, 6};
        case FieldName::partField: {
            if (field.field == 0) {
                return {partRow, kValueColumn, kPartNumberWidth};
            }
            const NumberColumn& more = kMoreNumberColumns[field.field - 1U];
            return {partRow, more.column, more.width};
        }
        case FieldName::partStep:
            return {partRow, kStepColumn, kPartNumberWidth};
        case FieldName::sweepPart:
            return {kSweepRow, kFieldColumn, kSlotChoiceWidth};
        case FieldName::sweepSteps:
            return {kSweepRow, kNarrowSecondColumn + 2, kStepsWidth};
        case FieldName::switchOn:
            return {kSwitchRow, kFieldColumn, kOffOnWidth};
        case FieldName::switchAtStep:
            return {kSwitchRow, kNarrowSecondColumn, kStepsWidth};
        case FieldName::switchToPart:
            return {kSwitchRow, kThirdFieldColumn - 3, kSlotChoiceWidth};
        case FieldName::targetOn:
            return {kTargetRow, kFieldColumn, kOffOnWidth};
        case FieldName::targetMagnitude:
            return {kTargetRow, kNarrowSecondColumn, kNumberWidth};
        case FieldName::targetAngle:
            return {kTargetRow, kThirdFieldColumn, kNumberWidth};
    }
    return {};
}

void drawFormPage(const FormEditor& editor) {
    const std::string title = std::string(" ") + kProductName + " Smith Chart Tutorial: Workbench";
    writeAt(0, 0, paddedRow(title), kTitleAttribute);
    for (std::int16_t row = 1; row < kKeyLineRow; ++row) {
        writeAt(row, 0, paddedRow(""), kPageAttribute);
    }
    for (const Label& label : kLabels) {
        writeAt(label.row, label.column, label.text, kPageAttribute);
    }
    for (std::size_t at = 0; at < kMoreNumberColumns.size(); ++at) {
        writeAt(kPartHeadingRow, kMoreNumberColumns[at].column, numberColumnHeading(at + 1),
                kPageAttribute);
    }
    for (std::int16_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        const auto row = static_cast<std::int16_t>(kFirstPartRow + slot - kFirstPartSlot);
        writeAt(row, kPartLetterColumn, std::string(1, slotLetter(slot)), kPageAttribute);
        const PartSlot& part = editor.form().part(slot);
        if (part.kind != PartKind::wire) {
            writeAt(row, kUnitColumn, partKindInfo(part.kind).unit(), kPageAttribute);
        }
    }
    for (FieldRef field : formFields()) {
        writeField(editor, field);
    }
    writeAt(kMeaningRow, 2, fieldMeaning(editor.form(), editor.selected()), kMeaningAttribute);
    const std::vector<std::string> status = statusLines(editor.status());
    for (std::size_t line = 0; line < status.size(); ++line) {
        writeAt(static_cast<std::int16_t>(kStatusRow + line), 0, paddedRow(" " + status[line]),
                kStatusAttribute);
    }
    writeAt(kKeyLineRow, 0, paddedRow(keyLine(keyReachesProgram(kKeyTab))), kKeyLineAttribute);
}

}  // namespace smith
