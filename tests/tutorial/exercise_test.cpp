// An exercise's goal against the screen: each goal kind's reading is the number the
// reflection readout draws (or, for the target, the distance on the chart), a goal is
// met only strictly beyond its limit, and the goal line states it as the screen does.
#include "tutorial/exercise.h"

#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "calc/readout_text.h"
#include "calc/readouts.h"
#include "platform/graphics.h"
#include "started_pc.h"

namespace smith {
namespace {

using testing::kVga;
using testing::RecordedEvent;
using testing::ScriptedHost;

struct Network {
    const char* name;
    double loadR;
    double loadX;
    std::complex<double> target;
};

const Network kNetworks[] = {
    {"mismatched", 25, -40, {0.5, 0}},
    {"nearly_matched", 52, 3, {0, 0.1}},
    {"matched", 50, 0, {-0.2, -0.3}},  // |Gamma| floored before its logarithm
    {"short_circuit", 0, 0, {0.3, 0.3}},
};

// The text drawn at a place of the screen by the last readout.
std::string textAt(const ScriptedHost& host, int x, int y) {
    std::string found;
    for (const RecordedEvent& event : host.eventsOf(TraceOp::outText)) {
        if (event.x1 == x && event.y1 == y) {
            found = event.text;
        }
    }
    return found;
}

class ExerciseGoal : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::startPcAfterStartUp(host, kVga);
        resetCircuit();
        setGraphMode(displayOptions.graphMode);
    }

    // The network evaluated as a tuning step evaluates it.
    void evaluate(const Network& network) {
        circuit.loadR = network.loadR;
        circuit.loadX = network.loadX;
        if (circuit.loadR < 1e-14) {
            circuit.loadR = 1e-14;
        }
        displayOptions.markGammaRe = network.target.real();
        displayOptions.markGammaIm = network.target.imag();
        evaluateNetwork();
    }

    ScriptedHost host;
};

TEST_F(ExerciseGoal, EachKindReadsWhatTheReflectionReadoutShows) {
    for (const Network& network : kNetworks) {
        SCOPED_TRACE(network.name);
        evaluate(network);
        // Read before the readout is drawn: the reading works its numbers out itself.
        const GoalReading reading = readGoal();
        host.clearEvents();
        drawReflectionReadout();
        const std::string gammaShown = textAt(host, 142, 150);
        const std::string returnLossShown = textAt(host, 154, 170);
        const std::string vswrShown = textAt(host, 140, 180);
        auto shown = [&](GoalKind kind) {
            return std::string(formatReadout(goalValue({kind, 1}, reading)).view());
        };
        EXPECT_EQ(shown(GoalKind::vswrBelow), vswrShown);
        EXPECT_EQ(shown(GoalKind::gammaBelow), gammaShown);
        // The readout shows the loss below 0 dB; the goal counts it as a positive loss.
        EXPECT_EQ(std::string(
                      formatReadout(-goalValue({GoalKind::returnLossAboveDb, 1}, reading)).view()),
                  returnLossShown);
        // The distance to the cross, from the impedance the readout box shows.
        const std::complex<double> z(circuit.inputR, circuit.inputX);
        const std::complex<double> gamma = (z - circuit.chartZ0) / (z + circuit.chartZ0);
        EXPECT_NEAR(goalValue({GoalKind::nearTarget, 1}, reading), std::abs(gamma - network.target),
                    1e-9);
    }
}

struct LimitCase {
    const char* name;
    GoalKind kind;
    double offset;  // the limit, as the reading plus this
    bool met;
};

// A reading exactly at its limit does not meet it: "below" and "above" are strict.
const LimitCase kLimitCases[] = {
    {"vswr_below_just_above", GoalKind::vswrBelow, 0.001, true},
    {"vswr_below_at_the_limit", GoalKind::vswrBelow, 0, false},
    {"vswr_below_just_under", GoalKind::vswrBelow, -0.001, false},
    {"gamma_below_just_above", GoalKind::gammaBelow, 0.001, true},
    {"gamma_below_at_the_limit", GoalKind::gammaBelow, 0, false},
    {"return_loss_above_just_under", GoalKind::returnLossAboveDb, -0.1, true},
    {"return_loss_above_at_the_limit", GoalKind::returnLossAboveDb, 0, false},
    {"return_loss_above_just_above", GoalKind::returnLossAboveDb, 0.1, false},
    {"near_target_just_above", GoalKind::nearTarget, 0.001, true},
    {"near_target_at_the_limit", GoalKind::nearTarget, 0, false},
};

TEST_F(ExerciseGoal, IsMetOnlyStrictlyBeyondItsLimit) {
    evaluate(kNetworks[0]);
    const GoalReading reading = readGoal();
    for (const LimitCase& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        const double value = goalValue({c.kind, 0}, reading);
        EXPECT_EQ(goalMet({c.kind, value + c.offset}, reading), c.met);
    }
}

struct TextCase {
    const char* name;
    GoalKind kind;
    const char* goal;
    const char* reading;  // of the 25 - j40 ohm load with the cross at 0.5 + j0
};

const TextCase kTextCases[] = {
    {"vswr", GoalKind::vswrBelow, "VSWR below 1.20", "VSWR 3.49"},
    {"gamma", GoalKind::gammaBelow, "|Gamma| below 0.100", "|Gamma| 0.555"},
    {"return_loss", GoalKind::returnLossAboveDb, "return loss above 20.0 dB", "return loss 5.1 dB"},
    {"near_target", GoalKind::nearTarget, "within 0.050 of the target", "0.772 from the target"},
};

TEST_F(ExerciseGoal, TheGoalLineStatesTheGoalAndTheCheckTheReading) {
    evaluate(kNetworks[0]);
    const GoalReading reading = readGoal();
    const double limits[] = {1.2, 0.1, 20, 0.05};
    for (std::size_t at = 0; at < std::size(kTextCases); ++at) {
        const TextCase& c = kTextCases[at];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(goalText({c.kind, limits[at]}), c.goal);
        EXPECT_EQ(readingText({c.kind, limits[at]}, reading), c.reading);
    }
}

// The goal circle stands where the goal's quantity reaches its limit: just inside it the
// goal is met, just outside it is not. A goal about the target has no circle.
TEST(ExerciseGoalCircle, StandsWhereTheGoalIsJustMet) {
    const smith::ExerciseGoal goals[] = {
        {GoalKind::vswrBelow, 1.5}, {GoalKind::gammaBelow, 0.1}, {GoalKind::returnLossAboveDb, 20}};
    for (const smith::ExerciseGoal& goal : goals) {
        SCOPED_TRACE(static_cast<int>(goal.kind));
        const std::optional<double> circle = goalCircleOf(goal);
        ASSERT_TRUE(circle.has_value());
        for (const double magnitude : {*circle * 0.999, *circle * 1.001}) {
            const MatchReadings match = matchReadings(magnitude);
            const GoalReading reading{
                .gammaMag = magnitude, .returnLossDb = match.returnLossDb, .vswr = match.vswr};
            EXPECT_EQ(goalMet(goal, reading), magnitude < *circle) << magnitude;
        }
    }
    EXPECT_FALSE(goalCircleOf({GoalKind::nearTarget, 0.05}).has_value());
}

}  // namespace
}  // namespace smith
