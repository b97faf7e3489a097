// One example of a lesson file as it is read: everything the reading of one example
// must know of it (which slots it names, where each part's step stands, the kinds of its
// parts) lives as long as its reader, one reader an example, so nothing of one example
// reaches the next. A key of the example is its name in kExampleKeys, a read in read() and
// a line of the writer.
#pragma once

#include <toml++/toml.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/circuit.h"
#include "lesson_reading_internal.h"
#include "lessons/part_rules.h"
#include "tutorial/exercise.h"
#include "tutorial/staging.h"

namespace smith::lesson_reading {

inline constexpr std::string_view kExampleKeys[] = {
    "number", "load",   "frequency_mhz", "frequency_step_mhz", "chart_z0", "readout", "sweep",
    "switch", "target", "show",          "pages_first",        "pages",    "part",    "exercise"};

// A part and the slot it was given.
struct PlacedPart {
    std::int16_t slot = 0;
    PartSlot part;
};

class ExampleReader : private LessonReading {
  public:
    // A reader of the example's table in the file `lesson` reads.
    ExampleReader(const LessonReading& lesson, const toml::table& example)
        : LessonReading(lesson), example_(example) {}

    // The example as far as it reads; its problems go to the file's list.
    Example read();

  private:
    void readNumber(Example& result);

    // --- The example's network and its sweep (example_reader.cpp). -----------

    // A frequency beyond any a chart of lines and lumped parts is drawn for: most likely
    // written in Hz or kHz.
    void warnOfAFrequencyNotInMHz(const toml::node& node, double frequencyMHz);
    void readLoad(const toml::table& example, ExampleSetup& setup);
    void readMeasuredLoad(const toml::table& load, const toml::node& node, ExampleSetup& setup);
    // Every frequency the chart plots must lie within the measured load's.
    void checkMeasuredRange(const toml::table& example, const ExampleSetup& setup);
    void readReadout(const toml::node& node, ExampleSetup& setup);
    // The slot a sweep or a switch names: "frequency" or a part the example has.
    std::optional<std::int16_t> steppedSlot(const toml::node& node, std::string_view path);
    // Whether the sweep and its switch are sound, so that the values they step are known.
    bool readSweep(const toml::table& example, ExampleSetup& setup);
    bool readSweepPlan(const toml::table& sweep, ExampleSetup& setup);
    // `sweepSound`: the sweep's steps and part are known, not defaults taken for faults.
    bool readSwitch(const toml::table& change, ExampleSetup& setup, bool sweepSound);
    void warnOfUnusedFrequencyStep(const toml::table& example, const ExampleSetup& setup);
    // The step of the frequency is what an exercise's tuning of it moves by.
    static bool exerciseTunesFrequency(const toml::table& example);
    // Every value a part takes at a plotted step must be one its kind allows.
    void checkSweepValues(const toml::table& example, const ExampleSetup& setup);
    void readTarget(const toml::table& example, ExampleSetup& setup);
    // The drawings of how the match is built, each named once.
    void readShow(const toml::node& node, ChartDrawings& drawings);
    std::span<const ExamplePage> readPages(const toml::table& example);

    // --- Its parts (example_parts.cpp). --------------------------------------

    void readParts(const toml::table& example, ExampleSetup& setup);
    // TOML gives every key below a [[section.example.part]] header to that part: an
    // example's key written there was meant for the example.
    void reportExampleKeysOfPart(const toml::table& part, const toml::table& example);
    std::optional<PlacedPart> readPart(const toml::table& part, const toml::table& example);
    // One number of the part: read as its kind's field says, or its value when left out.
    bool readField(const toml::table& part, PartKind kind, const PartField& field,
                   PartSlot& result);
    // Where the sweep steps a value out of its kind's range is the part's "step".
    bool readStep(const toml::table& part, PartKind kind, PlacedPart& result);
    // A number of another kind's (a capacitor's "z0") is a problem where it stands.
    bool reportFieldsOfOtherKinds(const toml::table& part, const PartKindInfo& kind);
    // A number within the rule's bound; `whyAtMostOne` says why a bound of 1 is one.
    std::optional<double> boundedNumber(const toml::node& node, std::string_view path,
                                        const ValueRule& rule, std::string_view whyAtMostOne = {});
    bool readLink(const toml::table& part, const PartKindInfo& kind, PartSlot& result);

    // --- Its exercise (example_exercise.cpp). --------------------------------

    // `errorsBefore`: the problems found before the example; its solution is worked out
    // only when the example has none, so that no fault of its own is blamed on it.
    const Exercise* readExercise(const toml::table& example, const ExampleSetup& setup,
                                 std::size_t errorsBefore);
    bool readTune(const toml::node& node, Exercise& exercise);
    bool readGoal(const toml::node& node, const ExampleSetup& setup, ExerciseGoal& goal);
    // A limit as the goal's kind takes it: above its lowest, at most its highest, with a
    // target where it needs one.
    bool readGoalLimit(const toml::node& node, const ExampleSetup& setup, ExerciseGoal& goal);
    // The screen shows a return loss below 0 dB; the goal takes its size.
    static std::string signSlipMessage(const GoalKindInfo& kind, const std::string& path,
                                       double limit);
    bool readSolution(const toml::node& node, Exercise& exercise);
    // A value the tuned slot's kind allows; the example is read, so the slot holds its part.
    std::optional<double> solutionValue(const toml::node& node, std::string_view path,
                                        std::int16_t slot);

    const toml::table& example_;
    const toml::node* measuredLoadNode_ = nullptr;   // its "load.touchstone"
    std::bitset<kFrequencySlot + 1> declaredSlots_;  // the slots its parts name
    bool slotMisnamed_ = false;  // a part of it names no slot: which one it meant is unknown
    std::optional<toml::source_position> slotTwiceAt_;  // the first slot given twice in it
    // The "step" of each part, "frequency_step_mhz" for the frequency: where a value the
    // sweep steps out of range is reported.
    std::array<const toml::node*, kFrequencySlot + 1> stepNodes_{};
    std::array<PartKind, kFrequencySlot + 1> partKinds_{};  // of its parts, by slot
};

}  // namespace smith::lesson_reading
