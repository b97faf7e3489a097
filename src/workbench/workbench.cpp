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
#include "chart/match_drawings.h"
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

// Keeps the number within the three digits of workbench-NNN.toml. The message at the end of
// saveInCurrentFolder spells out 999, so the two change together.
constexpr int kMostSavedFiles = 999;
constexpr std::string_view kCheckedFileName = "workbench";

// The cursor and function keys the form reads.
constexpr std::array<std::uint8_t, 7> kFormKeys{kScanUp, kScanDown, kScanLeft, kScanRight,
                                                kScanF1, kScanF2,   kScanF3};
// With a measured load's field selected, Delete as well: it gives R and X back.
constexpr std::array<std::uint8_t, kFormKeys.size() + 1> kLoadFileKeys = [] {
    std::array<std::uint8_t, kFormKeys.size() + 1> keys{};
    std::copy(kFormKeys.begin(), kFormKeys.end(), keys.begin());
    keys.back() = kScanDelete;
    return keys;
}();
// For a host with keys to tap: a number's characters, taken back, accepted, cleared
// (or the workbench ended).
constexpr std::string_view kTypedFormKeys = "0123456789.-e\b\r\x1b";
static_assert(kTypedFormKeys[13] == kKeyBackspace && kTypedFormKeys[14] == kKeyEnter &&
              kTypedFormKeys[15] == kKeyEscape);

WorkbenchForm startingForm;
std::string openingStatus;
int filesOffered = 0;  // by a host that offers them itself
// The drawings switched on at the chart, kept for the next run.
ChartDrawings chartDrawings;
// The form's lesson text as last saved, or as the workbench began: what Escape keeps.
std::string savedText;

constexpr std::string_view kEndQuestion =
    "End the workbench? The network is not saved. Y ends, any other key goes back.";
// The question on the chart, in the two lines it leaves free.
constexpr std::string_view kEndQuestionHeading = "End the workbench? The network is not saved.";
constexpr std::string_view kEndQuestionAnswers = "Y ends, any other key goes back.";
constexpr char kEndAnswer = 'Y';
constexpr std::string_view kEndAnswerKeys = "Y ";
static_assert(kEndAnswerKeys[0] == kEndAnswer && kEndAnswerKeys[1] == kAnyKey);

// The chart's key hint, in the kernel font's characters.
constexpr std::string_view kChartKeyHint = "Arrows tune  Enter form  Y,P,V,F4,F5 views";
constexpr std::size_t kChartFigureWidth = 8;

// The keys page's lines on moving between fields, as the host passes Tab or keeps it.
constexpr std::string_view kFieldKeysWithTab =
    "  Tab, Down        the next field          Shift-Tab, Up   the one before";
constexpr std::string_view kFieldKeysWithoutTab =
    "  Down, Up         the next field, the one before; Tab: the page's controls";

constexpr std::array<std::string_view, 5> kKeysPageHead{
    "  THE WORKBENCH: KEYS",
    "",
    "  The form holds one network: a load, parts A to E counted from the load",
    "  towards the input, and the sweep that the chart animates.",
    "",
};
constexpr std::array<std::string_view, 6> kKeysPageTail{
    "  Left, Right      a choice's other values  (Space: the next one)",
    "  0-9 . - e        type a number; Backspace takes one back, Esc clears",
    "                   it, Enter (or leaving the field) accepts it",
    "  F2               run: the schematic, then the chart with its sweep",
    "  F3               save the form as a lesson file, workbench-NNN.toml",
    "  F1               this help          Esc   end the workbench",
};

const std::vector<std::string_view> kChartPage{
    "  THE WORKBENCH: ON THE CHART",
    "",
    "  After the sweep's last point the chart stays live:",
    "",
    "  Right, Left      the starred part one step up or down (a step of 0:",
    "                   1/100 of its value); PgUp, PgDn ten steps",
    "  Up, Down         the star to another part, or to the frequency F",
    "  Y                the admittance circles g = 0.5, 1, 2, b = +-0.5, +-1",
    "  P                the path: from the load L the arc each part adds,",
    "                   node by node (a to e), to the input",
    "  V                the circle of constant VSWR through the point",
    "                   (Y, P or V again takes its drawing off)",
    "  F4               the nodes as a table: Z, Y, Gamma and VSWR at each",
    "  F5               the VSWR across the band, and where it stays below",
    "                   1.5 and 2.0",
    "  Enter            back to the form, with the tuned values in it",
    "  Esc              end the workbench; with the network unsaved, it asks",
    "",
    "  A value its part cannot take is refused with the error tone.",
};

std::vector<std::string_view> keysPage(bool tabReachesTheForm) {
    std::vector<std::string_view> page;
    page.reserve(kKeysPageHead.size() + 1 + kKeysPageTail.size());
    for (std::string_view line : kKeysPageHead) {
        page.push_back(line);
    }
    page.push_back(tabReachesTheForm ? kFieldKeysWithTab : kFieldKeysWithoutTab);
    for (std::string_view line : kKeysPageTail) {
        page.push_back(line);
    }
    return page;
}

const std::vector<std::string_view> kFieldsPage{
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

void showHelp() {
    try {
        for (const std::vector<std::string_view>& page :
             workbenchHelpPages(keyReachesProgram(kKeyTab))) {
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

// A key's code, the scan code of a cursor or function key after its 0 taken too.
std::uint8_t wholeKey() {
    const std::uint8_t code = waitForKey();
    if (code == kKeyExtended) {
        readKey();
    }
    return code;
}

// The answer to the question: Y, or any other key, which a host with keys to tap offers
// meanwhile; the screen asked over offers its own keys again.
bool answeredToEnd() {
    offerScreenKeys(kEndAnswerKeys);
    return upperCase(wholeKey()) == static_cast<std::uint8_t>(kEndAnswer);
}

// The slots the sweep steps: its part and, with a switch, the part it turns to.
bool swept(const WorkbenchForm& form, std::int16_t slot) {
    return form.sweepSteps > 1 &&
           (slot == form.sweepSlot || (form.switchOn && slot == form.switchToSlot));
}

std::string slotWords(std::int16_t slot) {
    return slot == kFrequencySlot ? "the frequency" : std::string(1, slotLetter(slot));
}

// The chart of the workbench: a key hint and the starred value with its unit and step
// in the two free lines, Enter back to the form, Escape asking first while the network
// is not saved.
class WorkbenchChart final : public TuningKeys {
  public:
    explicit WorkbenchChart(const WorkbenchForm& form) : form_(form) {}

    void tuningStarted() override { writeFreeLines(); }
    void tuned() override { writeLiveChartStatus(starredValueText()); }
    void chartRedrawn() override {
        offerLiveChartKeys();
        writeFreeLines();
    }

    bool endOnEscape() override {
        if (!formUnsaved(form_) && !anyTuned()) {
            return true;
        }
        writeLiveChartHeading(kEndQuestionHeading);
        writeLiveChartStatus(kEndQuestionAnswers);
        if (answeredToEnd()) {
            return true;
        }
        offerLiveChartKeys();
        writeFreeLines();
        return false;
    }

    // An extended key's code is a scan code, which may equal an ordinary key's code, so Enter
    // counts only when the key is not extended.
    TuningReply otherKey(std::uint8_t code, bool extended) override {
        return !extended && code == kKeyEnter ? TuningReply::stopTuning : TuningReply::keepTuning;
    }

  private:
    static bool anyTuned() {
        for (std::int16_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
            if (tunedSteps(slot) != 0) {
                return true;
            }
        }
        return false;
    }

    // "a = 21.96 pF, step 0.2196": the step in the value's unit.
    static std::string starredValueText() {
        const std::int16_t slot = sweepPlan.shownSlot;
        const PartSlot& part = slotAt(slot);
        const std::string name = slot == kFrequencySlot ? "F" : std::string(1, slotLetter(slot));
        return name + " = " + formNumberText(tuningStartOf(part.value), kChartFigureWidth) + " " +
               std::string(partKindInfo(part.kind).unitSymbol()) + ", step " +
               formNumberText(tuningStep(slot), kChartFigureWidth);
    }

    void writeFreeLines() {
        writeLiveChartHeading(kChartKeyHint);
        writeLiveChartStatus(starredValueText());
    }

    const WorkbenchForm& form_;
};

// The values tuned on the chart go into the form, each with at most the digits a saved
// file keeps; the rest of the form stays as it was, the sweep's start included. What
// the status line says of them.
std::string takeTunedValues(WorkbenchForm& form) {
    std::string said;
    for (std::int16_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
        if (tunedSteps(slot) == 0) {
            continue;
        }
        const double value = withSavedDigits(slotAt(slot).value);
        if (slot == kFrequencySlot) {
            form.frequencyMHz = value;
        } else {
            form.part(slot).value = value;
        }
        said += (said.empty() ? "" : ". ") + slotWords(slot) + " is now " +
                formNumberText(value, kChartFigureWidth + 4) + " " +
                std::string(partKindInfo(slotAt(slot).kind).unitSymbol()) +
                (swept(form, slot) ? "; the sweep starts there" : "");
    }
    return said.empty() ? "Back from the chart: nothing was tuned, the form is as it was."
                        : "Back from the chart: " + said + ".";
}

// The form as the file a host may share (the browser's link to the network), with the
// files it names, which a link cannot carry.
void shareForm(const WorkbenchForm& form) {
    if (FileExchange* files = host().fileExchange()) {
        const std::string text = formLessonText(form).text;
        files->shareFile(workbenchFileName(filesOffered + 1), text, filesNamedBy(text));
    }
}

// The next key; or, when the host is given a file first (the browser's chosen or
// dropped measurement), none: the file is then the form's load.
std::optional<std::uint8_t> keyOrGivenFile(FormEditor& editor) {
    FileExchange* files = host().fileExchange();
    while (!keyPressed()) {
        if (files == nullptr) {
            continue;
        }
        if (std::string given = files->takeGivenFile(); !given.empty()) {
            editor.takeLoadFile(std::move(given));
            return std::nullopt;
        }
    }
    return readKey();
}

// The form's `lesson` read as a lesson file. A problem goes to the status line with its
// field selected and the error tone: no book then. Warnings go to `problems`.
std::unique_ptr<LessonBook> checkedForm(FormEditor& editor, const FormLessonText& lesson,
                                        std::vector<LessonProblem>& problems) {
    // Its measured load is named from the current folder, where the workbench saves.
    FilesInFolder here{std::filesystem::path()};
    std::unique_ptr<LessonBook> book = readLessons(lesson.text, kCheckedFileName, here, problems);
    if (book) {
        return book;
    }
    // A warning does not stop a run: the fault to show is the first that does.
    const auto fault = std::find_if(problems.begin(), problems.end(),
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
    return nullptr;
}

// The next free name in the current folder: a name taken, by a file or a link, is
// never written over.
SaveOutcome saveInCurrentFolder(std::string_view text) {
    for (int number = 1; number <= kMostSavedFiles; ++number) {
        const std::string name = workbenchFileName(number);
        try {
            writeNewFile(name, text);
            return {.saved = true, .words = "Saved as " + name};
        } catch (const FileNotCreated& error) {
            if (error.errorNumber() != EEXIST) {
                return {.saved = false, .words = std::string("Not saved: ") + error.what()};
            }
        } catch (const std::runtime_error& error) {  // begun and not finished: removed
            return {.saved = false, .words = std::string("Not saved: ") + error.what()};
        }
    }
    return {.saved = false,
            .words = "Not saved: workbench-001.toml to workbench-999.toml are all taken"};
}

// Escape in the form: at once with nothing unsaved, else after a Y to the question.
void endUnlessUnsaved(FormEditor& editor) {
    if (!formUnsaved(editor.form())) {
        endProgram(0);
    }
    editor.setStatus(std::string(kEndQuestion));
    drawFormPage(editor);
    if (answeredToEnd()) {
        endProgram(0);
    }
    editor.setStatus("Not ended: F3 saves the network.");
}

}  // namespace

std::string workbenchFileName(int number) {
    // Room for any int: 10 characters before the number, at most 11 for it, 5 after it and the
    // closing zero make 27. The number 7 gives workbench-007.toml.
    std::array<char, 32> name{};
    std::snprintf(name.data(), name.size(), "workbench-%03d.toml", number);
    return name.data();
}

SaveOutcome saveLessonText(std::string_view text) {
    const std::string offered = workbenchFileName(filesOffered + 1);
    if (FileExchange* files = host().fileExchange()) {
        files->offerFile(offered, text);
        ++filesOffered;
        return {.saved = true, .words = "Offered as a download: " + offered};
    }
    return saveInCurrentFolder(text);
}

std::vector<std::vector<std::string_view>> workbenchHelpPages(bool tabReachesTheForm) {
    return {keysPage(tabReachesTheForm), kChartPage, kFieldsPage};
}

bool formUnsaved(const WorkbenchForm& form) {
    return formLessonText(form).text != savedText;
}

bool runForm(FormEditor& editor) {
    std::vector<LessonProblem> problems;
    const std::unique_ptr<LessonBook> book =
        checkedForm(editor, formLessonText(editor.form()), problems);
    if (!book) {
        return false;
    }
    const Example& example = book->tutorial().sections.front().examples.front();
    displayOptions.showTargetMark = 0;  // as the menu does: only a target of its own shows
    const MeasuredLoadHold measured = applyExampleSetup(example.setup);  // ends before the book
    showChartDrawings(chartDrawings);
    // The file names the frequency's step only where the sweep uses it; tuning uses it too.
    slotAt(kFrequencySlot).step = editor.form().frequencyStepMHz;
    showSchematicPage();
    WorkbenchChart chart(editor.form());
    runTunableChartScreen(TuningSlots::everySlot(), chart, NewestPoint::ringed);
    chartDrawings = chartDrawingsShown();
    std::string status = takeTunedValues(editor.form());
    // A warning (a switch on a one-step sweep) ran all the same: it is said on return.
    if (!problems.empty()) {
        status += " Note: " + problems.front().message;
    }
    editor.setStatus(std::move(status));
    return true;
}

void saveForm(FormEditor& editor) {
    std::vector<LessonProblem> problems;
    const FormLessonText lesson = formLessonText(editor.form());
    if (!checkedForm(editor, lesson, problems)) {
        return;
    }
    const SaveOutcome outcome = saveLessonText(lesson.text);
    if (outcome.saved) {
        savedText = lesson.text;
    }
    editor.setStatus(outcome.words);
}

void prepareWorkbench(const WorkbenchForm& form, std::string opening) {
    startingForm = form;
    openingStatus = std::move(opening);
}

void runWorkbench() {
    startUpWithoutPages();
    FormEditor editor(startingForm);
    savedText = formLessonText(startingForm).text;
    editor.setStatus(openingStatus.empty() ? "Type a network, F2 runs it. F1: help."
                                           : openingStatus);
    for (;;) {
        drawFormPage(editor);
        if (editor.selected().name == FieldName::loadFile) {
            offerScreenKeys(kTypedFormKeys, kLoadFileKeys);
        } else {
            offerScreenKeys(kTypedFormKeys, kFormKeys);
        }
        shareForm(editor.form());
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
                endUnlessUnsaved(editor);
                break;
        }
    }
}

}  // namespace smith
