/*
 * Builds the table of the form's fields and turns each into text, a meaning, a choice to cycle or
 * a number to parse, so that a key handler can work on whichever field is selected. The free
 * functions read or change a WorkbenchForm through a FieldRef; FormEditor adds the selection and
 * the text being typed. Typed characters gather in a buffer and reach the form when Tab, Enter,
 * Up, Down, Shift-Tab or F1 to F3 accepts them. Text that does not parse stays in the buffer,
 * keeps the selection where it is and holds back the request. The order of the field table is the
 * order in which the selection moves, past fields that do not apply.
 */
#include "workbench/form.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "lessons/lesson_file.h"
#include "lessons/lesson_format.h"
#include "platform/keyboard.h"

namespace smith {

namespace {

constexpr std::size_t kMostTypedCharacters = 20;  // as many as the delay entry counts
constexpr std::uint8_t kFirstPrintable = 0x20;
constexpr std::uint8_t kLastPrintable = 0x7E;  // file names are typed in ASCII
constexpr std::uint8_t kKeySpace = ' ';
constexpr std::string_view kNoPartName = "none";
// Indexed by the value of FormReadout, so the order must stay that of the enum; the array's size
// is also the count that cycling goes round.
constexpr std::array<std::string_view, 3> kReadoutNames{"impedance", "admittance", "reflection"};
constexpr std::array<std::string_view, 2> kOffOn{"off", "on"};

// A part's row: its kind, its link, its value and step, then the other numbers a kind
// may have.
constexpr std::size_t kPartColumns = 3 + kMostPartFields;

// N must equal the slots times the columns: too small an N writes past the array, which a constant
// expression refuses to compile, and too large an N leaves default entries that name loadR again.
template <std::size_t N>
constexpr std::array<FieldRef, N> partRows() {
    std::array<FieldRef, N> fields{};
    std::size_t at = 0;
    for (std::int16_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        fields[at++] = {FieldName::partKind, slot};
        fields[at++] = {FieldName::partLink, slot};
        // Field 0, the part's value, stands before the step that moves it; the kind's other
        // numbers follow from index 1. Every slot gets all the columns, and those its present kind
        // lacks are left to fieldApplies to rule out.
        fields[at++] = {FieldName::partField, slot, 0};
        fields[at++] = {FieldName::partStep, slot};
        for (std::uint8_t more = 1; more < kMostPartFields; ++more) {
            fields[at++] = {FieldName::partField, slot, more};
        }
    }
    return fields;
}

// Counts the slots as kLastPartSlot, which holds while the first slot is 1.
constexpr std::size_t kPartFields = kLastPartSlot * kPartColumns;
constexpr std::array<FieldRef, kPartFields> kPartFieldList = partRows<kPartFields>();

// These entries keep slot 0, which marks a field that belongs to no part; fieldText relies on it
// before it looks up a part.
constexpr std::array<FieldRef, 7> kHeadFields{{{FieldName::loadR},
                                               {FieldName::loadX},
                                               {FieldName::loadFile},
                                               {FieldName::frequency},
                                               {FieldName::frequencyStep},
                                               {FieldName::chartZ0},
                                               {FieldName::readout}}};
constexpr std::array<FieldRef, 8> kTailFields{{{FieldName::sweepPart},
                                               {FieldName::sweepSteps},
                                               {FieldName::switchOn},
                                               {FieldName::switchAtStep},
                                               {FieldName::switchToPart},
                                               {FieldName::targetOn},
                                               {FieldName::targetMagnitude},
                                               {FieldName::targetAngle}}};

// Follows from the three lists, so a field added to one of them needs no count changed here.
constexpr std::size_t kFieldCount = kHeadFields.size() + kPartFields + kTailFields.size();

// Joins head, parts and tail at compile time. The result fixes both what formFields shows and the
// path of Tab, so moving an entry in a list moves it in both.
constexpr std::array<FieldRef, kFieldCount> allFields() {
    std::array<FieldRef, kFieldCount> fields{};
    std::size_t at = 0;
    for (FieldRef field : kHeadFields) {
        fields[at++] = field;
    }
    for (FieldRef field : kPartFieldList) {
        fields[at++] = field;
    }
    for (FieldRef field : kTailFields) {
        fields[at++] = field;
    }
    return fields;
}
constexpr std::array<FieldRef, kFieldCount> kFields = allFields();

// The kinds a slot can hold, in the order Left and Right cycle them: none first.
constexpr std::array<PartKind, kLessonPartKinds.size() + 1> kSlotKinds = [] {
    // Only the first element is given here; the copy below fills the rest, from index 1 on.
    std::array<PartKind, kLessonPartKinds.size() + 1> kinds{PartKind::wire};
    std::copy(kLessonPartKinds.begin(), kLessonPartKinds.end(), kinds.begin() + 1);
    return kinds;
}();

// Steps an index round a list of `count`, which must not be zero. The remainder of a negative
// number is negative in C++, hence the second addition: from 0 by -1 in a list of 3, -1 % 3 is -1,
// plus 3 is 2, the last entry. From 2 by +1, 3 % 3 is 0, the first.
std::size_t cycled(std::size_t index, std::size_t count, int direction) {
    const auto size = static_cast<long>(count);
    return static_cast<std::size_t>(((static_cast<long>(index) + direction) % size + size) % size);
}

// The name comes from the links of the part's own kind, so the same link may read differently for
// another kind. A link the kind does not list gives an empty text.
std::string_view linkText(const PartSlot& part) {
    for (const LinkName& link : partKindInfo(part.kind).links) {
        if (link.link == part.link) {
            return link.name;
        }
    }
    return "";
}

// Goes round the parts and the frequency as one ring. Slots count from kFirstPartSlot but `cycled`
// from 0, so the first slot is taken off and added back. kFrequencySlot serves as the count, which
// fits as long as the first slot is 1 and the frequency comes right after the last part.
std::int16_t cycledSlot(std::int16_t slot, int direction) {
    const std::size_t index = cycled(static_cast<std::size_t>(slot - kFirstPartSlot),
                                     static_cast<std::size_t>(kFrequencySlot), direction);
    return static_cast<std::int16_t>(index + kFirstPartSlot);
}

void cycleKind(PartSlot& part, int direction) {
    const std::size_t index = static_cast<std::size_t>(
        std::find(kSlotKinds.begin(), kSlotKinds.end(), part.kind) - kSlotKinds.begin());
    // A kind missing from the list is found at the end, index size, and the remainder makes that
    // 0: it cycles as if the slot held a wire.
    part.kind = kSlotKinds[cycled(index % kSlotKinds.size(), kSlotKinds.size(), direction)];
    // A link the new kind does not take gives way to its first one.
    const std::span<const LinkName> links = partKindInfo(part.kind).links;
    // The link is kept where the new kind also takes it, so cycling through similar kinds does not
    // lose the student's choice. Passing through a kind with no links does lose it: the next kind
    // with links then starts at its first.
    if (links.empty()) {
        part.link = kLinkUnused;
    } else if (std::none_of(links.begin(), links.end(),
                            [&](const LinkName& link) { return link.link == part.link; })) {
        part.link = links.front().link;
    }
}

void cycleLink(PartSlot& part, int direction) {
    const std::span<const LinkName> links = partKindInfo(part.kind).links;
    if (links.empty()) {
        return;
    }
    std::size_t index = 0;
    // A link that is not in the list leaves the index at the size, which the remainder below turns
    // into 0, so it cycles as the first link would.
    while (index < links.size() && links[index].link != part.link) {
        ++index;
    }
    part.link = links[cycled(index % links.size(), links.size(), direction)].link;
}

// The number a number field shows; nullptr for the other fields. Const or not, as the form.
template <typename Form>
auto numberOf(Form& form, FieldRef field) -> decltype(&form.loadR) {
    switch (field.name) {
        case FieldName::loadR:
            return &form.loadR;
        case FieldName::loadX:
            return &form.loadX;
        case FieldName::frequency:
            return &form.frequencyMHz;
        case FieldName::frequencyStep:
            return &form.frequencyStepMHz;
        case FieldName::chartZ0:
            return &form.chartZ0;
        case FieldName::partField: {
            // The kind's table holds a pointer to member, and applying it to the slot's part gives
            // the number itself. A column that the kind does not have yields nullptr.
            const PartField* number = partFieldOf(form, field);
            return number != nullptr ? &(form.part(field.slot).*number->member) : nullptr;
        }
        case FieldName::partStep:
            return &form.part(field.slot).step;
        case FieldName::targetMagnitude:
            return &form.targetMagnitude;
        case FieldName::targetAngle:
            return &form.targetAngleDeg;
        default:
            return nullptr;
    }
}

// The whole numbers a lesson file takes in the field; the switch's step also depends on
// the sweep's steps, which F2 checks.
struct WholeNumberRange {
    std::string_view field;
    std::int64_t lowest;
    std::int64_t highest;

    // Ends without a full stop, since the callers add either one or the rejected text.
    std::string text() const {
        return std::string(field) + ": a whole number from " + std::to_string(lowest) + " to " +
               std::to_string(highest);
    }
};

// Any name other than switchAtStep gets the range of the sweep's steps, so call it just for fields
// whose type is wholeNumber. The switch's highest step is one below the most sweep steps.
WholeNumberRange wholeNumberRange(FieldName name) {
    using lesson_format::kFirstSwitchStep;
    using lesson_format::kMostSweepSteps;
    return name == FieldName::switchAtStep
               ? WholeNumberRange{"The switch's step", kFirstSwitchStep, kMostSweepSteps - 1}
               : WholeNumberRange{"Sweep steps", 1, kMostSweepSteps};
}

// Must have a case for each field that fieldType calls a whole number: enterTyped dereferences the
// result without a test.
std::int64_t* wholeNumberOf(WorkbenchForm& form, FieldName name) {
    switch (name) {
        case FieldName::sweepSteps:
            return &form.sweepSteps;
        case FieldName::switchAtStep:
            return &form.switchAtStep;
        default:
            return nullptr;
    }
}

// The whole text a number, as strtod and strtoll read one, and nothing after it.
std::optional<double> parsedNumber(const std::string& text) {
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The end pointer must have reached the end of the text, so "12e" or "1.5-" is refused though
    // strtod reads a number at its start. An overflow such as "1e999" is refused too. An empty
    // text would pass as 0; enterTyped returns before that.
    if (end != text.c_str() + text.size() || !std::isfinite(value) || errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

// strtoll itself would take a sign or leading blanks; the caller lets only digits through, so what
// is left to catch here is a number too large for the type.
std::optional<std::int64_t> parsedWholeNumber(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    constexpr int kDecimal = 10;
    const long long value = std::strtoll(text.c_str(), &end, kDecimal);
    if (end != text.c_str() + text.size() || errno == ERANGE) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

// Every character a number may hold, in a whole number's field too: "1e3" or "1.5" is
// refused there as a whole, not read as 13 or 15.
bool typeableIn(FieldType type, std::uint8_t code) {
    if (type == FieldType::text) {
        return code >= kFirstPrintable && code <= kLastPrintable;
    }
    const bool digit = code >= '0' && code <= '9';
    return digit || code == '.' || code == '-' || code == '+' || code == 'e' || code == 'E';
}

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits that already name a number above `highest`; any digit after them only adds.
bool digitsPast(std::string_view digits, std::int64_t highest) {
    // For a text of zeros alone the search finds nothing and the size stands in, which leaves an
    // empty number: never past the highest.
    const std::size_t significant = std::min(digits.find_first_not_of('0'), digits.size());
    const std::string_view number = digits.substr(significant);
    const std::string most = std::to_string(highest);
    return number.size() > most.size() || (number.size() == most.size() && number > most);
}

// A number text with its exponent in the fewest characters: "1.23e+06" as "1.23e6",
// "5e-03" as "5e-3".
std::string compactExponent(std::string text) {
    const std::size_t e = text.find('e');
    if (e == std::string::npos) {
        return text;
    }
    std::size_t digits = e + 1;
    std::string sign;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) {
        sign = text[digits] == '-' ? "-" : "";
        ++digits;
    }
    // Keeps at least one digit: for "1e+00" no nonzero digit is found, the last character is taken
    // instead, and the result is "1e0", not a bare "1e".
    const std::size_t first = std::min(text.find_first_not_of('0', digits), text.size() - 1);
    return text.substr(0, e + 1) + sign + text.substr(first);
}

// A text that is wider than its field at any precision (a typed number far outside
// what a lesson file takes) shows as a row of these, as a spreadsheet shows one.
constexpr char kTooWide = '#';

// Shows marks rather than a cut number, because the first digits of a long number would read as a
// different, smaller one.
std::string fitted(std::string text, std::size_t width) {
    return text.size() <= width ? text : std::string(width, kTooWide);
}

}  // namespace

std::string fileNameText(const std::string& name, std::size_t width) {
    constexpr std::string_view kCut = "...";
    // A width of three or less leaves no room for a character after the dots, so the name's start
    // is shown instead.
    if (name.size() <= width || width <= kCut.size()) {
        return name.substr(0, width);
    }
    // In a width of 9, "measured.s1p" keeps its last 6 characters and shows as "...ed.s1p", so the
    // extension stays in sight.
    return std::string(kCut) + name.substr(name.size() - (width - kCut.size()));
}

// The answer depends on the kind the slot holds at this moment: the same FieldRef may give a
// number now and nullptr once the kind is cycled. The index is checked against the kind's own
// fields because the table has as many columns as the richest kind may need.
const PartField* partFieldOf(const WorkbenchForm& form, FieldRef field) {
    if (field.name != FieldName::partField) {
        return nullptr;
    }
    const std::span<const PartField> fields = partKindInfo(form.part(field.slot).kind).fields;
    return field.field < fields.size() ? &fields[field.field] : nullptr;
}

std::string_view readoutName(FormReadout readout) {
    return kReadoutNames[static_cast<std::size_t>(readout)];
}

std::span<const FieldRef> formFields() {
    return kFields;
}

// Decides how a key acts on the field: a choice is cycled, the others are typed and parsed by
// their type. A new field falls to number unless it is listed, and then needs a case in numberOf,
// or nothing typed into it is accepted.
FieldType fieldType(FieldName name) {
    switch (name) {
        case FieldName::readout:
        case FieldName::partKind:
        case FieldName::partLink:
        case FieldName::sweepPart:
        case FieldName::switchOn:
        case FieldName::switchToPart:
        case FieldName::targetOn:
            return FieldType::choice;
        case FieldName::sweepSteps:
        case FieldName::switchAtStep:
            return FieldType::wholeNumber;
        case FieldName::loadFile:
            return FieldType::text;
        default:
            return FieldType::number;
    }
}

// Evaluated against the form as it stands, so a cycled kind or a switch turned on opens and closes
// other fields at once. The fields under default, among them the load file and the part kinds,
// apply in any form, so a move through the table always has somewhere to stop.
bool fieldApplies(const WorkbenchForm& form, FieldRef field) {
    switch (field.name) {
        case FieldName::loadR:
        case FieldName::loadX:
            return form.loadFile.empty();  // a measured load's impedance is the file's
        case FieldName::partLink:
            return form.hasPart(field.slot) &&
                   !partKindInfo(form.part(field.slot).kind).links.empty();
        case FieldName::partField:
            return form.hasPart(field.slot) && partFieldOf(form, field) != nullptr;
        case FieldName::partStep:
            return form.hasPart(field.slot);
        case FieldName::switchAtStep:
        case FieldName::switchToPart:
            return form.switchOn;
        case FieldName::targetMagnitude:
        case FieldName::targetAngle:
            return form.targetOn;
        default:
            return true;
    }
}

std::string formNumberText(double value, std::size_t width) {
    std::string text = lessonNumberText(value);
    // Drops the ".0" of a whole value, so 50.0 shows as "50"; the size test keeps a character in
    // front of it.
    if (text.size() > 2 && text.ends_with(".0")) {
        text.resize(text.size() - 2);
    }
    constexpr int kMostDigits = 17;
    // Gives up one significant digit at a time, from the 17 that tell any two doubles apart, and
    // stops at the first text that fits. For 1234567 in a width of 6, seven digits are still too
    // wide, six give "1.23457e6", and three give "1.23e6", which fits. %g also drops trailing
    // zeros, so 98.43459999999999 fits a width of 7 as "98.4346" at 15 digits already.
    for (int digits = kMostDigits; text.size() > width && digits > 0; --digits) {
        std::array<char, 40> rounded{};
        std::snprintf(rounded.data(), rounded.size(), "%.*g", digits, value);
        text = rounded.data();
        if (text.size() > width) {
            // Shortened only when too wide, so a text that fits keeps the exponent as printf wrote
            // it.
            text = compactExponent(text);
        }
    }
    return fitted(std::move(text), width);
}

// Rounds by way of decimal text, because the digits to be kept are decimal ones: the result is the
// double nearest to the ten-digit number, which prints short again.
double withSavedDigits(double value) {
    constexpr int kSavedDigits = 10;
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%.*g", kSavedDigits, value);
    return std::strtod(text.data(), nullptr);
}

std::string fieldText(const WorkbenchForm& form, FieldRef field, std::size_t width) {
    // A field of a part must carry its slot: the cases for kind and link use this pointer without
    // a test. Only numbers and the file name are fitted to `width`; the names of choices come back
    // whole.
    const PartSlot* part = field.slot != 0 ? &form.part(field.slot) : nullptr;
    switch (field.name) {
        case FieldName::readout:
            return std::string(readoutName(form.readout));
        case FieldName::loadFile:
            return fileNameText(form.loadFile, width);
        case FieldName::partKind:
            return part->kind == PartKind::wire ? std::string(kNoPartName)
                                                : std::string(partKindInfo(part->kind).lessonName);
        case FieldName::partLink:
            return std::string(linkText(*part));
        case FieldName::sweepPart:
            return lesson_format::slotName(form.sweepSlot);
        case FieldName::switchOn:
            return std::string(kOffOn[form.switchOn ? 1 : 0]);
        case FieldName::switchToPart:
            return lesson_format::slotName(form.switchToSlot);
        case FieldName::targetOn:
            return std::string(kOffOn[form.targetOn ? 1 : 0]);
        case FieldName::sweepSteps:
            return fitted(std::to_string(form.sweepSteps), width);
        case FieldName::switchAtStep:
            return fitted(std::to_string(form.switchAtStep), width);
        default: {
            const double* number = numberOf(form, field);
            // A number column that the part's kind lacks shows as an empty text.
            return number != nullptr ? formNumberText(*number, width) : std::string();
        }
    }
}

std::string_view fieldMeaning(const WorkbenchForm& form, FieldRef field) {
    // Numbers after the first differ by kind, so their meaning comes from the kind's table; field
    // 0, the part's value, falls through to the general text below.
    if (field.name == FieldName::partField && field.field > 0) {
        const PartField* number = partFieldOf(form, field);
        return number != nullptr ? number->meaning : "";
    }
    switch (field.name) {
        case FieldName::loadR:
            return "The load's resistance, ohms.";
        case FieldName::loadX:
            return "The load's reactance, ohms: positive inductive, negative capacitive.";
        case FieldName::loadFile:
            return "A measured load: a Touchstone file (.s1p) in this folder. Delete: R, X again.";
        case FieldName::frequency:
            return "The analysis frequency, MHz.";
        case FieldName::frequencyStep:
            return "The frequency's step, MHz, when the sweep or tuning steps it.";
        case FieldName::chartZ0:
            return "The chart's reference impedance, ohms.";
        case FieldName::readout:
            return "The readout beside the chart: impedance only, admittance or reflection.";
        case FieldName::partKind:
            return "The part in this slot, counted from the load: none leaves a wire.";
        case FieldName::partLink:
            return "How the part is connected: series or shunt; a stub's far end open or short.";
        case FieldName::partField:
            return "The part's value: pF, nH, ohms, or inches of line.";
        case FieldName::partStep:
            return "Added at each sweep step; tuning moves by it (0: by 1/100 of the value).";
        case FieldName::sweepPart:
            return "The part (or the frequency) that the sweep steps.";
        case FieldName::sweepSteps:
            return "The sweep's steps: it plots one point fewer (1: the network alone).";
        case FieldName::switchOn:
            return "Whether the sweep turns to another part on the way.";
        case FieldName::switchAtStep:
            return "The step at which the sweep turns to the other part.";
        case FieldName::switchToPart:
            return "The part (or the frequency) the sweep steps after the switch.";
        case FieldName::targetOn:
            return "Whether the chart shows a target cross.";
        case FieldName::targetMagnitude:
            return "The target's reflection coefficient: its magnitude, 0 to 1.";
        case FieldName::targetAngle:
            return "The target's reflection coefficient: its angle, degrees.";
    }
    return "";
}

// The form changes at once, with nothing to accept afterwards. The on and off fields ignore the
// direction, since with two choices both ways lead to the other one. A field that is no choice is
// left alone.
void cycleChoice(WorkbenchForm& form, FieldRef field, int direction) {
    switch (field.name) {
        case FieldName::readout:
            form.readout = static_cast<FormReadout>(
                cycled(static_cast<std::size_t>(form.readout), kReadoutNames.size(), direction));
            break;
        case FieldName::partKind:
            cycleKind(form.part(field.slot), direction);
            break;
        case FieldName::partLink:
            cycleLink(form.part(field.slot), direction);
            break;
        case FieldName::sweepPart:
            form.sweepSlot = cycledSlot(form.sweepSlot, direction);
            break;
        case FieldName::switchOn:
            form.switchOn = !form.switchOn;
            break;
        case FieldName::switchToPart:
            form.switchToSlot = cycledSlot(form.switchToSlot, direction);
            break;
        case FieldName::targetOn:
            form.targetOn = !form.targetOn;
            break;
        default:
            break;
    }
}

bool enterTyped(WorkbenchForm& form, FieldRef field, std::string_view typed) {
    // strtod and strtoll need a text that ends in a null character, which a string_view does not
    // promise.
    const std::string text(typed);
    if (text.empty()) {
        return true;  // as the delay entry: an empty line keeps the value
    }
    if (fieldType(field.name) == FieldType::text) {
        // The load file is the one field of type text, so no lookup by name is needed. The name is
        // stored as typed; the file is not opened here.
        form.loadFile = text;
        return true;
    }
    if (fieldType(field.name) == FieldType::wholeNumber) {
        const WholeNumberRange range = wholeNumberRange(field.name);
        const std::optional<std::int64_t> value =
            allDigits(text) ? parsedWholeNumber(text) : std::nullopt;
        if (!value || *value < range.lowest || *value > range.highest) {
            return false;
        }
        *wholeNumberOf(form, field.name) = *value;
        return true;
    }
    double* target = numberOf(form, field);
    // Any finite number is taken here, whatever the field; a field without a number behind it,
    // such as a column the kind lacks, returns false.
    const std::optional<double> value = target != nullptr ? parsedNumber(text) : std::nullopt;
    if (value) {
        *target = *value;
    }
    return value.has_value();
}

// Selects through `select` because the first field may not apply: with a load file set, R and X
// are skipped and the file's field is selected.
FormEditor::FormEditor(const WorkbenchForm& form) : form_(form) {
    select(kFields.front());
}

void FormEditor::select(FieldRef field) {
    // Set before the test because `move` starts its search from the selected field.
    selected_ = field;
    if (!fieldApplies(form_, field)) {
        move(1);
    }
}

// Steps through the table in one direction, round its ends, until a field applies. The count of
// tries ends the search after one full turn, whose last try is the starting field itself; if none
// applied, the selection would stay.
void FormEditor::move(int direction) {
    const std::size_t count = kFields.size();
    std::size_t index = static_cast<std::size_t>(
        std::find(kFields.begin(), kFields.end(), selected_) - kFields.begin());
    for (std::size_t tried = 0; tried < count; ++tried) {
        index = cycled(index % count, count, direction);
        if (fieldApplies(form_, kFields[index])) {
            selected_ = kFields[index];
            return;
        }
    }
}

// The one way typed text reaches the form. On a refusal the text and the editing state are kept,
// so the student can correct it, and the callers must not move on. Text erased down to nothing is
// accepted and leaves the value as it was.
bool FormEditor::acceptTyped() {
    if (!editing_) {
        return true;
    }
    if (!enterTyped(form_, selected_, typed_)) {
        status_ = fieldType(selected_.name) == FieldType::wholeNumber
                      ? wholeNumberRange(selected_.name).text() + ", not \"" + typed_ + "\"."
                      : "Not a number: \"" + typed_ + "\"";
        return false;
    }
    // Both are reset together: while `editing_` is false the buffer is empty, so the next
    // character starts a new text instead of adding to an old one.
    editing_ = false;
    typed_.clear();
    return true;
}

FormRequest FormEditor::typeCharacter(std::uint8_t code) {
    const FieldType type = fieldType(selected_.name);
    if (type == FieldType::choice) {
        if (code == kKeySpace) {
            cycleChoice(form_, selected_, 1);
            return FormRequest::none;
        }
        // A choice takes no text; Space is its one character key, a step forward like Right.
        return FormRequest::refused;
    }
    const std::size_t most =
        type == FieldType::text ? kMostFileNameCharacters : kMostTypedCharacters;
    if (!typeableIn(type, code) || typed_.size() >= most) {
        return FormRequest::refused;
    }
    if (type == FieldType::wholeNumber) {
        const WholeNumberRange range = wholeNumberRange(selected_.name);
        const std::string longer = typed_ + static_cast<char>(code);
        // Refuses a digit as soon as the number passes the highest, since more digits could not
        // bring it back. The lowest is not tested here, because a small start may still grow: "1"
        // can become "12". A text such as "1e" is no row of digits and is left for acceptTyped to
        // judge.
        if (allDigits(longer) && digitsPast(longer, range.highest)) {
            status_ = range.text() + ".";
            return FormRequest::refused;
        }
    }
    // Editing begins with the first character taken, and that character replaces the field's value
    // rather than extending it. A refused character returns above and starts nothing.
    editing_ = true;
    typed_ += static_cast<char>(code);
    return FormRequest::none;
}

// Throws away any text being typed, which belonged to the field selected before. The load file's
// field applies in any form, so it can be selected directly.
void FormEditor::takeLoadFile(std::string name) {
    form_.loadFile = std::move(name);
    editing_ = false;
    typed_.clear();
    selected_ = {FieldName::loadFile};
    // Reads the name back from the form, as the parameter has been moved from.
    status_ = "The load is measured: " + form_.loadFile + ". F2 runs it.";
}

FormRequest FormEditor::key(std::uint8_t code, bool extended) {
    // Cleared first, so that the line describes this key and no message outlives the next one.
    status_.clear();
    if (extended) {
        const bool choice = fieldType(selected_.name) == FieldType::choice;
        FormRequest request = FormRequest::none;
        switch (code) {
            case kScanLeft:
            case kScanRight:
                // On a typed field Left and Right do nothing: there is no cursor in the text, and
                // what was typed stays.
                if (choice) {
                    cycleChoice(form_, selected_, code == kScanRight ? 1 : -1);
                }
                return FormRequest::none;
            case kScanUp:
            case kScanDown:
            case kScanShiftTab:
                // The text is accepted before the selection moves, since acceptTyped writes to the
                // selected field; moving first would put it in the wrong one.
                if (!acceptTyped()) {
                    return FormRequest::refused;
                }
                move(code == kScanDown ? 1 : -1);
                return FormRequest::none;
            case kScanF1:
                request = FormRequest::help;
                break;
            case kScanF2:
                request = FormRequest::run;
                break;
            case kScanF3:
                request = FormRequest::save;
                break;
            case kScanDelete:
                // Works only while nothing is being typed, so Delete cannot discard the file's
                // name in the middle of an edit. Once the name is empty, R and X apply again.
                if (selected_.name == FieldName::loadFile && !editing_) {
                    form_.loadFile.clear();
                    status_ = "The load is R + jX again.";
                }
                return FormRequest::none;
            default:
                return FormRequest::none;
        }
        // Only F1 to F3 arrive here. The typed text goes into the form first, so that a run or a
        // save sees the number still in the buffer; if it is refused, the request is withheld and
        // the status says why.
        return acceptTyped() ? request : FormRequest::refused;
    }
    switch (code) {
        case kKeyTab:
            if (!acceptTyped()) {
                return FormRequest::refused;
            }
            move(1);
            return FormRequest::none;
        case kKeyEnter:
            // Enter accepts and stays on the field, where Tab and Down also move on.
            return acceptTyped() ? FormRequest::none : FormRequest::refused;
        case kKeyEscape:
            if (editing_) {  // the field as it was; a second Escape is the form's
                editing_ = false;
                typed_.clear();
                return FormRequest::none;
            }
            return FormRequest::quit;
        case kKeyBackspace:
            // Erasing the last character does not end the editing: the buffer is then empty, and
            // accepting it keeps the old value, as Escape would.
            if (editing_ && !typed_.empty()) {
                typed_.pop_back();
            }
            return FormRequest::none;
        default:
            // Any other code is treated as typed, and typeCharacter refuses what the field cannot
            // take.
            return typeCharacter(code);
    }
}

}  // namespace smith
