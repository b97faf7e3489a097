// The exercise of one example: the slots to tune, the goal, the solution and the hint;
// the solution worked out against the goal once the example has no problem of its own.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "example_reader_internal.h"
#include "lessons/exercise_check.h"
#include "lessons/number_text.h"

namespace smith::lesson_reading {

namespace {

// readExercise requires "tune" and "goal"; "solution" and "hint" may be left out.
constexpr std::string_view kExerciseKeys[] = {"tune", "goal", "solution", "hint"};

// The goals' keys, in the table's order.
constexpr std::array<std::string_view, kGoalKinds.size()> kGoalKeys = [] {
    // Filled from kGoalKinds at compile time, so a goal kind added there is accepted by checkKeys
    // and listed in readGoal's message without a second list to keep in step.
    std::array<std::string_view, kGoalKinds.size()> keys{};
    for (std::size_t at = 0; at < kGoalKinds.size(); ++at) {
        keys[at] = kGoalKinds[at].key;
    }
    return keys;
}();

}  // namespace

// Null stands both for an example without an exercise and for one whose parts did not read
// soundly; only the latter has had its faults reported. "tune" is read first because readSolution
// checks its names against the slots marked there. Reading goes on after a fault, so one pass can
// report faults in the tune, the goal and the hint together.
const Exercise* ExampleReader::readExercise(const toml::table& example, const ExampleSetup& setup,
                                            std::size_t errorsBefore) {
    const toml::table* table = optionalTable(example, "exercise", kExerciseKeys);
    if (table == nullptr) {
        return nullptr;
    }
    Exercise exercise;
    bool tuneRead = false;
    if (const toml::node* node = required(*table, "tune", "\"exercise\"", *table)) {
        tuneRead = readTune(*node, exercise);
    }
    bool sound = tuneRead;
    if (const toml::node* node = required(*table, "goal", "\"exercise\"", *table)) {
        // The call stands left of && so that the goal is read, and its faults reported, even when
        // "tune" has already failed.
        sound = readGoal(*node, setup, exercise.goal) && sound;
    } else {
        sound = false;
    }
    // A solution names the parts tuned: without a readable "tune" it has nothing to
    // be checked against, and the one fault is said once.
    const toml::node* solution = table->get("solution");
    if (solution != nullptr && tuneRead) {
        sound = readSolution(*solution, exercise) && sound;
    }
    if (const toml::node* node = table->get("hint")) {
        const std::optional<ExamplePage> hint = page(*node, "exercise.hint");
        sound = sound && hint.has_value();
        exercise.hint = hint.value_or(ExamplePage{});
    }
    if (!sound) {
        return nullptr;
    }
    // Working the solution out needs a setup without faults, so an error counted since
    // errorsBefore holds this check back. A solution that misses the goal is an error, while one
    // that is merely off the tuning grid is a warning; neither drops the exercise, which is still
    // kept below.
    if (solution != nullptr && errorsFound() == errorsBefore) {
        if (std::optional<std::string> fault = solutionFault(setup, exercise)) {
            report(*solution, std::move(*fault));
        } else if (std::optional<std::string> offGrid = solutionOffTheTuningGrid(setup, exercise)) {
            warn(*solution, std::move(*offGrid));
        }
    }
    return book().keepExercise(exercise);
}

// Marks each named slot in exercise.tunable, which readSolution later consults. A bad entry does
// not end the loop, so several can be reported at once; for a part listed twice, the second entry
// finds its slot already marked and is the one reported.
bool ExampleReader::readTune(const toml::node& node, Exercise& exercise) {
    if (!expectType(node, toml::node_type::array, "exercise.tune", "an array of part names")) {
        return false;
    }
    const toml::array& names = *node.as_array();
    if (names.empty()) {
        report(node, "\"exercise.tune\" needs at least one part to tune");
        return false;
    }
    bool sound = true;
    for (const toml::node& entry : names) {
        const std::optional<std::int16_t> slot = steppedSlot(entry, "exercise.tune");
        if (!slot) {
            sound = false;
        } else if (exercise.tunable[static_cast<std::size_t>(*slot)]) {
            report(entry,
                   "\"exercise.tune\" names " + inQuotes(*entry.value<std::string>()) + " twice");
            sound = false;
        } else {
            exercise.tunable[static_cast<std::size_t>(*slot)] = true;
        }
    }
    return sound;
}

bool ExampleReader::readGoal(const toml::node& node, const ExampleSetup& setup,
                             ExerciseGoal& goal) {
    const toml::table* table = this->table(node, "exercise.goal");
    if (table == nullptr) {
        return false;
    }
    checkKeys(*table, kGoalKeys, "exercise.goal.");
    const toml::node* limit = nullptr;
    for (const GoalKindInfo& kind : kGoalKinds) {
        const toml::node* given = table->get(kind.key);
        if (given == nullptr) {
            continue;
        }
        // The loop follows the order of kGoalKinds, not that of the document, so the key called
        // the second is the later one in that table, even if it was written first.
        if (limit != nullptr) {
            report(*given,
                   "\"exercise.goal\" holds one goal; " + inQuotes(kind.key) + " is a second");
            return false;
        }
        limit = given;
        goal.kind = kind.kind;
    }
    if (limit == nullptr) {
        // Only an empty table gets this message. One holding nothing but other keys has already
        // been through checkKeys with the list of allowed ones.
        if (table->empty()) {
            std::vector<std::string> keys;
            for (std::string_view key : kGoalKeys) {
                keys.push_back(inQuotes(key));
            }
            report(node, "\"exercise.goal\" needs one of " + joined(keys, " or "));
        }
        return false;
    }
    return readGoalLimit(*limit, setup, goal);
}

// Relies on readGoal having set goal.kind, which selects the row of rules used here. The lower
// bound is exclusive and the upper one inclusive: with bounds of 0 and 5, a limit of 0 is refused
// and 5 is accepted. The tests form one chain, so a limit gets at most one of these messages.
bool ExampleReader::readGoalLimit(const toml::node& node, const ExampleSetup& setup,
                                  ExerciseGoal& goal) {
    const GoalKindInfo& kind = goalKindInfo(goal.kind);
    const std::string path = "exercise.goal." + std::string(kind.key);
    // A likely slip of sign is read as any number, to be told what was meant.
    std::optional<double> limit =
        kind.signNote.empty() ? numberFrom(node, path, kind.lowestLimit, true) : number(node, path);
    if (limit && *limit <= kind.lowestLimit) {
        report(node, signSlipMessage(kind, path, *limit));
        limit.reset();
    } else if (limit && kind.highestLimit && *limit > *kind.highestLimit) {
        report(node, inQuotes(path) + " must be at most " + shortestText(*kind.highestLimit) +
                         ", " + std::string(kind.highestReason) + ", not " + shortestText(*limit));
        limit.reset();
    } else if (limit && kind.needsTarget && !setup.target) {
        report(node, "a goal of " + inQuotes(kind.key) + " needs the example's \"target\"");
        limit.reset();
    }
    // The 0 is only a filler for a refused limit; the false returned with it keeps readExercise
    // from storing the goal.
    goal.limit = limit.value_or(0);
    return limit.has_value();
}

// Adds the converted value only for a negative limit, since flipping the sign of 0 changes
// nothing. With a lowest limit of 0 and a given -10, the text says the path must be above 0, not
// -10, then the kind's note, then that -10 in its unit there is 10 here.
std::string ExampleReader::signSlipMessage(const GoalKindInfo& kind, const std::string& path,
                                           double limit) {
    std::string message = inQuotes(path) + " must be above " + shortestText(kind.lowestLimit) +
                          ", not " + shortestText(limit) + ": " + std::string(kind.signNote);
    if (limit < 0) {
        message += " (" + shortestText(limit) + " " + std::string(kind.unit) + " there is " +
                   shortestText(-limit) + " here)";
    }
    return message;
}

// Needs exercise.tunable filled by readTune. Each value goes to the index of its slot, and a tuned
// slot the table leaves out is not reported here. Faulty entries are reported one by one and the
// rest are still read.
bool ExampleReader::readSolution(const toml::node& node, Exercise& exercise) {
    const toml::table* table = this->table(node, "exercise.solution");
    if (table == nullptr) {
        return false;
    }
    bool sound = true;
    for (auto&& [key, value] : *table) {
        const std::string path = "exercise.solution." + std::string(key.str());
        const std::optional<std::int16_t> slot = slotOfName(key.str(), true);
        // The empty slot is tested first, because the index into tunable dereferences it.
        if (!slot || !exercise.tunable[static_cast<std::size_t>(*slot)]) {
            report(key.source().begin, "\"exercise.solution\" gives " + inQuotes(key.str()) +
                                           ", which \"exercise.tune\" does not name");
            sound = false;
            continue;
        }
        const std::optional<double> number = solutionValue(value, path, *slot);
        sound = sound && number.has_value();
        exercise.solution[static_cast<std::size_t>(*slot)] = number;
    }
    return sound;
}

// The frequency is tuned like a part but has its own slot and rule, so it is handled before
// partKinds_ is indexed; other slots take the bounds of their part's kind.
std::optional<double> ExampleReader::solutionValue(const toml::node& node, std::string_view path,
                                                   std::int16_t slot) {
    if (slot == kFrequencySlot) {
        return numberFrom(node, path, 0, true, frequencyRule().advice);
    }
    return boundedNumber(node, path, partValueRule(partKinds_[static_cast<std::size_t>(slot)]));
}

}  // namespace smith::lesson_reading
