/*
 * Turns the data of a worked example into what the student sees: text pages, the schematic page
 * and the chart. stageExample runs these in order, with applyExampleSetup before or after the
 * pages. That function resets the shared circuit records and then writes the example's values over
 * them through the small setters. exampleStart builds the same starting point as plain values
 * without touching the records, so a change to one of the two routes must be matched in the other.
 */
#include "tutorial/staging.h"

#include <cmath>
#include <numbers>
#include <string>

#include "calc/reflection.h"
#include "chart/sweep_plot.h"
#include "platform/console.h"
#include "platform/host.h"
#include "prompts/prompts.h"
#include "schematic/schematic_page.h"
#include "tutorial/exercise.h"

namespace smith {

namespace {
constexpr double kDegreesPerHalfTurn = 180;

// While an example is staged, a picture the host saves of the screen is named after it.
class ExampleOnScreen {
  public:
    // The pointer is null for a host without screen words, and then no name is set. It is fetched
    // once, so the destructor clears the name on the object that received it.
    explicit ExampleOnScreen(std::int16_t number) : words_(host().screenWords()) {
        if (words_ != nullptr) {
            words_->nameScreen("example-" + std::to_string(number));
        }
    }
    ~ExampleOnScreen() {
        if (words_ != nullptr) {
            words_->nameScreen({});
        }
    }
    // A copy would clear the name when it was destroyed, while the example was still on the
    // screen.
    ExampleOnScreen(const ExampleOnScreen&) = delete;
    ExampleOnScreen& operator=(const ExampleOnScreen&) = delete;

  private:
    ScreenWords* words_;
};

// The first example of a section starts on a cleared screen.
void writePagesWithPager(const Example& example, bool firstOfSection) {
    if (firstOfSection) {
        clearScreen();
    }
    for (ExamplePage page : example.pages) {
        writePage(page);
        waitPageKey();
    }
}

}  // namespace

void setLoad(double r, double x) {
    circuit.loadR = r;
    circuit.loadX = x;
}

void setChartZ0(double z0) {
    circuit.chartZ0 = z0;
}

void setFrequency(double frequency) {
    frequencyMHz() = frequency;
}

void setFrequencyStep(double stepMHz) {
    slotAt(kFrequencySlot).step = stepMHz;
}

void setPart(std::int16_t slot, const PartSlot& part) {
    // Replaces the whole slot, its step included, and not just the value.
    slotAt(slot) = withItsKindsNumbers(part);
}

// The panel's shown slot starts on the swept one, and the step count restarts at 1. The switch
// fields are left alone, so a switch is set separately with setSwitch.
void setSweep(std::int16_t slot, std::int16_t steps) {
    sweepPlan.sweepSlot = slot;
    sweepPlan.shownSlot = slot;
    sweepPlan.sweepStep = 1;
    sweepPlan.sweepSteps = steps;
}

void setSwitch(std::int16_t atStep, std::int16_t toSlot) {
    sweepPlan.switchAtStep = atStep;
    sweepPlan.switchToSlot = toSlot;
    sweepPlan.shownSlotAfterSwitch = toSlot;
}

// The round trip through the impedance leaves the cross where the chart would plot that
// impedance, rounding included.
void setTargetFromPolar(double magnitude, double angleDeg) {
    // The chart's reference impedance must be set before this runs, because the round trip scales
    // by it. The circuit's Gamma and input impedance serve as working space and are overwritten.
    circuit.gammaMag = magnitude;
    circuit.gammaAngleDeg = angleDeg;
    displayOptions.showTargetMark = 1;
    circuit.gammaAngleRad = circuit.gammaAngleDeg * std::numbers::pi / kDegreesPerHalfTurn;
    gammaFromPolar();
    normalisedImpedanceFromGamma();
    // The impedance is normalised up to here; a value of 2 on a 50 ohm chart becomes 100 ohms, the
    // form gammaFromImpedance is given.
    circuit.inputR = circuit.inputR * circuit.chartZ0;
    circuit.inputX = circuit.inputX * circuit.chartZ0;
    gammaFromImpedance();
    displayOptions.markGammaRe = circuit.gammaRe;
    displayOptions.markGammaIm = circuit.gammaIm;
}

Reflection targetGamma(const TargetMark& target, double chartZ0) {
    const double angleRad = target.angleDeg * std::numbers::pi / kDegreesPerHalfTurn;
    const Reflection placed{target.magnitude * std::cos(angleRad),
                            target.magnitude * std::sin(angleRad)};
    // Makes the same trip there and back as setTargetFromPolar, so that both put the cross in the
    // same place. A magnitude of 0.5 at 90 degrees starts as about 0 + j0.5 and returns there,
    // apart from rounding.
    return reflectionOf(impedanceOf(placed, chartZ0), chartZ0);
}

ExampleStart exampleStart(const ExampleSetup& setup) {
    ExampleStart start;
    Network& network = start.network;
    network.load = {setup.loadR, setup.loadX};
    if (setup.measuredLoad != nullptr) {
        // Points into the setup's measured load without copying it, so the load's owner must keep
        // it as long as the start is used.
        network.measuredLoad = &setup.measuredLoad->data;
    }
    // Settings the example leaves out take the reset constants here, since no resetCircuit has
    // filled them in.
    network.chartZ0 = setup.chartZ0.value_or(kResetChartZ0Ohms);
    PartSlot& frequency = network.slots[kFrequencySlot];
    frequency.value = setup.frequencyMHz.value_or(kResetFrequencyMHz);
    frequency.step = setup.frequencyStepMHz.value_or(kResetFrequencyStepMHz);
    for (std::int16_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        if (setup.parts.has(slot)) {
            network.slots[static_cast<std::size_t>(slot)] = withItsKindsNumbers(setup.parts[slot]);
        }
    }
    SweepPlan& plan = start.sweepPlan;
    plan.sweepSlot = setup.sweepSlot;
    plan.shownSlot = setup.sweepSlot;
    plan.sweepStep = 1;
    plan.sweepSteps = setup.sweepSteps;
    // Without a switch the step is kNoSwitchStep, and the slot to switch to is merely a valid one.
    plan.switchAtStep = setup.sweepSwitch ? setup.sweepSwitch->atStep : kNoSwitchStep;
    plan.switchToSlot = setup.sweepSwitch ? setup.sweepSwitch->toSlot : kFirstPartSlot;
    plan.shownSlotAfterSwitch = plan.switchToSlot;
    // As the records take it for the schematic page.
    network.load = measuredLoadImpedance(network).value_or(network.load);
    if (setup.target) {
        start.target = targetGamma(*setup.target, network.chartZ0);
    }
    return start;
}

MeasuredLoadHold setMeasuredLoad(const MeasuredLoad* load) {
    // The hold comes first: it puts the load in use, and takeMeasuredLoad then takes the impedance
    // from it.
    MeasuredLoadHold held(load);
    takeMeasuredLoad();
    return held;
}

void writePage(ExamplePage page) {
    for (std::string_view line : page) {
        writeLine(line);
    }
}

MeasuredLoadHold applyExampleSetup(const ExampleSetup& setup) {
    // Must come first. The steps below write just what the example gives, so anything left from
    // the previous example would otherwise remain.
    resetCircuit();
    setLoad(setup.loadR, setup.loadX);
    if (setup.chartZ0) {
        setChartZ0(*setup.chartZ0);
    }
    if (setup.frequencyMHz) {
        setFrequency(*setup.frequencyMHz);
    }
    if (setup.frequencyStepMHz) {
        setFrequencyStep(*setup.frequencyStepMHz);
    }
    for (std::int16_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        if (setup.parts.has(slot)) {
            setPart(slot, setup.parts[slot]);
        }
    }
    setSweep(setup.sweepSlot, setup.sweepSteps);
    if (setup.sweepSwitch) {
        setSwitch(setup.sweepSwitch->atStep, setup.sweepSwitch->toSlot);
    }
    if (setup.showAdmittance) {
        displayOptions.showAdmittance = 1;
    }
    if (setup.showReflection) {
        displayOptions.showReflection = 1;
    }
    showChartDrawings(setup.drawings);
    // Placed after the frequency, because the load becomes its impedance at that frequency, and
    // after setLoad, which would overwrite it.
    MeasuredLoadHold measured = setMeasuredLoad(setup.measuredLoad);
    // resetCircuit leaves the cross switched on for the next example of a section that
    // sets one; an example without a target shows none.
    if (setup.target) {
        setTargetFromPolar(setup.target->magnitude, setup.target->angleDeg);
    } else {
        displayOptions.showTargetMark = 0;
    }
    return measured;
}

// The example's measured load is held from its set-up to the end of its chart.
void stageExample(const Example& example, bool firstOfSection) {
    // Lives to the end of the function, so the pages, the schematic and the chart share the name;
    // it is cleared even when the program exit passes through as an exception.
    const ExampleOnScreen onScreen(example.number);
    if (example.exercise != nullptr) {
        exerciseStarting(example);
    }
    const bool pagesFirst = example.order == StagingOrder::pagesFirst;
    if (pagesFirst) {
        writePagesWithPager(example, firstOfSection);
    }
    // Needs a name: an unnamed result would be destroyed at the end of this statement, and the
    // chart would run without the measured load.
    const MeasuredLoadHold measured = applyExampleSetup(example.setup);
    if (!pagesFirst) {
        writePagesWithPager(example, firstOfSection);
    }
    showSchematicPage();
    // An exercise is the one case that goes on to tuning; runExerciseChart relies on this check,
    // as it dereferences the pointer.
    if (example.exercise != nullptr) {
        runExerciseChart(example);
    } else {
        runChartScreen();
    }
}

}  // namespace smith
