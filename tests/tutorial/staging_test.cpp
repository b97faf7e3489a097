// The staging operations that compute something: the target cross from a polar value,
// and the set-up of an example over whatever the previous example left; and the
// calculator tests' copy of the examples' networks against the examples.
#include "tutorial/staging.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "calc/network.h"
#include "platform/keyboard.h"
#include "scripted_host.h"
#include "tutorial/examples.h"
#include "tutorial_networks.h"
#include "tutorial_run.h"

namespace smith {
namespace {

const Example& example(int number) {
    for (const TutorialSection& section : tutorialSections()) {
        for (const Example& e : section.examples) {
            if (e.number == number) {
                return e;
            }
        }
    }
    ADD_FAILURE() << "no example " << number;
    return tutorialSections().front().examples.front();
}

TEST(SetTargetFromPolar, PlacesTheCrossThroughTheImpedanceItStandsFor) {
    clearAllRecords();
    resetCircuit();
    setTargetFromPolar(0.8, 25);
    EXPECT_EQ(displayOptions.showTargetMark, 1);
    EXPECT_NEAR(displayOptions.markGammaRe, 0.7250, 0.00005);
    EXPECT_NEAR(displayOptions.markGammaIm, 0.3381, 0.00005);
    // The way there: the impedance on the 50-ohm chart, in ohms.
    EXPECT_NEAR(circuit.inputR, 94.78, 0.005);
    EXPECT_NEAR(circuit.inputX, 178.03, 0.005);
    EXPECT_DOUBLE_EQ(circuit.gammaAngleRad, 25 * 3.141592653589793 / 180);
}

TEST(SetTargetFromPolar, SurvivesTheResetBetweenTheTwoAmplifierExamples) {
    clearAllRecords();
    const MeasuredLoadHold first = applyExampleSetup(example(123).setup);
    const double re = displayOptions.markGammaRe;
    const double im = displayOptions.markGammaIm;
    const MeasuredLoadHold second =
        applyExampleSetup(example(124).setup);  // resets the cross to 0.5 + j0 on its way
    EXPECT_EQ(displayOptions.showTargetMark, 1);
    EXPECT_EQ(displayOptions.markGammaRe, re);
    EXPECT_EQ(displayOptions.markGammaIm, im);
}

// resetCircuit leaves the cross on and puts it at 0.5 + j0: an example without a target of
// its own, after one with a target, must not show it there.
TEST(ApplyExampleSetup, AnExampleWithoutATargetShowsNoCross) {
    clearAllRecords();
    const MeasuredLoadHold first = applyExampleSetup(example(123).setup);
    ASSERT_EQ(displayOptions.showTargetMark, 1);
    const MeasuredLoadHold second = applyExampleSetup(example(105).setup);
    EXPECT_EQ(displayOptions.showTargetMark, 0);
}

// The example with the most parts first, then the smallest ones: nothing of the first may
// reach the next.
// The drawings of how the match is built are the example's own; the goal circle of an
// exercise before it goes.
TEST(ApplyExampleSetup, ShowsTheExamplesDrawingsOnly) {
    clearAllRecords();
    ExampleSetup drawn = example(106).setup;
    drawn.drawings = {.path = true, .vswrCircle = true};
    const MeasuredLoadHold first = applyExampleSetup(drawn);
    EXPECT_EQ(chartDrawingsShown(), drawn.drawings);
    showGoalCircle(0.2);
    const MeasuredLoadHold second = applyExampleSetup(example(107).setup);
    EXPECT_EQ(chartDrawingsShown(), ChartDrawings{});
    EXPECT_FALSE(goalCircleGamma().has_value());
}

TEST(ApplyExampleSetup, StartsEveryExampleFromTheResetCircuit) {
    clearAllRecords();
    const MeasuredLoadHold first = applyExampleSetup(example(122).setup);
    const MeasuredLoadHold second = applyExampleSetup(example(105).setup);
    for (std::int16_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        EXPECT_EQ(slotAt(slot).kind, PartKind::wire) << slot;
        EXPECT_EQ(slotAt(slot).value, 0) << slot;
    }
    EXPECT_EQ(frequencyMHz(), 100);
    EXPECT_EQ(slotAt(kFrequencySlot).step, 1);
    EXPECT_EQ(sweepPlan.sweepSlot, 1);
    EXPECT_EQ(sweepPlan.shownSlot, 1);
    EXPECT_EQ(sweepPlan.sweepStep, 1);
    EXPECT_EQ(sweepPlan.sweepSteps, 1);
    EXPECT_EQ(sweepPlan.switchAtStep, 1000);

    const MeasuredLoadHold third = applyExampleSetup(example(114).setup);  // admittance readout on
    const MeasuredLoadHold fourth = applyExampleSetup(example(116).setup);
    EXPECT_EQ(displayOptions.showAdmittance, 0);
    EXPECT_EQ(slotAt(2).link, kLinkOpenStub);
    EXPECT_EQ(slotAt(2).lineZ0, 30);
    EXPECT_EQ(sweepPlan.shownSlotAfterSwitch, 2);
}

// A measured load is the load from the set-up on, at the example's frequency, for the
// schematic; a line's velocity factor reaches its slot; the next example has neither.
TEST(ApplyExampleSetup, AMeasuredLoadAndACoaxLineAreTheExamplesOwn) {
    clearAllRecords();
    const MeasuredLoad antenna{
        .name = "ant.s1p",
        .data = {.referenceOhms = 50, .points = {{140, 0.2, 0.1}, {150, -0.2, 0.3}}}};
    ExampleSetup setup{.measuredLoad = &antenna, .frequencyMHz = 145.0};
    setup.parts[1] = {.kind = PartKind::line, .value = 13.44, .lineZ0 = 50, .velocityFactor = 0.66};
    {
        const MeasuredLoadHold first = applyExampleSetup(setup);
        EXPECT_EQ(measuredLoadInUse(), &antenna);
        // Halfway: gamma 0 + j0.2, so z = (1 + j0.2) / (1 - j0.2).
        EXPECT_NEAR(circuit.loadR, 50 * 0.96 / 1.04, 1e-12);
        EXPECT_NEAR(circuit.loadX, 50 * 0.4 / 1.04, 1e-12);
        EXPECT_EQ(slotAt(1).velocityFactor, 0.66);
        {
            const MeasuredLoadHold second = applyExampleSetup(example(108).setup);
            EXPECT_EQ(measuredLoadInUse(), nullptr);
            EXPECT_EQ(slotAt(1).velocityFactor, 1);
            EXPECT_EQ(circuit.loadR, example(108).setup.loadR);
        }
        EXPECT_EQ(measuredLoadInUse(), &antenna) << "the one before it, back";
    }
    EXPECT_EQ(measuredLoadInUse(), nullptr);
}

// The staged example's measured load ends with it, also when Escape at the end of its
// sweep ends the program: nothing points at a lesson book's data once the book has gone.
TEST(StageExample, AMeasuredLoadEndsWithItsExampleOnEveryWayOut) {
    testing::ScriptedHost host;
    testing::startTutorialPc(host);
    const MeasuredLoad antenna{.name = "ant.s1p",
                               .data = {.referenceOhms = 50, .points = {{140, 0.2, 0.1}}}};
    const Example measured{.number = 901,
                           .setup = {.measuredLoad = &antenna, .frequencyMHz = 140.0}};
    host.typeCodes({testing::kContinueKey, testing::kContinueKey});  // schematic, sweep's end
    EXPECT_EQ(testing::runUntilExit([&measured] { stageExample(measured, true); }), -1);
    EXPECT_EQ(measuredLoadInUse(), nullptr);
    host.typeCodes({testing::kContinueKey, kKeyEscape});
    EXPECT_EQ(testing::runUntilExit([&measured] { stageExample(measured, true); }), 0);
    EXPECT_EQ(measuredLoadInUse(), nullptr);
}

// A network and its sweep plan as text, to the last bit of every number.
std::string startText(const Network& network, const SweepPlan& plan) {
    std::ostringstream text;
    text << std::setprecision(17) << "load " << network.load.resistanceOhms << " + j"
         << network.load.reactanceOhms << (network.measuredLoad != nullptr ? " measured" : "")
         << ", chart Z0 " << network.chartZ0 << ", c " << network.speedOfLight << '\n';
    for (std::size_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
        const PartSlot& part = network.slots[slot];
        text << "slot " << slot << ": " << letterOf(part.kind) << ' ' << part.link << ' '
             << part.value << " step " << part.step << " z0 " << part.lineZ0 << " vf "
             << part.velocityFactor << '\n';
    }
    text << "sweep slot " << plan.sweepSlot << " shown " << plan.shownSlot << ", step "
         << plan.sweepStep << " of " << plan.sweepSteps << ", switch at " << plan.switchAtStep
         << " to " << plan.switchToSlot << '\n';
    return text.str();
}

void expectStartAsStaged(const ExampleSetup& setup) {
    clearAllRecords();
    circuit.speedOfLight = kSpeedOfLightInchesPerUs;
    const MeasuredLoadHold staged = applyExampleSetup(setup);
    const ExampleStart start = exampleStart(setup);
    EXPECT_EQ(startText(start.network, start.sweepPlan), startText(networkOfCircuit(), sweepPlan));
    EXPECT_EQ(start.network.measuredLoad, networkOfCircuit().measuredLoad);
    EXPECT_EQ(start.target.re, displayOptions.markGammaRe);
    EXPECT_EQ(start.target.im, displayOptions.markGammaIm);
}

// The set-up as values is what the staging writes into the records: the lesson checks
// work out a sweep from it as the chart does from the records.
TEST(ExampleStart, IsWhatApplyExampleSetupWrites) {
    for (const TutorialSection& section : tutorialSections()) {
        for (const Example& e : section.examples) {
            SCOPED_TRACE(e.number);
            expectStartAsStaged(e.setup);
        }
    }
    const MeasuredLoad antenna{.name = "ant.s1p",
                               .data = {.referenceOhms = 50, .points = {{140, 0.2, 0.1}}}};
    ExampleSetup measured{.measuredLoad = &antenna,
                          .frequencyMHz = 140.0,
                          .sweepSlot = kFrequencySlot,
                          .sweepSteps = 3,
                          .sweepSwitch = SweepSwitch{.atStep = 2, .toSlot = 1}};
    measured.parts[1] = {.kind = PartKind::stub,
                         .link = kLinkOpenStub,
                         .value = 13.44,
                         .lineZ0 = 50,
                         .velocityFactor = 0.66};
    measured.parts[3] = {.kind = PartKind::capacitor, .link = kLinkShunt, .value = 0};
    expectStartAsStaged(measured);
}

// The records the evaluation and the sweep read, as text: two stagings of the same
// network read alike, to the last bit of every number.
std::string networkRecords() {
    std::ostringstream text;
    text << std::setprecision(17);
    text << "load " << circuit.loadR << " + j" << circuit.loadX << ", chart Z0 " << circuit.chartZ0
         << '\n';
    for (std::int16_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
        const PartSlot& part = slotAt(slot);
        text << "slot " << slot << ": " << letterOf(part.kind) << ' ' << part.link << ' '
             << part.value << " step " << part.step << " z0 " << part.lineZ0 << " vf "
             << part.velocityFactor << '\n';
    }
    text << "sweep slot " << sweepPlan.sweepSlot << " shown " << sweepPlan.shownSlot << ", step "
         << sweepPlan.sweepStep << " of " << sweepPlan.sweepSteps << ", switch at "
         << sweepPlan.switchAtStep << " to " << sweepPlan.switchToSlot << " shown "
         << sweepPlan.shownSlotAfterSwitch << '\n';
    return text.str();
}

// The calculator tests sit below the tutorial and evaluate a copy of its networks.
TEST(ApplyExampleSetup, WritesTheNetworksTheCalculatorTestsEvaluate) {
    std::size_t exampleCount = 0;
    for (const TutorialSection& section : tutorialSections()) {
        for (const Example& e : section.examples) {
            ++exampleCount;
            const testing::ExampleNetwork* copy = testing::findExampleNetwork(e.number);
            ASSERT_NE(copy, nullptr) << "the copy has no example " << e.number;
            clearAllRecords();
            const MeasuredLoadHold held = applyExampleSetup(e.setup);
            const std::string staged = networkRecords();
            clearAllRecords();
            testing::stageNetwork(*copy);
            EXPECT_EQ(networkRecords(), staged) << "example " << e.number;
        }
    }
    EXPECT_EQ(testing::exampleNetworks().size(), exampleCount)
        << "the copy has examples the tutorial has not";
}

}  // namespace
}  // namespace smith
