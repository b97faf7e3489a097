#include "workbench/workbench.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "calc/circuit.h"
#include "chart/live_tuning.h"
#include "lessons/lesson_file.h"
#include "output/new_file.h"
#include "output/whole_file.h"
#include "platform/console.h"
#include "platform/host.h"
#include "prompts/prompts.h"
#include "schematic/schematic_page.h"
#include "shell/startup.h"
#include "tutorial/staging.h"
#include "workbench/form_lesson.h"
#include "workbench/form_page.h"

namespace smith {

namespace {

constexpr int kMostSavedFiles = 999;
constexpr std::string_view kCheckedFileName = "workbench";

// The keys the form reads besides letters and digits, and the characters of a number.
constexpr std::array<std::uint8_t, 7> kFormKeys{kScanUp, kScanDown, kScanLeft, kScanRight,
                                                kScanF1, kScanF2,   kScanF3};
// With a measured load's field selected, Delete as well: it gives R and X back.
constexpr std::array<std::uint8_t, kFormKeys.size() + 1> kLoadFileKeys = [] {
    std::array<std::uint8_t, kFormKeys.size() + 1> keys{};
    std::copy(kFormKeys.begin(), kFormKeys.end(), keys.begin());
    keys.back() = kScanDelete;
    return keys;
}();
constexpr std::string_view kNumberCharacters = ".-e";

WorkbenchForm startingForm;
int filesOffered = 0;  // by a host that offers them itself

constexpr std::array<std::string_view, 21> kKeysPage{
    "  THE WORKBENCH: KEYS",
    "",
    "  The form holds one network: a load, parts A to E counted from the load",
    "  towards the input, and the sweep that the chart animates.",
    "",
    "  Tab, Down        the next field          Shift-Tab, Up   the one before",
    "  Left, Right      a choice's other values  (Space: the next one)",
    "  0-9 . - e        type a number; Backspace takes one back, Esc clears",
    "                   it, Enter (or leaving the field) accepts it",
    "  F2               run: the schematic, then the chart with its sweep",
    "  F3               save the form as a lesson file, workbench-NNN.toml",
    "  F1               this help          Esc   end the workbench",
    "",
    "  On the chart, after the sweep's last point:",
    "  Right, Left      the starred part one step up or down (a step of 0:",
    "                   1/100 of its value); PgUp, PgDn ten steps",
    "  Up, Down         the star to another part, or to the frequency F",
    "  Enter            back to the form, with the tuned values in it",
    "  Esc              end the workbench",
    "",
    "  A value its part cannot take is refused with the error tone.",
};

constexpr std::array<std::string_view, 21> kFieldsPage{
    "  THE WORKBENCH: FIELDS",
    "",
    "  Load R, X        the load's resistance and reactance, ohms",
    "  Touchstone       or a measured load: a .s1p file of this folder, its",
    "                   impedance at each frequency (Delete: R, X again)",
    "  Frequency, step  the analysis frequency and its step, MHz",
    "  Chart Z0         the chart's reference impedance, ohms",
    "  Readout          impedance only, admittance or reflection",
    "  Kind             none (a wire), capacitor (pF), inductor (nH),",
    "                   resistor or reactance (ohms), line or stub (inches)",
    "  Link             series or shunt; for a stub its far end, open or short",
    "  Value, Step      the part's value and what each sweep step adds",
    "  Z0, VF           a line's impedance (ohms) and velocity factor (1: air)",
    "  Sweep part       the part, or the frequency, that the sweep steps",
    "  Sweep steps      the chart plots one point fewer; 1: the network alone",
    "  Switch           on: at that step the sweep turns to another part",
    "  Target           on: a cross at that reflection coefficient",
    "",
    "  F2 checks the form as a lesson file is checked: a problem is shown on",
    "  the status line and its field is selected. A field shown as dashes",
    "  does not apply and is skipped.",
};

constexpr std::array<std::span<const std::string_view>, 2> kHelpPages{kKeysPage, kFieldsPage};

void showHelp() {
    try {
        for (std::span<const std::string_view> page : kHelpPages) {
            clearScreen();
            setTextColor(kPageTextColor);
            for (std::string_view line : page) {
                writeLine(line);
            }
            waitPageKey();
        }
    } catch (const ReturnToMenu&) {
        // "M" at the pager: the form is this program's menu.
    }
}

// Enter on the chart goes back to the form; every other key is left alone.
class BackToForm : public TuningKeys {
  public:
    TuningReply otherKey(std::uint8_t code, bool extended) override {
        return !extended && code == kKeyEnter ? TuningReply::stopTuning : TuningReply::keepTuning;
    }
};

void takeTunedValues(WorkbenchForm& form) {
    for (std::int16_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        if (form.hasPart(slot)) {
            form.part(slot).value = slotAt(slot).value;
        }
    }
    form.frequencyMHz = frequencyMHz();
}

// The next key; or, when the host is given a file first (the browser's chosen or
// dropped measurement), none: the file is then the form's load.
std::optional<std::uint8_t> keyOrGivenFile(FormEditor& editor) {
    while (!keyPressed()) {
        if (std::string given = host().takeGivenFile(); !given.empty()) {
            editor.takeLoadFile(std::move(given));
            return std::nullopt;
        }
    }
    return readKey();
}

void saveForm(FormEditor& editor) {
    editor.setStatus(saveLessonText(formLessonText(editor.form()).text));
}

// The next free name in the current folder: a name taken, by a file or a link, is
// never written over.
std::string saveInCurrentFolder(std::string_view text) {
    for (int number = 1; number <= kMostSavedFiles; ++number) {
        const std::string name = workbenchFileName(number);
        try {
            writeNewFile(name, text);
            return "Saved as " + name;
        } catch (const FileNotCreated& error) {
            if (error.errorNumber() != EEXIST) {
                return std::string("Not saved: ") + error.what();
            }
        } catch (const std::runtime_error& error) {  // begun and not finished: removed
            return std::string("Not saved: ") + error.what();
        }
    }
    return "Not saved: workbench-001.toml to workbench-999.toml are all taken";
}

}  // namespace

std::string workbenchFileName(int number) {
    std::array<char, 32> name{};
    std::snprintf(name.data(), name.size(), "workbench-%03d.toml", number);
    return name.data();
}

std::string saveLessonText(std::string_view text) {
    const std::string offered = workbenchFileName(filesOffered + 1);
    if (host().offerFile(offered, text)) {
        ++filesOffered;
        return "Offered as a download: " + offered;
    }
    return saveInCurrentFolder(text);
}

std::span<const std::span<const std::string_view>> workbenchHelpPages() {
    return kHelpPages;
}

bool runForm(FormEditor& editor) {
    const FormLessonText lesson = formLessonText(editor.form());
    std::vector<LessonProblem> problems;
    const std::unique_ptr<LessonBook> book = readLessons(lesson.text, kCheckedFileName, problems);
    if (!book) {
        // A warning does not stop a run: the fault to show is the first that does.
        const auto fault =
            std::find_if(problems.begin(), problems.end(),
                         [](const LessonProblem& problem) { return !problem.warning; });
        const LessonProblem& shown = fault != problems.end() ? *fault : problems.front();
        // A problem of the measured load's own file is said with its place in that file.
        if (!shown.file.empty()) {
            editor.select({FieldName::loadFile});
            editor.setStatus(formatProblem(std::string(kCheckedFileName), shown));
        } else {
            if (const std::optional<FieldRef> field = lesson.fieldOfLine(shown.line)) {
                editor.select(*field);
            }
            editor.setStatus(shown.message);
        }
        errorTone();
        return false;
    }
    const Example& example = book->tutorial().sections.front().examples.front();
    displayOptions.showTargetMark = 0;  // as the menu does: only a target of its own shows
    const MeasuredLoadHold measured = applyExampleSetup(example.setup);  // ends before the book
    // The file names the frequency's step only where the sweep uses it; tuning uses it too.
    slotAt(kFrequencySlot).step = editor.form().frequencyStepMHz;
    showSchematicPage();
    BackToForm keys;
    runTunableChartScreen(TuningSlots::everySlot(), keys);
    takeTunedValues(editor.form());
    // A warning (a switch on a one-step sweep) ran all the same: it is said on return.
    editor.setStatus(problems.empty() ? "Back from the chart: the tuned values are in the form."
                                      : "Back from the chart. Note: " + problems.front().message);
    return true;
}

void prepareWorkbench(const WorkbenchForm& form) {
    startingForm = form;
}

void runWorkbench() {
    startUpWithoutPages();
    FormEditor editor(startingForm);
    editor.setStatus("Type a network, F2 runs it. F1: help.");
    for (;;) {
        drawFormPage(editor);
        offerKeys(kNumberCharacters);
        if (editor.selected().name == FieldName::loadFile) {
            offerExtendedKeys(kLoadFileKeys);
        } else {
            offerExtendedKeys(kFormKeys);
        }
        host().shareFile(workbenchFileName(filesOffered + 1), formLessonText(editor.form()).text);
        const std::optional<std::uint8_t> key = keyOrGivenFile(editor);
        if (!key) {
            continue;
        }
        std::uint8_t code = *key;
        const bool extended = code == kKeyExtended;
        if (extended) {
            code = readKey();
        }
        switch (editor.key(code, extended)) {
            case FormRequest::none:
                break;
            case FormRequest::refused:
                errorTone();
                break;
            case FormRequest::help:
                showHelp();
                break;
            case FormRequest::run:
                runForm(editor);
                break;
            case FormRequest::save:
                saveForm(editor);
                break;
            case FormRequest::quit:
                endProgram(0);
        }
    }
}

}  // namespace smith
