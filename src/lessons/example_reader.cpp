// One example of a lesson file: its number, load, frequency, readout, sweep and switch,
// target, the drawings it shows and its pages; its parts and its exercise are read in
// example_parts.cpp and example_exercise.cpp.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "example_reader_internal.h"
#include "lessons/lesson_format.h"
#include "lessons/measured_range.h"
#include "lessons/number_text.h"
#include "lessons/sweep_values.h"

namespace smith::lesson_reading {

namespace {

using namespace lesson_format;

constexpr std::string_view kLoadKeys[] = {"r", "x", "touchstone"};
constexpr std::string_view kSweepKeys[] = {"part", "steps"};
constexpr std::string_view kSwitchKeys[] = {"at_step", "to_part"};
constexpr std::string_view kTargetKeys[] = {"magnitude", "angle_deg"};

constexpr double kMostTargetMagnitude = 1;  // the rim of the chart: no impedance there

}  // namespace

// The order matters. Parts come before the sweep that names them, the sweep before the checks that
// step through its values, and the exercise last, because it is judged against the finished setup.
// Problems do not stop the reading; they leave the fields concerned at defaults or empty.
Example ExampleReader::read() {
    // Taken before checkKeys, so that an unknown key also counts as a problem of this example when
    // readExercise compares the counts.
    const std::size_t errorsBefore = errorsFound();
    checkKeys(example_, kExampleKeys, "");
    Example result;
    ExampleSetup& setup = result.setup;
    readNumber(result);
    readLoad(example_, setup);
    if (const toml::node* node = example_.get("frequency_mhz")) {
        setup.frequencyMHz = numberFrom(*node, "frequency_mhz", 0, true, frequencyRule().advice);
        if (setup.frequencyMHz) {
            warnOfAFrequencyNotInMHz(*node, *setup.frequencyMHz);
        }
    }
    if (const toml::node* node = example_.get("frequency_step_mhz")) {
        setup.frequencyStepMHz = number(*node, "frequency_step_mhz", frequencyRule().advice);
        // Kept even if the number is faulty: this is where checkMeasuredRange and checkSweepValues
        // report a frequency reached by stepping.
        stepNodes_[kFrequencySlot] = node;
    }
    if (const toml::node* node = example_.get("chart_z0")) {
        setup.chartZ0 = numberFrom(*node, "chart_z0", 0, true, kImpedanceAdvice);
    }
    if (const toml::node* node = example_.get("readout")) {
        readReadout(*node, setup);
    }
    if (const toml::node* node = example_.get("pages_first")) {
        // A value that is not a flag counts as false and gives setupFirst. Without the key the
        // order stays as Example sets it.
        result.order = flag(*node, "pages_first").value_or(false) ? StagingOrder::pagesFirst
                                                                  : StagingOrder::setupFirst;
    }
    readParts(example_, setup);
    // Skipped when the sweep or switch is faulty. The setup then holds defaults such as 1 step or
    // the first part, and the checks would blame values nobody wrote.
    if (readSweep(example_, setup)) {
        checkSweepValues(example_, setup);
        checkMeasuredRange(example_, setup);
    }
    readTarget(example_, setup);
    if (const toml::node* node = example_.get("show")) {
        readShow(*node, setup.drawings);
    }
    result.pages = readPages(example_);
    result.exercise = readExercise(example_, setup, errorsBefore);
    return result;
}

// Each number once in the file.
void ExampleReader::readNumber(Example& result) {
    const toml::node* node = required(example_, "number", "an example", example_);
    if (node == nullptr) {
        return;
    }
    if (std::optional<std::int64_t> number =
            integer(*node, "number", kFirstExampleNumber, kLastExampleNumber)) {
        // The narrowing relies on the two limits given to integer() fitting in 16 bits.
        result.number = static_cast<std::int16_t>(*number);
        // try_emplace leaves an existing entry alone, so a third use of a number still points to
        // the line of the first. The map belongs to the file, not to this reader, which is how
        // numbers are compared across examples.
        const auto [first, fresh] =
            file().numbersSeen.try_emplace(result.number, node->source().begin);
        if (!fresh) {
            report(*node, "example " + std::to_string(*number) +
                              " is numbered twice (first at line " +
                              std::to_string(first->second.line) + ")");
        }
    }
}

void ExampleReader::warnOfAFrequencyNotInMHz(const toml::node& node, double frequencyMHz) {
    constexpr double kHighestLikelyMHz = 100000;  // 100 GHz
    struct Unit {
        double megahertz;
        std::string_view name;
    };
    // Largest unit first, because the search takes the first one the frequency reaches. For 2.4
    // GHz written in Hz, 2400000000 passes over EHz, stops at PHz and is shown as 2.4 PHz.
    constexpr std::array<Unit, 4> kUnits{{{1e12, "EHz"}, {1e9, "PHz"}, {1e6, "THz"}, {1e3, "GHz"}}};
    // Exactly 100000 MHz still passes without a warning.
    if (frequencyMHz <= kHighestLikelyMHz) {
        return;
    }
    const Unit& unit = *std::find_if(kUnits.begin(), kUnits.end(), [&](const Unit& each) {
        // The last unit accepts whatever is left, so the search cannot come to end() and its
        // result can be dereferenced at once.
        return frequencyMHz >= each.megahertz || each.name == kUnits.back().name;
    });
    warn(node, "frequency_mhz is in MHz: " + shortestText(frequencyMHz) + " MHz is " +
                   messageText(frequencyMHz / unit.megahertz) + " " + std::string(unit.name));
}

void ExampleReader::readLoad(const toml::table& example, ExampleSetup& setup) {
    // Set first, so the load is defined on every way out: no "load" table, a measured load, or
    // only one of "r" and "x" given.
    setup.loadR = kDefaultLoadR;
    setup.loadX = kDefaultLoadX;
    const toml::table* load = optionalTable(example, "load", kLoadKeys);
    if (load == nullptr) {
        return;
    }
    if (const toml::node* node = load->get("touchstone")) {
        readMeasuredLoad(*load, *node, setup);
        return;
    }
    if (const toml::node* node = load->get("r")) {
        // The resistance may be 0 but not negative, while the reactance below takes either sign. A
        // number that fails falls back to the default.
        setup.loadR = numberFrom(*node, "load.r", 0, false, kLoadAdvice).value_or(kDefaultLoadR);
    }
    if (const toml::node* node = load->get("x")) {
        setup.loadX = number(*node, "load.x", kLoadAdvice).value_or(kDefaultLoadX);
    }
}

void ExampleReader::readMeasuredLoad(const toml::table& load, const toml::node& node,
                                     ExampleSetup& setup) {
    // Checks both keys, so a file that gives "r" and "x" beside the measurement hears of both at
    // once. Neither is read, and the measured load is still taken.
    for (std::string_view key : {"r", "x"}) {
        if (const toml::node* beside = load.get(key)) {
            report(*beside, inQuotes("load." + std::string(key)) +
                                " has no place beside \"load.touchstone\": a measured "
                                "load's impedance is the file's");
        }
    }
    // Kept before the measurement is read. This is the only place that sets setup.measuredLoad, so
    // a setup with a measured load has its node here, which checkMeasuredRange relies on as its
    // last resort.
    measuredLoadNode_ = &node;
    setup.measuredLoad = measuredLoad(node);
}

void ExampleReader::checkMeasuredRange(const toml::table& example, const ExampleSetup& setup) {
    const std::optional<FrequencyOutsideMeasurement> outside =
        firstFrequencyOutsideMeasurement(setup);
    if (!outside) {
        return;
    }
    // At step 1 the frequency is the one written in "frequency_mhz", so that key is at fault; at a
    // later step it is the frequency's step. If the key is not there, the report moves on to
    // "frequency_mhz" and then to "load.touchstone".
    const toml::node* at = outside->step > 1 ? stepNodes_[kFrequencySlot] : nullptr;
    if (at == nullptr) {
        at = example.get("frequency_mhz");
    }
    report(at != nullptr ? *at : *measuredLoadNode_,
           frequencyOutsideMeasurementMessage(setup, *outside));
}

void ExampleReader::readReadout(const toml::node& node, ExampleSetup& setup) {
    std::optional<std::string> name = word(node, "readout");
    if (!name) {
        return;
    }
    if (*name == kReadoutAdmittance) {
        setup.showAdmittance = true;
    } else if (*name == kReadoutReflection) {
        setup.showReflection = true;
    } else if (*name != kReadoutImpedance) {
        // "impedance" sets neither flag: it is what the readout shows when both are off. Only a
        // name that is none of the three comes here.
        report(node,
               "\"readout\" must be \"impedance\", \"admittance\" or \"reflection\", "
               "not " +
                   inQuotes(*name));
    }
}

// Needs the slots declared by readParts. It gives nothing back for a name that is no slot or a
// part the example lacks, which the callers count as a fault of the sweep or switch.
std::optional<std::int16_t> ExampleReader::steppedSlot(const toml::node& node,
                                                       std::string_view path) {
    std::optional<std::string> name = word(node, path);
    if (!name) {
        return std::nullopt;
    }
    std::optional<std::int16_t> slot = slotOfName(*name, true);
    if (!slot) {
        report(node, inQuotes(path) + " must be one of \"a\" to \"e\" or \"frequency\", not " +
                         inQuotes(*name));
    } else if (*slot != kFrequencySlot && !slotMisnamed_ &&
               !declaredSlots_.test(static_cast<std::size_t>(*slot))) {
        std::string message = inQuotes(path) + " names part " + inQuotes(*name) +
                              ", which this example does not have";
        // A slot given twice may be the one meant here: that is the problem to mend.
        if (slotTwiceAt_) {
            reportAfter(*slotTwiceAt_, node, std::move(message));
        } else {
            report(node, std::move(message));
        }
        slot.reset();
    }
    return slot;
}

bool ExampleReader::readSweep(const toml::table& example, ExampleSetup& setup) {
    bool sound = true;
    if (example.get("sweep") == nullptr) {
        if (!misspelt(example, "sweep")) {
            report(example, "an example needs \"sweep\"");
        }
        sound = false;
    }
    if (const toml::table* sweep = optionalTable(example, "sweep", kSweepKeys)) {
        // Replaces the result so far instead of adding to it: with the table present, only its own
        // content counts.
        sound = readSweepPlan(*sweep, setup);
    }
    const toml::table* change = optionalTable(example, "switch", kSwitchKeys);
    if (change != nullptr) {
        // Comes after the sweep's plan, because the switch is checked against the number of steps
        // and the part swept first.
        sound = readSwitch(*change, setup, sound);
    }
    // Left until the switch is read: a sweep that begins with a part may go on with the frequency,
    // and then the frequency's step is used.
    warnOfUnusedFrequencyStep(example, setup);
    return sound;
}

bool ExampleReader::readSweepPlan(const toml::table& sweep, ExampleSetup& setup) {
    bool sound = true;
    if (const toml::node* node = required(sweep, "steps", "\"sweep\"", sweep)) {
        const std::optional<std::int64_t> steps = integer(*node, "sweep.steps", 1, kMostSweepSteps);
        sound = steps.has_value();
        // Steps that did not read count as 1. This also keeps a missing "part" from being reported
        // on top, since only a sweep of more than 1 step needs it.
        setup.sweepSteps = static_cast<std::int16_t>(steps.value_or(1));
    }
    // A sweep of one step shows the network as set up and steps nothing: it needs
    // no part, and the chart's star stands at part a.
    setup.sweepSlot = kFirstPartSlot;
    if (const toml::node* part = sweep.get("part")) {
        const std::optional<std::int16_t> slot = steppedSlot(*part, "sweep.part");
        sound = sound && slot.has_value();
        setup.sweepSlot = slot.value_or(kFirstPartSlot);
    } else if (setup.sweepSteps > 1) {
        report(sweep, "\"sweep\" needs \"part\": a part \"a\" to \"e\" or \"frequency\"");
        sound = false;
    }
    return sound;
}

bool ExampleReader::readSwitch(const toml::table& change, ExampleSetup& setup, bool sweepSound) {
    // One step plots the network as set up: nothing is stepped, nothing switched.
    if (setup.sweepSteps == 1) {
        // The count may be 1 only because the steps could not be read, and the warning would then
        // be untrue. It is given only when the sweep was read without a fault.
        if (sweepSound) {
            warn(change,
                 "a sweep of 1 step plots the network as set up: the switch has no "
                 "effect");
        }
        return sweepSound;
    }
    SweepSwitch result;
    bool sound = true;
    if (const toml::node* node = required(change, "at_step", "\"switch\"", change)) {
        // The switch comes at the last step at the latest, counted from 0 to steps - 1: in a sweep
        // of 10 steps "at_step" may be at most 9.
        const std::int64_t last = setup.sweepSteps - 1;
        std::optional<std::int64_t> atStep;
        // With so short a sweep no "at_step" would fit, so the report names the length of the
        // sweep instead of asking for a number in an empty range.
        if (last < kFirstSwitchStep) {
            report(change, "a switch needs a sweep of at least " +
                               std::to_string(kFirstSwitchStep + 1) + " steps");
        } else {
            atStep = integer(*node, "switch.at_step", kFirstSwitchStep, last);
        }
        sound = atStep.has_value();
        result.atStep = static_cast<std::int16_t>(atStep.value_or(0));
    } else {
        sound = false;
    }
    if (const toml::node* node = required(change, "to_part", "\"switch\"", change)) {
        std::optional<std::int16_t> slot = steppedSlot(*node, "switch.to_part");
        if (slot && *slot == setup.sweepSlot) {
            report(*node,
                   "\"switch.to_part\" names the part the sweep steps already; a "
                   "switch goes on with another part");
            slot.reset();
        }
        sound = sound && slot.has_value();
        result.toSlot = slot.value_or(0);
    } else {
        sound = false;
    }
    // The switch enters the setup only when both its step and its part are known. The result also
    // takes in the sweep's own soundness, so a good switch does not hide a faulty sweep.
    if (sound) {
        setup.sweepSwitch = result;
    }
    return sound && sweepSound;
}

void ExampleReader::warnOfUnusedFrequencyStep(const toml::table& example,
                                              const ExampleSetup& setup) {
    const toml::node* node = example.get("frequency_step_mhz");
    // The frequency is stepped either by the sweep itself, which takes more than 1 step, or after
    // a switch to it. readSwitch sets no switch for a sweep of 1 step, so the second case needs no
    // count.
    const bool frequencySwept = (setup.sweepSlot == kFrequencySlot && setup.sweepSteps > 1) ||
                                (setup.sweepSwitch && setup.sweepSwitch->toSlot == kFrequencySlot);
    if (node != nullptr && !frequencySwept && !exerciseTunesFrequency(example)) {
        warn(*node,
             "\"frequency_step_mhz\" has no effect: the sweep does not step the "
             "frequency");
    }
}

bool ExampleReader::exerciseTunesFrequency(const toml::table& example) {
    // Looks into the table itself, because the exercise is read only after the sweep. The result
    // is null when there is no exercise, no "tune" or one that is not an array, and all of these
    // count as not tuning.
    const toml::array* tuned = example.at_path("exercise.tune").as_array();
    return tuned != nullptr &&
           std::any_of(tuned->begin(), tuned->end(), [](const toml::node& name) {
               // value() gives an empty optional for an entry that is not a string. That never
               // equals the name, so such an entry is simply no match here.
               return name.value<std::string>() == std::string(kFrequencySweep);
           });
}

void ExampleReader::checkSweepValues(const toml::table& example, const ExampleSetup& setup) {
    for (const SweepValueFault& fault : sweepValueFaults(setup)) {
        // The frequency has its own place in the array, so its faults are looked up like a part's.
        // Where no "step" was written, the report goes to the example as a whole.
        const toml::node* step = stepNodes_[static_cast<std::size_t>(fault.slot)];
        report(step != nullptr ? *step : static_cast<const toml::node&>(example),
               sweepValueMessage(setup, fault));
    }
}

void ExampleReader::readTarget(const toml::table& example, ExampleSetup& setup) {
    const toml::table* target = optionalTable(example, "target", kTargetKeys);
    if (target == nullptr) {
        return;
    }
    // Both keys are asked for before either is tested, so a target without both gets both reports.
    const toml::node* magnitudeNode = required(*target, "magnitude", "\"target\"", *target);
    const toml::node* angleNode = required(*target, "angle_deg", "\"target\"", *target);
    if (magnitudeNode == nullptr || angleNode == nullptr) {
        return;
    }
    const std::optional<double> magnitude =
        numberFrom(*magnitudeNode, "target.magnitude", 0, false);
    const std::optional<double> angle = number(*angleNode, "target.angle_deg", kAngleAdvice);
    // The lower end, 0, is the centre of the chart and allowed; the upper end is not: 0.99 passes
    // and 1 is reported. The mark is set only when magnitude and angle are both known.
    if (magnitude && *magnitude >= kMostTargetMagnitude) {
        report(*magnitudeNode, "\"target.magnitude\" must be below 1, inside the chart");
    } else if (magnitude && angle) {
        setup.target = TargetMark{.magnitude = *magnitude, .angleDeg = *angle};
    }
}

void ExampleReader::readShow(const toml::node& node, ChartDrawings& drawings) {
    if (!expectType(node, toml::node_type::array, "show", "an array of drawings")) {
        return;
    }
    for (const toml::node& entry : *node.as_array()) {
        const std::optional<std::string> name = word(entry, "show");
        if (!name) {
            continue;
        }
        const auto named = std::find_if(kDrawingNames.begin(), kDrawingNames.end(),
                                        [&](const DrawingName& d) { return d.name == *name; });
        if (named == kDrawingNames.end()) {
            std::vector<std::string> names;
            for (const DrawingName& drawing : kDrawingNames) {
                names.push_back(inQuotes(drawing.name));
            }
            report(entry, "\"show\" takes " + joined(names, " and ") + ", not " + inQuotes(*name));
        } else if (drawings.*(named->shown)) {
            // The flag of each drawing also serves as the record of what was named before. It must
            // therefore be off when the reading starts, or the first mention would count as the
            // second.
            report(entry, "\"show\" names " + inQuotes(*name) + " twice");
        } else {
            drawings.*(named->shown) = true;
        }
    }
}

std::span<const ExamplePage> ExampleReader::readPages(const toml::table& example) {
    const toml::node* node = required(example, "pages", "an example", example);
    if (node == nullptr ||
        !expectType(*node, toml::node_type::array, "pages", "an array of pages")) {
        return {};
    }
    const toml::array& list = *node->as_array();
    if (list.empty()) {
        // Reading goes on after this report: the loop finds nothing, and the example gets an empty
        // list.
        report(*node, "\"pages\" needs at least one page");
    }
    std::vector<ExamplePage> pages;
    for (const toml::node& entry : list) {
        // A page that does not read is left out and the rest are still read, so the list may be
        // shorter than the file's.
        if (std::optional<ExamplePage> one = page(entry, "pages")) {
            pages.push_back(*one);
        }
    }
    // The example holds only a span, which owns nothing, and the local vector ends with this call.
    // The pages are therefore moved to the book, and the span it returns is what the example
    // keeps.
    return book().keepPages(std::move(pages));
}

}  // namespace smith::lesson_reading
