// The form as a lesson file: it reads back as the same form, its problems point at their
// fields, and its page fits the tutorial's layout.
#include "workbench/form_lesson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "lessons/lesson_file.h"
#include "temp_folder.h"

namespace smith {
namespace {

// Lessons that name no file of their own.
FilesInMemory noFiles;

// Slot 3 stays empty between filled ones, so reading back must keep the gap and not move parts 4
// and 5 down. The sweep and its switch refer to filled or valid slots, since the reader refuses a
// sweep of, or a switch to, an empty one.
WorkbenchForm aLadder() {
    WorkbenchForm form;
    form.loadR = 12.5;
    form.loadX = -30.1;
    form.frequencyMHz = 433.92;
    form.frequencyStepMHz = 0.5;
    form.chartZ0 = 75;
    form.readout = FormReadout::admittance;
    form.part(1) = {PartKind::capacitor, kLinkShunt, 2.2, 0.1, 50};
    // 0.1 + 0.2 is 0.30000000000000004 as a double. The lesson saves it as 0.3, so this value does
    // not come back to the last bit.
    form.part(2) = {PartKind::line, kLinkUnused, 0.1 + 0.2, 0.25, 70.7};
    form.part(4) = {PartKind::stub, kLinkOpenStub, 3, 0, 35};
    form.part(5) = {PartKind::reactance, kLinkSeries, -12, 1, 50};
    form.sweepSlot = 2;
    form.sweepSteps = 20;
    form.switchOn = true;
    form.switchAtStep = 8;
    form.switchToSlot = kFrequencySlot;
    form.targetOn = true;
    form.targetMagnitude = 0.8;
    form.targetAngleDeg = 25;
    return form;
}

// Reads with no files at hand, so it suits forms without a measured load only. A null result means
// the lesson was refused, with the reasons in `problems`.
std::unique_ptr<LessonBook> read(const FormLessonText& lesson,
                                 std::vector<LessonProblem>& problems) {
    return readLessons(lesson.text, "workbench", noFiles, problems);
}

TEST(FormLesson, ReadsBackAsTheSameForm) {
    for (const WorkbenchForm& form : {WorkbenchForm{}, aLadder()}) {
        const FormLessonText lesson = formLessonText(form);
        std::vector<LessonProblem> problems;
        const std::unique_ptr<LessonBook> book = read(lesson, problems);
        // Stops here on a null book, which the next lines dereference. The message is taken only
        // when there is one, because front() of an empty vector is undefined.
        ASSERT_TRUE(book) << (problems.empty() ? "" : problems.front().message);
        ASSERT_EQ(book->tutorial().sections.size(), 1U);
        const TutorialSection& section = book->tutorial().sections.front();
        EXPECT_EQ(section.letter, kWorkbenchSectionKey);
        EXPECT_EQ(section.title, kWorkbenchTitle);
        ASSERT_EQ(section.examples.size(), 1U);
        const WorkbenchForm back = formFromSetup(section.examples.front().setup);
        // The texts are compared, not the forms: part 2 of the ladder went out as 0.1 + 0.2 and
        // returns as 0.3, yet both are written alike. A field lost in reading would change the
        // second text.
        EXPECT_EQ(formLessonText(back).text, lesson.text);
        // An exact comparison holds here because 2.2 has fewer than ten digits, so its text reads
        // back as the same double.
        EXPECT_EQ(back.part(1).value, form.part(1).value);
    }
}

TEST(FormLesson, ValuesAreSavedWithAtMostTenSignificantDigits) {
    struct Case {
        double value;
        const char* saved;
    } cases[] = {
        {0.1 + 0.2, "value = 0.3\n"},              // a sum's binary noise goes
        {98.43459999999999, "value = 98.4346\n"},  // as tuning leaves it
        {1.23456789012, "value = 1.23456789\n"},   // ten digits, the trailing zero off
        {21.96, "value = 21.96\n"},                // what was typed stays
        {1e-12, "value = 1e-12\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.saved);
        WorkbenchForm form;
        form.part(1) = {PartKind::capacitor, kLinkSeries, row.value, 0, 50};
        // The line end in the expected text matters: "value = 0.3" alone would also be found in
        // "value = 0.30000000000000004".
        EXPECT_NE(formLessonText(form).text.find(row.saved), std::string::npos);
    }
}

// A measured antenna behind a quarter wave of solid coax.
WorkbenchForm aMeasuredCoax() {
    WorkbenchForm form;
    form.loadFile = "ant \"2\".s1p";  // quoted in the file as TOML quotes it
    form.frequencyMHz = 145;
    // In inches: a wave at 145 MHz is about 81.4 long in air, a quarter of it 20.35, and 0.66 of
    // that 13.4.
    form.part(1) = {PartKind::line, kLinkUnused, 13.4, 0, 75};
    // Set on its own because the five values above end at the line's impedance.
    form.part(1).velocityFactor = 0.66;
    return form;
}

TEST(FormLesson, AMeasuredLoadAndAVelocityFactorReadBack) {
    // The name here has bare quotes, as in the form: the escapes in the lesson must be undone
    // before the file is looked up. The form's 145 MHz lies between the two points.
    FilesInMemory files(FileTexts{{"ant \"2\".s1p", "# MHz Z RI R 50\n140 60 -20\n150 80 30\n"}});
    const WorkbenchForm form = aMeasuredCoax();
    const FormLessonText lesson = formLessonText(form);
    EXPECT_NE(lesson.text.find("touchstone = \"ant \\\"2\\\".s1p\""), std::string::npos)
        << lesson.text;
    EXPECT_NE(lesson.text.find("velocity_factor = 0.66"), std::string::npos);
    // Air lines say nothing of it, as before velocity factors.
    EXPECT_EQ(formLessonText(aLadder()).text.find("velocity_factor"), std::string::npos);

    std::vector<LessonProblem> problems;
    // Not through read(), which offers no files and would have the measured load refused.
    const std::unique_ptr<LessonBook> book = readLessons(lesson.text, "workbench", files, problems);
    ASSERT_TRUE(book) << (problems.empty() ? "" : problems.front().message);
    const Example& example = book->tutorial().sections.front().examples.front();
    const WorkbenchForm back = formFromSetup(example.setup);
    EXPECT_EQ(back.loadFile, form.loadFile);
    EXPECT_EQ(back.part(1).velocityFactor, 0.66);
    EXPECT_EQ(formLessonText(back).text, lesson.text);

    std::string words;
    // Joined with spaces so that a phrase broken over two lines of the page is still found.
    for (std::string_view line : example.pages.front()) {
        words += std::string(line) + " ";
    }
    // A page shows printable text only: the name's quotes are not carried onto it.
    EXPECT_NE(words.find("measured in ant ?2?.s1p"), std::string::npos) << words;
    EXPECT_NE(words.find("velocity factor 0.66"), std::string::npos) << words;
}

TEST(FormLesson, AProblemOfTheMeasuredFileIsItsOwn) {
    WorkbenchForm form;
    form.loadFile = "missing.s1p";
    std::vector<LessonProblem> problems;
    // The form itself is in order; only the file it names cannot be had, so the message has to
    // name that file.
    EXPECT_FALSE(readLessons(formLessonText(form).text, "workbench", noFiles, problems));
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().message.find("missing.s1p"), std::string::npos)
        << problems.front().message;
}

TEST(FormLesson, ItsPageFitsTheTutorialsLayout) {
    const FormLessonText lesson = formLessonText(aLadder());
    std::vector<LessonProblem> problems;
    const std::unique_ptr<LessonBook> book = read(lesson, problems);
    ASSERT_TRUE(book);
    const Example& example = book->tutorial().sections.front().examples.front();
    ASSERT_EQ(example.pages.size(), 1U);
    const ExamplePage page = example.pages.front();
    EXPECT_EQ(page.front(), "Example 1");
    std::string words;
    for (std::string_view line : page) {
        words += std::string(line) + " ";
    }
    // Letters follow the slots: 1 is A, 4 is D and 5 is E, so the empty slot 3 does not shift the
    // later names.
    for (const char* said :
         {"12.5", "433.92", "capacitor", "stub", "reactance", "Part A", "Part D", "Part E"}) {
        EXPECT_NE(words.find(said), std::string::npos) << said;
    }
}

TEST(FormLesson, AProblemPointsAtItsField) {
    struct Case {
        const char* name;
        void (*fault)(WorkbenchForm&);
        // For a part: the slot, then which of its numbers, where 0 is the value, 1 the line
        // impedance and 2 the velocity factor.
        FieldRef field;
    } cases[] = {
        {"NegativeCapacitor",
         [](WorkbenchForm& form) {
             form.part(1) = {PartKind::capacitor, kLinkSeries, -1, 0, 50};
         },
         {FieldName::partField, 1, 0}},
        {"LineOfZeroImpedance",
         [](WorkbenchForm& form) {
             form.part(3) = {PartKind::line, kLinkUnused, 1, 0, 0};
         },
         {FieldName::partField, 3, 1}},
        {"VelocityFactorAboveOne",
         [](WorkbenchForm& form) {
             form.part(2) = {PartKind::stub, kLinkShortedStub, 1, 0, 50};
             form.part(2).velocityFactor = 1.5;
         },
         {FieldName::partField, 2, 2}},
        {"ZeroFrequency",
         [](WorkbenchForm& form) { form.frequencyMHz = 0; },
         {FieldName::frequency}},
        {"NegativeLoadResistance",
         [](WorkbenchForm& form) { form.loadR = -5; },
         {FieldName::loadR}},
        {"TooManySteps",
         [](WorkbenchForm& form) {
             // A filled slot to sweep, so that the number of steps is what gets reported and not
             // an empty slot.
             form.part(1) = {PartKind::resistor, kLinkSeries, 1, 1, 50};
             form.sweepSteps = 5000;
         },
         {FieldName::sweepSteps}},
        {"SweepOfAnEmptySlot",
         [](WorkbenchForm& form) {
             form.sweepSlot = 3;
             form.sweepSteps = 4;
         },
         {FieldName::sweepPart}},
        {"SwitchToAnEmptySlot",
         [](WorkbenchForm& form) {
             // The sweep itself is sound here; only the switch leads to a slot without a part.
             form.part(1) = {PartKind::inductor, kLinkSeries, 1, 1, 50};
             form.sweepSteps = 4;
             form.switchOn = true;
             form.switchToSlot = 2;
         },
         {FieldName::switchToPart}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        WorkbenchForm form;
        row.fault(form);
        const FormLessonText lesson = formLessonText(form);
        std::vector<LessonProblem> problems;
        EXPECT_FALSE(read(lesson, problems));
        ASSERT_FALSE(problems.empty());
        // The problem's line number is looked up in the same lesson text that was read. Only the
        // first problem counts, so a fault has to be reported at its own field before anything
        // that follows from it.
        EXPECT_EQ(lesson.fieldOfLine(problems.front().line), row.field) << problems.front().message;
    }
}

}  // namespace
}  // namespace smith
