// The workbench's form: every value of one lesson example as the student types it, the
// fields that show them, and the editing of a field by keys.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "calc/circuit.h"

namespace smith {

enum class FormReadout : std::uint8_t { impedance, admittance, reflection };

// The longest file name the form's measured load takes, as most file systems do.
inline constexpr std::size_t kMostFileNameCharacters = 255;

// The parts a new form starts with: wires, each number of every kind at its field's start
// value (a line's 50 ohms), so that a kind chosen later starts there.
constexpr LadderParts freshFormParts() {
    PartSlot fresh;
    for (PartKind kind : kLessonPartKinds) {
        for (const PartField& field : partKindInfo(kind).fields) {
            fresh.*field.member = field.startValue;
        }
    }
    LadderParts parts;
    parts.bySlot.fill(fresh);
    return parts;
}

// The default network: a 100 + j50 ohm load at 100 MHz, no parts.
struct WorkbenchForm {
    double loadR = 100;  // ohms
    double loadX = 50;   // ohms
    // A Touchstone file measured as the load, named from the current folder (where the
    // workbench also saves); empty: the load is loadR + j loadX.
    std::string loadFile;
    double frequencyMHz = 100;
    double frequencyStepMHz = 1;
    double chartZ0 = 50;  // ohms
    FormReadout readout = FormReadout::impedance;
    LadderParts parts = freshFormParts();     // the step is also tuning's
    std::int16_t sweepSlot = kFirstPartSlot;  // a part 1 to 5, or kFrequencySlot
    std::int64_t sweepSteps = 1;
    bool switchOn = false;
    std::int64_t switchAtStep = 2;
    std::int16_t switchToSlot = kFirstPartSlot;
    bool targetOn = false;
    double targetMagnitude = 0.5;
    double targetAngleDeg = 0;

    const PartSlot& part(std::int16_t slot) const { return parts[slot]; }
    PartSlot& part(std::int16_t slot) { return parts[slot]; }
    bool hasPart(std::int16_t slot) const { return parts.has(slot); }
};

enum class FieldName : std::uint8_t {
    loadR,
    loadX,
    loadFile,
    frequency,
    frequencyStep,
    chartZ0,
    readout,
    partKind,
    partLink,
    partField,  // one of the numbers of the part's kind
    partStep,
    sweepPart,
    sweepSteps,
    switchOn,
    switchAtStep,
    switchToPart,
    targetOn,
    targetMagnitude,
    targetAngle,
};

// One field: its name and, for a part's fields, the part's slot 1 to 5 (else 0); for a
// part's number, which of its kind's fields (0: its value, the one its step moves).
struct FieldRef {
    FieldName name = FieldName::loadR;
    std::int16_t slot = 0;
    std::uint8_t field = 0;

    bool operator==(const FieldRef&) const = default;
};

enum class FieldType : std::uint8_t { choice, number, wholeNumber, text };

// Every field, in the order Tab and Down move through them.
std::span<const FieldRef> formFields();
FieldType fieldType(FieldName name);
// A field that does not apply (the link of a line, z0 of a capacitor, the values of an
// empty slot, the switch's fields while it is off) is shown as such and skipped.
bool fieldApplies(const WorkbenchForm& form, FieldRef field);
// The field's value as the form shows it in at most `width` characters: a number rounded
// to fit, a file name too long by its end (which names the file).
std::string fieldText(const WorkbenchForm& form, FieldRef field, std::size_t width);
// What the field means, for the line under the form.
std::string_view fieldMeaning(const WorkbenchForm& form, FieldRef field);
// The part's field that a form field shows, or none where it has no such number.
const PartField* partFieldOf(const WorkbenchForm& form, FieldRef field);

// A file name in at most `width` characters: one too long by its end, which names the
// file, after "...".
std::string fileNameText(const std::string& name, std::size_t width);

// The names lesson files and the form share: a readout.
std::string_view readoutName(FormReadout readout);

// A number as the form shows it: exact where it fits `width`, else rounded to fit, its
// exponent as short as it goes ("5e-3"); a row of '#' where no rounding fits.
std::string formNumberText(double value, std::size_t width);
// A value as the workbench saves it: at most 10 significant digits, so that a tuned
// value keeps no binary noise (98.4346, not 98.43459999999999).
double withSavedDigits(double value);

// The next (+1) or previous (-1) of a choice field's choices, round the list.
void cycleChoice(WorkbenchForm& form, FieldRef field, int direction);
// A typed number into a number field, or a file name into a text field; false (the form
// unchanged) when the text is no number of the field's type. An empty text keeps the
// value.
bool enterTyped(WorkbenchForm& form, FieldRef field, std::string_view typed);

// What a key asks of the workbench, once the form has taken what it can.
enum class FormRequest : std::uint8_t { none, refused, help, run, save, quit };

// The form with a selected field and the number being typed into it.
class FormEditor {
  public:
    explicit FormEditor(const WorkbenchForm& form = {});

    // One key (`extended`: `code` is a cursor or function key's scan code).
    FormRequest key(std::uint8_t code, bool extended);

    const WorkbenchForm& form() const { return form_; }
    WorkbenchForm& form() { return form_; }
    FieldRef selected() const { return selected_; }
    // Selects the field, or where it does not apply the next one that does.
    void select(FieldRef field);
    bool editing() const { return editing_; }
    std::string_view typed() const { return typed_; }
    // The line under the form: what the last key did, a refusal, a problem.
    const std::string& status() const { return status_; }
    void setStatus(std::string status) { status_ = std::move(status); }
    // A file the host was given (the browser's chosen or dropped file) as the load.
    void takeLoadFile(std::string name);

  private:
    void move(int direction);
    bool acceptTyped();
    FormRequest typeCharacter(std::uint8_t code);

    WorkbenchForm form_;
    FieldRef selected_{};
    bool editing_ = false;
    std::string typed_;
    std::string status_;
};

}  // namespace smith
