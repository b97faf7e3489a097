#include "tutorial/staging.h"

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
    explicit ExampleOnScreen(std::int16_t number) {
        host().nameScreen("example-" + std::to_string(number));
    }
    ~ExampleOnScreen() { host().nameScreen({}); }
    ExampleOnScreen(const ExampleOnScreen&) = delete;
    ExampleOnScreen& operator=(const ExampleOnScreen&) = delete;
};

void writePagesWithPager(const Example& example) {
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

void setPart(std::int16_t slot, PartKind kind, char link, double value, double step) {
    PartSlot& part = slotAt(slot);
    part.kind = kind;
    part.link = link;
    part.value = value;
    part.step = step;
}

void setLineZ0(std::int16_t slot, double z0) {
    slotAt(slot).lineZ0 = z0;
}

void setVelocityFactor(std::int16_t slot, double factor) {
    slotAt(slot).velocityFactor = factor;
}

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
    circuit.gammaMag = magnitude;
    circuit.gammaAngleDeg = angleDeg;
    displayOptions.showTargetMark = 1;
    circuit.gammaAngleRad = circuit.gammaAngleDeg * std::numbers::pi / kDegreesPerHalfTurn;
    gammaFromPolar();
    normalisedImpedanceFromGamma();
    circuit.inputR = circuit.inputR * circuit.chartZ0;
    circuit.inputX = circuit.inputX * circuit.chartZ0;
    gammaFromImpedance();
    displayOptions.markGammaRe = circuit.gammaRe;
    displayOptions.markGammaIm = circuit.gammaIm;
}

void setMeasuredLoad(const MeasuredLoad* load) {
    measuredLoadInUse = load;
    takeMeasuredLoad();
}

void writePage(ExamplePage page) {
    for (std::string_view line : page) {
        writeLine(line);
    }
}

void applyExampleSetup(const ExampleSetup& setup) {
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
    for (const PartSetup& part : setup.parts) {
        if (part.slot == 0) {
            continue;
        }
        setPart(part.slot, part.kind, part.link, part.value, part.step);
        const PartKindInfo kind = partKindInfo(part.kind);
        if (kind.hasLineZ0) {
            setLineZ0(part.slot, part.lineZ0);
        }
        if (kind.hasVelocityFactor) {
            setVelocityFactor(part.slot, part.velocityFactor);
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
    // resetCircuit leaves the cross switched on for the next example of a section that
    // sets one; an example without a target shows none.
    setMeasuredLoad(setup.measuredLoad);
    if (setup.target) {
        setTargetFromPolar(setup.target->magnitude, setup.target->angleDeg);
    } else {
        displayOptions.showTargetMark = 0;
    }
}

void stageExample(const Example& example, bool firstOfSection) {
    const ExampleOnScreen onScreen(example.number);
    if (example.exercise != nullptr) {
        exerciseStarting(example);
    }
    if (example.order == StagingOrder::setupFirst) {
        applyExampleSetup(example.setup);
    }
    if (firstOfSection) {
        clearScreen();
    }
    writePagesWithPager(example);
    if (example.order == StagingOrder::pagesFirst) {
        applyExampleSetup(example.setup);
    }
    showSchematicPage();
    if (example.exercise != nullptr) {
        runExerciseChart(example);
    } else {
        runChartScreen();
    }
}

}  // namespace smith
