// The workbench's form: editing a field by keys, the fields that apply, the layout of
// the page, and the help pages.
#include "workbench/form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/headless/key_script.h"
#include "platform/console.h"
#include "prompts/prompts.h"
#include "scripted_host.h"
#include "tutorial/staging.h"
#include "workbench/form_page.h"
#include "workbench/workbench.h"

namespace smith {
namespace {

// Types a key script into the editor; the requests it answered, in order.
std::vector<FormRequest> typeKeys(FormEditor& editor, std::string_view script) {
    // A script may hold plain characters and named keys such as {Enter}. A stroke of two codes is
    // an extended key, and its second code is the one the editor is given, with the extended flag
    // set. One request is kept for each stroke, so the last entry answers the last key.
    std::vector<FormRequest> requests;
    for (const KeyStroke& stroke : parseKeyScript(script)) {
        const bool extended = stroke.length == 2;
        requests.push_back(editor.key(extended ? stroke.codes[1] : stroke.codes[0], extended));
    }
    return requests;
}

// Looks at every key's answer, not just the last: in "12345{Enter}" a digit is refused midway
// while the Enter after it is accepted.
bool anyRefused(const std::vector<FormRequest>& requests) {
    for (FormRequest request : requests) {
        if (request == FormRequest::refused) {
            return true;
        }
    }
    return false;
}

// Slot 1 is part a, and the third number picks one of the part's own numbers: 0 its value, 1 its
// Z0, 2 its velocity factor. Tab does not follow that numbering, since the step comes between the
// value and Z0.
constexpr FieldRef kPartAKind{FieldName::partKind, 1};
constexpr FieldRef kPartALink{FieldName::partLink, 1};
constexpr FieldRef kPartAValue{FieldName::partField, 1, 0};
constexpr FieldRef kPartAStep{FieldName::partStep, 1};
constexpr FieldRef kPartAZ0{FieldName::partField, 1, 1};
constexpr FieldRef kPartAVelocityFactor{FieldName::partField, 1, 2};

// One row of the editing table: the starting form, the field selected in it, the keys, and what
// must come of them. The form must be one in which the field applies, or the row stops before its
// keys are typed.
struct EditCase {
    const char* name;
    FieldRef field;
    WorkbenchForm form;  // before the keys
    const char* keys;
    const char* shown;  // the field's text after the keys
    bool refused;       // some key was refused (the error tone)
};

// The link has to suit the kind: series or shunt for a capacitor or inductor, open or short for a
// stub, and kLinkUnused for a line, which has no link field to visit.
WorkbenchForm withPartA(PartKind kind, char link) {
    WorkbenchForm form;
    form.part(1).kind = kind;
    form.part(1).link = link;
    return form;
}

// The field for the switch's step applies only while the switch is on, so the rows that edit it
// start from this form.
WorkbenchForm withSwitch() {
    WorkbenchForm form;
    form.switchOn = true;
    return form;
}

WorkbenchForm withLoadFile(const char* name) {
    WorkbenchForm form;
    form.loadFile = name;
    return form;
}

class FieldEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(FieldEditing, KeysGiveTheValueOrARefusal) {
    const EditCase& row = GetParam();
    FormEditor editor(row.form);
    editor.select(row.field);
    // Stops the row here if the selection went elsewhere, since the keys would then edit some
    // other field and the checks below would mislead.
    ASSERT_EQ(editor.selected(), row.field);
    const std::vector<FormRequest> requests = typeKeys(editor, row.keys);
    // The text is asked for at the field's own width on the page, so a row checks what the student
    // would see.
    EXPECT_EQ(
        fieldText(editor.form(), row.field, static_cast<std::size_t>(fieldPlace(row.field).width)),
        row.shown);
    EXPECT_EQ(anyRefused(requests), row.refused);
}

// Rows with an empty form also rely on its starting values: R 100, frequency 100, Z0 50, one sweep
// step, readout impedance. A refused number leaves that value, so "1.5" in the sweep steps shows
// 1, not the 15 that dropping the point would give. A digit that would pass the range is refused
// alone: of "12345" the 4 and the 5 are refused, as 1234 and 1235 are over 1000, and Enter takes
// 123. The readout has three choices in a ring, so Left from the first and two steps right both
// reach reflection.
const EditCase kEditCases[] = {
    {"DigitsThenEnter", {FieldName::loadR}, {}, "75{Enter}", "75", false},
    {"DecimalAndExponent", {FieldName::loadR}, {}, "1.5e3{Enter}", "1500", false},
    {"NegativeReactance", {FieldName::loadX}, {}, "-25.25{Enter}", "-25.25", false},
    {"BackspaceTakesOneBack", {FieldName::frequency}, {}, "1234{Backspace}{Enter}", "123", false},
    {"EscapeClearsTheTypingAndEnterKeeps",
     {FieldName::frequency},
     {},
     "99{Esc}{Enter}",
     "100",
     false},
    {"EnterAloneKeepsTheValue", {FieldName::chartZ0}, {}, "{Enter}", "50", false},
    {"TabAcceptsWhatIsTyped", {FieldName::chartZ0}, {}, "75{Tab}", "75", false},
    {"NoNumberIsRefusedAndKept", {FieldName::loadR}, {}, "1.2.3{Enter}", "100", true},
    {"ALoneSignIsRefused", {FieldName::loadR}, {}, "-{Enter}", "100", true},
    {"ALetterIsRefused", {FieldName::loadR}, {}, "x", "100", true},
    {"WholeNumberField", {FieldName::sweepSteps}, {}, "12{Enter}", "12", false},
    {"WholeNumberRefusesAPointAsAWhole", {FieldName::sweepSteps}, {}, "1.5{Enter}", "1", true},
    {"WholeNumberRefusesAnExponentAsAWhole", {FieldName::sweepSteps}, {}, "1e3{Enter}", "1", true},
    {"WholeNumberRefusesTheDigitPastItsRange",
     {FieldName::sweepSteps},
     {},
     "12345{Enter}",
     "123",
     true},
    {"WholeNumberAtTheTopOfItsRange", {FieldName::sweepSteps}, {}, "1000{Enter}", "1000", false},
    {"WholeNumberBelowItsRange", {FieldName::sweepSteps}, {}, "0{Enter}", "1", true},
    {"SwitchStepBelowItsRange", {FieldName::switchAtStep}, withSwitch(), "1{Enter}", "2", true},
    {"SwitchStepPastItsRange", {FieldName::switchAtStep}, withSwitch(), "1000{Enter}", "100", true},

    {"ChoiceRightCycles", {FieldName::readout}, {}, "{Right}", "admittance", false},
    {"ChoiceLeftWrapsRound", {FieldName::readout}, {}, "{Left}", "reflection", false},
    {"ChoiceSpaceIsRight", {FieldName::readout}, {}, "  ", "reflection", false},
    {"ChoiceRefusesDigits", {FieldName::readout}, {}, "5", "impedance", true},
    {"KindFromNoneToCapacitor", kPartAKind, {}, "{Right}", "capacitor", false},
    {"KindBackToNone", kPartAKind, withPartA(PartKind::capacitor, kLinkSeries), "{Left}", "none",
     false},
    {"LinkSeriesToShunt", kPartALink, withPartA(PartKind::inductor, kLinkSeries), "{Right}",
     "shunt", false},
    {"StubEndOpenToShort", kPartALink, withPartA(PartKind::stub, kLinkOpenStub), "{Right}", "short",
     false},
    {"PartValue", kPartAValue, withPartA(PartKind::capacitor, kLinkSeries), "4.7{Enter}", "4.7",
     false},
    {"LineZ0", kPartAZ0, withPartA(PartKind::line, kLinkUnused), "70.7{Enter}", "70.7", false},
    {"VelocityFactor", kPartAVelocityFactor, withPartA(PartKind::line, kLinkUnused), "0.66{Enter}",
     "0.66", false},
    {"AFileName", {FieldName::loadFile}, {}, "My Dipole.S1P{Enter}", "My Dipole.S1P", false},
    {"AFileNameBackspaced", {FieldName::loadFile}, {}, "ab.s1{Backspace}{Enter}", "ab.s", false},
    {"DeleteGivesTheFileUp",
     {FieldName::loadFile},
     withLoadFile("dipole.s1p"),
     "{Delete}",
     "",
     false},
    {"SweepPartToFrequency", {FieldName::sweepPart}, {}, "{Left}", "frequency", false},
    {"SwitchOn", {FieldName::switchOn}, {}, " ", "on", false},
};

// The row's name becomes part of the test's name, so it must be unique in the table and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Form, FieldEditing, ::testing::ValuesIn(kEditCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Walks part a with Tab from its kind and compares the fields visited, in order, with those its
// kind calls for. A part of no kind is PartKind::wire, which keeps only the kind field so that it
// can be changed.
TEST(FormFields, OnlyFieldsThatApplyAreVisited) {
    struct Case {
        const char* name;
        PartKind kind;
        char link;
        std::vector<FieldRef> partFields;  // part a's fields that Tab visits
    } cases[] = {
        {"None", PartKind::wire, kLinkSeries, {kPartAKind}},
        {"Capacitor",
         PartKind::capacitor,
         kLinkShunt,
         {kPartAKind, kPartALink, kPartAValue, kPartAStep}},
        {"Line",
         PartKind::line,
         kLinkUnused,
         {kPartAKind, kPartAValue, kPartAStep, kPartAZ0, kPartAVelocityFactor}},
        {"Stub",
         PartKind::stub,
         kLinkOpenStub,
         {kPartAKind, kPartALink, kPartAValue, kPartAStep, kPartAZ0, kPartAVelocityFactor}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        FormEditor editor(withPartA(row.kind, row.link));
        editor.select(kPartAKind);
        std::vector<FieldRef> visited;
        // The walk ends when Tab leaves slot 1, so a field visited out of turn or left out shows
        // as a difference in the list.
        while (editor.selected().slot == 1) {
            visited.push_back(editor.selected());
            editor.key(kKeyTab, false);
        }
        EXPECT_EQ(visited, row.partFields);
        // The extra parentheses are needed: without them the macro would take the comma inside the
        // braces as the start of another argument.
        EXPECT_EQ(editor.selected(), (FieldRef{FieldName::partKind, 2}));  // b's kind next
    }
}

TEST(FormFields, AMeasuredLoadTakesThePlaceOfRAndXUntilDeleted) {
    FormEditor editor(withLoadFile("dipole.s1p"));
    EXPECT_EQ(editor.selected(), (FieldRef{FieldName::loadFile}));  // R and X do not apply
    EXPECT_FALSE(fieldApplies(editor.form(), {FieldName::loadR}));
    EXPECT_FALSE(fieldApplies(editor.form(), {FieldName::loadX}));
    typeKeys(editor, "{Delete}");
    EXPECT_EQ(editor.status(), "The load is R + jX again.");
    EXPECT_TRUE(fieldApplies(editor.form(), {FieldName::loadR}));

    // A file given by the host (chosen or dropped in the browser) is the load at once.
    editor.takeLoadFile("antenna.s1p");
    EXPECT_EQ(editor.form().loadFile, "antenna.s1p");
    EXPECT_EQ(editor.selected(), (FieldRef{FieldName::loadFile}));
    EXPECT_EQ(editor.status(), "The load is measured: antenna.s1p. F2 runs it.");
}

// The start of a name is cut, since its end tells files apart. At width 20 the three dots count
// too, which leaves the last 17 characters; at 80 the whole name fits and comes back unchanged.
TEST(FormFields, ALongFileNameShowsItsEnd) {
    WorkbenchForm form = withLoadFile("measurements/2027-01-02/the-long-dipole-on-the-roof.s1p");
    EXPECT_EQ(fieldText(form, {FieldName::loadFile}, 20), "...e-on-the-roof.s1p");
    EXPECT_EQ(fieldText(form, {FieldName::loadFile}, 80), form.loadFile);
}

TEST(FormFields, TheSwitchAndTargetFieldsApplyOnlyWhenOn) {
    WorkbenchForm form;
    EXPECT_FALSE(fieldApplies(form, {FieldName::switchAtStep}));
    EXPECT_FALSE(fieldApplies(form, {FieldName::targetAngle}));
    form.switchOn = true;
    form.targetOn = true;
    EXPECT_TRUE(fieldApplies(form, {FieldName::switchAtStep}));
    EXPECT_TRUE(fieldApplies(form, {FieldName::targetAngle}));
}

// Each row is judged by the answer to its last key. Escape has two meanings: with typing under way
// it only drops the typing, otherwise it asks to quit. F2 first accepts what is typed, so "42{F2}"
// runs, while "4-2{F2}" is refused and does not run.
TEST(FormFields, FunctionKeysAndEscapeAskTheWorkbench) {
    struct Case {
        const char* name;
        const char* keys;
        FormRequest request;
    } cases[] = {
        {"Help", "{F1}", FormRequest::help},
        {"Run", "{F2}", FormRequest::run},
        {"Save", "{F3}", FormRequest::save},
        {"EscapeEnds", "{Esc}", FormRequest::quit},
        {"EscapeWhileTypingStopsItASecondEnds", "99{Esc}{Esc}", FormRequest::quit},
        {"RunAcceptsTyping", "42{F2}", FormRequest::run},
        {"RunRefusedWhileTypingIsNoNumber", "4-2{F2}", FormRequest::refused},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        FormEditor editor;
        EXPECT_EQ(typeKeys(editor, row.keys).back(), row.request);
    }
}

// Every number field, typed numbers of every width: the program never stops (the crash
// of a value wider than its field), each field shows its value in its width, and each
// typed text is taken or refused whole.
TEST(FormNumbers, TypedNumbersOfEveryWidthInEveryFieldShowOrAreRefused) {
    // The host is made ready before the first page is drawn further down; this is the only test
    // here that draws one.
    testing::ScriptedHost pc;
    testing::startFresh(pc);
    // A line has all the numbers a part can show here: value, step, Z0 and velocity factor. With
    // the switch and target on as well, their number fields can be selected too.
    WorkbenchForm everyField = withPartA(PartKind::line, kLinkUnused);
    everyField.switchOn = true;
    everyField.targetOn = true;
    std::vector<std::string> typed;
    std::string digits;
    for (char digit : std::string_view("12345678901234567890")) {
        // Grows by one digit a turn, giving three texts for each of 20 lengths: at the third turn
        // 123, -123 and 0.123.
        digits += digit;
        typed.push_back(digits);
        typed.push_back("-" + digits);
        typed.push_back("0." + digits);
    }
    // Exponents far up and down, 1e999, which is past the range of a double, and texts that are no
    // number at all.
    for (const char* other : {"1e-12", "-5e-12", "1e12", "5e-3", "1.23e6", "1e300", "-1e-300",
                              "1e999", "e", "-", "1.2.3", "1e3", "0"}) {
        typed.emplace_back(other);
    }
    for (FieldRef field : formFields()) {
        const FieldType type = fieldType(field.name);
        // Only part a was given a kind above, so the fields of the parts after it are left out, as
        // are the fields that hold no number.
        if (field.slot > 1 || (type != FieldType::number && type != FieldType::wholeNumber)) {
            continue;
        }
        for (const std::string& text : typed) {
            SCOPED_TRACE(std::string(fieldMeaning(everyField, field)) + " typed " + text);
            // A new editor for each text, so that neither a value taken nor a refused typing
            // carries over to the next.
            FormEditor editor(everyField);
            editor.select(field);
            ASSERT_EQ(editor.selected(), field);
            // Read at 40 characters rather than the field's width, so that rounding for the page
            // does not enter the comparison of values.
            const std::string before = fieldText(editor.form(), field, 40);
            typeKeys(editor, text);
            // Must be read before Enter, which ends the typing when it accepts it.
            const std::string taken(editor.typed());  // a typed text has a most length
            typeKeys(editor, "{Enter}");
            const auto width = static_cast<std::size_t>(fieldPlace(field).width);
            const std::string shown = fieldText(editor.form(), field, width);
            EXPECT_LE(shown.size(), width);
            // Drawn after a refusal too, when the typed text is still in the field.
            EXPECT_NO_THROW(drawFormPage(editor));
            const std::string after = fieldText(editor.form(), field, 40);
            // An accepted Enter ends the editing, so an editor still editing here has refused the
            // text.
            if (editor.editing()) {
                // Refused: the form keeps its value, the status says why.
                EXPECT_EQ(after, before);
                EXPECT_FALSE(editor.status().empty());
            } else if (type == FieldType::number) {
                // Compared as numbers because the form may write the same value another way, as
                // 1.5e3 is shown as 1500.
                EXPECT_EQ(std::strtod(after.c_str(), nullptr), std::strtod(taken.c_str(), nullptr));
            }
        }
    }
}

// The sum of 0.1 and 0.2 as a double needs 19 characters to be written exactly, so it is whole at
// width 20. At 12 it is rounded and the trailing zeros are dropped, which leaves 0.3.
TEST(FormNumbers, ExactWhereTheyFitRoundedWhereNot) {
    EXPECT_EQ(formNumberText(100, 12), "100");
    EXPECT_EQ(formNumberText(0.1 + 0.2, 20), "0.30000000000000004");
    EXPECT_LE(formNumberText(0.1 + 0.2, 12).size(), 12U);
    EXPECT_EQ(formNumberText(0.1 + 0.2, 12), "0.3");
}

TEST(FormPage, EveryFieldFitsTheScreenAndNoneOverlaps) {
    const std::span<const FieldRef> fields = formFields();
    for (FieldRef field : fields) {
        const FieldPlace place = fieldPlace(field);
        // The opening bracket stands one column before the value and the closing one just after
        // it, so both must be on the screen along with the value.
        EXPECT_GE(place.column - 1, 0);
        EXPECT_LE(place.column + place.width, kConsoleColumns - 1);
        EXPECT_GT(place.row, 0);
        EXPECT_LT(place.row, kMeaningRow);
        // No form is asked which fields apply, so two fields may not share a place even if they
        // are never shown together.
        for (FieldRef other : fields) {
            const FieldPlace there = fieldPlace(other);
            if (other == field || there.row != place.row) {
                continue;
            }
            // Brackets included: [value]
            const bool apart = place.column + place.width < there.column - 1 ||
                               there.column + there.width < place.column - 1;
            // A value at column 10 of width 5 has its brackets at 9 and 15, so the next value in
            // that row may start at 17 at the earliest, with its bracket at 16.
            EXPECT_TRUE(apart) << place.row << ":" << place.column << " and " << there.column;
        }
    }
}

TEST(HelpPages, EachFitsAboveThePagersPromptAndNamesTabOnlyWhereItReachesTheForm) {
    for (const bool tabReaches : {true, false}) {
        SCOPED_TRACE(tabReaches ? "Tab reaches the form" : "the host keeps Tab");
        bool namesTab = false;
        for (const std::vector<std::string_view>& page : workbenchHelpPages(tabReaches)) {
            EXPECT_LE(page.size(), kMostPageLines);
            for (std::string_view line : page) {
                // Strictly less, so a help line leaves at least the last column free.
                EXPECT_LT(line.size(), static_cast<std::size_t>(kConsoleColumns)) << line;
                // Gathered over all the pages, since one mention is enough. The search is for
                // these exact words, so rewording that line of the help means changing them here
                // too.
                namesTab = namesTab || line.find("Tab, Down") != std::string_view::npos;
            }
        }
        // Checked both ways: Tab must be named where it reaches the form and must not be where the
        // host keeps it.
        EXPECT_EQ(namesTab, tabReaches);
    }
}

}  // namespace
}  // namespace smith
