/*
 * Turns a workbench form into the text of a lesson file, and an example's set-up back into a form.
 * formLessonText feeds a builder line by line; beside the text the builder keeps one entry per
 * line with the form field it came from, so a problem reported by line number can be led back to
 * its field through fieldOfLine. The workbench also compares this text with the last saved one to
 * tell whether the form is unsaved, so equal forms must give equal text.
 */
#include "workbench/form_lesson.h"

#include <cmath>

#include "lessons/lesson_file.h"
#include "lessons/lesson_format.h"
#include "prompts/product.h"

namespace smith {

namespace {

// For the numbers in the page's sentences; the values under the keys go through withSavedDigits in
// number() instead.
constexpr std::size_t kShownDigits = 12;

// Escapes nothing, so it suits words without a quote or backslash; the measured file's name goes
// through lessonQuotedFileName instead.
std::string inQuotes(std::string_view word) {
    return "\"" + std::string(word) + "\"";
}

std::string shown(double value) {
    return formNumberText(value, kShownDigits);
}

// Each word carries its own trailing blank, so a part whose kind lists no such link gives "" and
// leaves no double blank in the sentence. A stub is told apart by its far end, any other kind by
// series or shunt.
std::string_view linkWords(const PartSlot& part) {
    for (const LinkName& link : partKindInfo(part.kind).links) {
        if (link.link == part.link) {
            if (part.kind == PartKind::stub) {
                return link.link == kLinkOpenStub ? "open-ended " : "shorted ";
            }
            return link.link == kLinkShunt ? "shunt " : "series ";
        }
    }
    return "";
}

// A field's words in the sentence, its "{}" the number.
std::string inSentence(const PartField& field, double value) {
    // The field's words must hold a "{}": the text up to it, the number, then the text from two
    // characters further on.
    const std::size_t at = field.inSentence.find("{}");
    return std::string(field.inSentence.substr(0, at)) + shown(value) +
           std::string(field.inSentence.substr(at + 2));
}

std::string partSentence(const WorkbenchForm& form, std::int16_t slot) {
    const PartSlot& part = form.part(slot);
    const PartKindInfo kind = partKindInfo(part.kind);
    std::string sentence = "Part " + std::string(1, slotCapitalLetter(slot)) + " is a " +
                           std::string(linkWords(part)) + std::string(kind.lessonName) + " of " +
                           shown(part.value) + " " + std::string(kind.unit());
    // The first field is the part's value, which the opening words have already given. The others
    // are said when they differ from their quiet value, so an ordinary part keeps a short
    // sentence.
    for (const PartField& field : kind.fields.subspan(1)) {
        const double value = part.*field.member;
        if (!field.quietAt(value)) {
            sentence += inSentence(field, value);
        }
    }
    if (part.step != 0) {
        sentence += ", stepped by " + shown(part.step) + " " + std::string(kind.unit());
    }
    return sentence + ".";
}

// With 10 steps the chart plots 9 points, hence "but the last"; a count of 1 or less gets a
// sentence of its own, since "steps 1 times" would promise no point at all.
std::string sweepSentence(const WorkbenchForm& form) {
    if (form.sweepSteps <= 1) {
        return "The chart shows the network as it stands, one point.";
    }
    const std::string swept = form.sweepSlot == kFrequencySlot
                                  ? "the frequency"
                                  : "part " + std::string(1, slotCapitalLetter(form.sweepSlot));
    return "The sweep steps " + swept + " " + std::to_string(form.sweepSteps) +
           " times and plots a point at each step but the last.";
}

// A name as a page can say it: printable ASCII but the quote and the backslash, which
// a lesson's string would take as its end or an escape; any other character is a "?".
std::string pageSafe(std::string_view name) {
    constexpr unsigned char kFirstPrintable = 0x20;
    constexpr unsigned char kLastPrintable = 0x7E;
    constexpr unsigned char kContinuationMask = 0xC0;
    constexpr unsigned char kContinuation = 0x80;  // of a character begun before
    std::string safe;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Dropping the continuation bytes makes a UTF-8 character of several bytes one "?": for
        // the bytes C3 A9, C3 becomes "?" and A9 is skipped.
        if ((byte & kContinuationMask) == kContinuation) {
            continue;
        }
        const bool plain =
            byte >= kFirstPrintable && byte <= kLastPrintable && c != '"' && c != '\\';
        safe += plain ? c : '?';
    }
    return safe;
}

// The measured file's name as the page says it: a long name (the field takes 255
// characters, the page's lines 71) by its end, which names the file, so that the page's
// first line always holds it with the words around it.
std::string pageFileName(std::string_view name) {
    // "The load measured in " takes 21 characters, so with 40 for the name the line reaches 61 of
    // its 71. The name is made page-safe before it is cut, so the limit counts characters as
    // shown, not the bytes of the original.
    constexpr std::size_t kMostCharacters = 40;
    return fileNameText(pageSafe(name), kMostCharacters);
}

std::string loadWords(const WorkbenchForm& form) {
    if (!form.loadFile.empty()) {
        return "The load measured in " + pageFileName(form.loadFile);
    }
    // The sign stands before the j, so the number after it is the absolute value: a reactance of
    // -25 reads " - j25", not " + j-25".
    return "A load of " + shown(form.loadR) + (form.loadX < 0 ? " - j" : " + j") +
           shown(std::fabs(form.loadX)) + " ohms";
}

// The page in the tutorial's words, one paragraph each for the load, the parts and the
// sweep; filled to the tutorial's layout by the reader.
std::string pageText(const WorkbenchForm& form) {
    // The three quotes opened here are closed at the end of the function; all text between them is
    // the page's, so whatever is added there must not contain three quotes in a row.
    std::string text = "pages = [{ fill = true, text = \"\"\"\nExample " +
                       std::to_string(kWorkbenchExampleNumber) + "\n\n";
    text += loadWords(form) + " is studied at " + shown(form.frequencyMHz) + " MHz on a chart of " +
            shown(form.chartZ0) + " ohms.\n\n";
    bool anyPart = false;
    for (std::int16_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        if (form.hasPart(slot)) {
            text += partSentence(form, slot) + "\n";
            anyPart = true;
        }
    }
    if (!anyPart) {
        text += "It has no parts: the chart shows the load itself.\n";
    }
    text += "\n" + sweepSentence(form) + "\n\n\"\"\" }]";
    return text;
}

// Keeps the text and its line table in step: whatever enters the text must go through line(), or
// the fields of all later lines shift.
class LessonTextBuilder {
  public:
    void line(std::string text, std::optional<FieldRef> field = std::nullopt) {
        // A multi-line value belongs to no field on any of its lines.
        std::size_t breaks = 0;
        for (char c : text) {
            breaks += c == '\n' ? 1 : 0;
        }
        result_.text += text + "\n";
        result_.lineFields.push_back(field);
        // A text with two breaks fills three lines of the file, so it needs three entries: the one
        // above and two empty ones here. Without them, a problem after the page would select the
        // wrong field.
        for (std::size_t extra = 0; extra < breaks; ++extra) {
            result_.lineFields.push_back(std::nullopt);
        }
    }
    void number(std::string_view key, double value, FieldRef field) {
        line(std::string(key) + " = " + lessonNumberText(withSavedDigits(value)), field);
    }
    // Moves the result out, so it is the builder's last call.
    FormLessonText take() { return std::move(result_); }

  private:
    FormLessonText result_;
};

void writeParts(const WorkbenchForm& form, LessonTextBuilder& out) {
    for (std::int16_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        const PartSlot& part = form.part(slot);
        if (!form.hasPart(slot)) {
            continue;
        }
        const PartKindInfo kind = partKindInfo(part.kind);
        out.line("");
        // The table's heading counts as the kind field, so a problem reported at the heading still
        // selects something in the part's row.
        out.line("[[section.example.part]]", FieldRef{FieldName::partKind, slot});
        out.line("slot = " + inQuotes(lesson_format::slotName(slot)),
                 FieldRef{FieldName::partKind, slot});
        out.line("kind = " + inQuotes(kind.lessonName), FieldRef{FieldName::partKind, slot});
        for (const LinkName& link : kind.links) {
            if (link.link == part.link) {
                out.line("link = " + inQuotes(link.name), FieldRef{FieldName::partLink, slot});
            }
        }
        // As the lesson writer writes a part: the value with its step first, a number
        // at its quiet value (an air line's velocity factor) left out.
        for (std::uint8_t at = 0; at < kind.fields.size(); ++at) {
            const PartField& field = kind.fields[at];
            const double value = part.*field.member;
            if (!field.quietAt(value)) {
                out.number(field.key, value, {FieldName::partField, slot, at});
            }
            // The step follows the first field even when it is 0 or the value itself was left out.
            // A part with three fields gives value, step, then the other two as far as they are
            // not quiet.
            if (at == 0) {
                out.number("step", part.step, {FieldName::partStep, slot});
            }
        }
    }
}

// A one-step sweep of a slot that holds no part shows the network alone: no part named.
bool namesSweptPart(const WorkbenchForm& form) {
    // With 10 steps an empty slot B is still named; with 1 step it is not. The frequency is named
    // at any count.
    return form.sweepSteps != 1 || form.sweepSlot == kFrequencySlot || form.hasPart(form.sweepSlot);
}

bool stepsTheFrequency(const WorkbenchForm& form) {
    // A one-step sweep of the frequency never moves it, but a switch to the frequency counts
    // whatever the number of steps. When this is false the file lacks the step, which is why
    // runForm sets it from the form afterwards.
    return (form.sweepSlot == kFrequencySlot && form.sweepSteps > 1) ||
           (form.switchOn && form.switchToSlot == kFrequencySlot);
}

}  // namespace

std::optional<FieldRef> FormLessonText::fieldOfLine(int line) const {
    if (line < 1 || static_cast<std::size_t>(line) > lineFields.size()) {
        return std::nullopt;
    }
    return lineFields[static_cast<std::size_t>(line - 1)];
}

FormLessonText formLessonText(const WorkbenchForm& form) {
    LessonTextBuilder out;
    out.line("# A lesson file of the " + std::string(kProductName) +
             " Smith Chart Tutorial, saved by its workbench:");
    out.line("# smith-tutor --explore FILE opens it again, smith-tutor --lessons FILE runs it.");
    out.line("title = " + inQuotes(kWorkbenchTitle));
    out.line("");
    out.line("[[section]]");
    out.line("key = " + inQuotes(std::string(1, kWorkbenchSectionKey)));
    out.line("title = " + inQuotes(kWorkbenchTitle));
    out.line("");
    // In TOML a key belongs to the last heading above it, so the example's own keys and its page
    // must all come before the load, sweep, switch, target and part tables.
    out.line("[[section.example]]");
    out.line("number = " + std::to_string(kWorkbenchExampleNumber));
    out.number("frequency_mhz", form.frequencyMHz, {FieldName::frequency});
    if (stepsTheFrequency(form)) {  // elsewhere it has no effect, and the check says so
        out.number("frequency_step_mhz", form.frequencyStepMHz, {FieldName::frequencyStep});
    }
    out.number("chart_z0", form.chartZ0, {FieldName::chartZ0});
    out.line("readout = " + inQuotes(readoutName(form.readout)), FieldRef{FieldName::readout});
    // One call adds many lines, none of them tied to a field, so a problem inside the page leaves
    // the selection where it is.
    out.line(pageText(form));
    out.line("");
    // A file name takes precedence: R and X are then not written, even if the form still holds
    // numbers for them.
    if (form.loadFile.empty()) {
        out.line("[section.example.load]", FieldRef{FieldName::loadR});
        out.number("r", form.loadR, {FieldName::loadR});
        out.number("x", form.loadX, {FieldName::loadX});
    } else {
        out.line("[section.example.load]", FieldRef{FieldName::loadFile});
        out.line("touchstone = " + lessonQuotedFileName(form.loadFile),
                 FieldRef{FieldName::loadFile});
    }
    out.line("");
    out.line("[section.example.sweep]", FieldRef{FieldName::sweepSteps});
    if (namesSweptPart(form)) {
        out.line("part = " + inQuotes(lesson_format::slotName(form.sweepSlot)),
                 FieldRef{FieldName::sweepPart});
    }
    out.line("steps = " + std::to_string(form.sweepSteps), FieldRef{FieldName::sweepSteps});
    if (form.switchOn) {
        out.line("");
        out.line("[section.example.switch]", FieldRef{FieldName::switchOn});
        out.line("at_step = " + std::to_string(form.switchAtStep),
                 FieldRef{FieldName::switchAtStep});
        out.line("to_part = " + inQuotes(lesson_format::slotName(form.switchToSlot)),
                 FieldRef{FieldName::switchToPart});
    }
    if (form.targetOn) {
        out.line("");
        out.line("[section.example.target]", FieldRef{FieldName::targetOn});
        out.number("magnitude", form.targetMagnitude, {FieldName::targetMagnitude});
        out.number("angle_deg", form.targetAngleDeg, {FieldName::targetAngle});
    }
    writeParts(form, out);
    return out.take();
}

// Starts from a default form and overwrites what the set-up states, so an absent part, switch or
// target keeps the form's defaults.
WorkbenchForm formFromSetup(const ExampleSetup& setup) {
    WorkbenchForm form;
    const WorkbenchForm defaults;
    // With a measured load, R and X stay at their defaults, ready for when the file name is taken
    // out of the form.
    if (setup.measuredLoad != nullptr) {
        form.loadFile = setup.measuredLoad->name;
    } else {
        form.loadR = setup.loadR;
        form.loadX = setup.loadX;
    }
    form.frequencyMHz = setup.frequencyMHz.value_or(defaults.frequencyMHz);
    form.frequencyStepMHz = setup.frequencyStepMHz.value_or(defaults.frequencyStepMHz);
    form.chartZ0 = setup.chartZ0.value_or(defaults.chartZ0);
    // Reflection wins if the set-up asks for both reflection and admittance; with neither, the
    // readout is impedance.
    form.readout = setup.showReflection   ? FormReadout::reflection
                   : setup.showAdmittance ? FormReadout::admittance
                                          : FormReadout::impedance;
    for (std::int16_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        if (setup.parts.has(slot)) {
            form.part(slot) = withItsKindsNumbers(setup.parts[slot], form.part(slot));
        }
    }
    form.sweepSlot = setup.sweepSlot;
    form.sweepSteps = setup.sweepSteps;
    if (setup.sweepSwitch) {
        form.switchOn = true;
        form.switchAtStep = setup.sweepSwitch->atStep;
        form.switchToSlot = setup.sweepSwitch->toSlot;
    }
    if (setup.target) {
        form.targetOn = true;
        form.targetMagnitude = setup.target->magnitude;
        form.targetAngleDeg = setup.target->angleDeg;
    }
    return form;
}

}  // namespace smith
