// advanceSweep: which slot each step increases, the switch, and the end it reports.
#include "calc/sweep.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/circuit.h"
#include "calc_fixture.h"
#include "platform/console.h"

namespace smith::testing {
namespace {

// Fixture whose plans start from zero values and known steps, so a slot's value divided by its
// step tells how many times advanceSweep increased it.
class AdvanceSweep : public CalcTest {
  protected:
    // A long plan so that no call reaches the end wait.
    void planTwoSlotSweep(std::int16_t switchAtStep) {
        placePart({1, PartKind::capacitor, kLinkShunt, 0, 1});
        // A step of 10 against 1 in the first slot makes an increment that lands in the wrong slot
        // show up in either value.
        placePart({2, PartKind::inductor, kLinkSeries, 0, 10});
        sweepPlan.sweepSlot = 1;
        sweepPlan.shownSlot = 1;
        sweepPlan.sweepStep = 1;
        sweepPlan.sweepSteps = 1000;
        sweepPlan.switchAtStep = switchAtStep;
        sweepPlan.switchToSlot = 2;
        sweepPlan.shownSlotAfterSwitch = 2;
    }

    // Fills only the fields needed to reach an end. The tests may replace sweepStep afterwards to
    // start elsewhere.
    void planEndingSweep(std::int16_t steps) {
        placePart({1, PartKind::resistor, kLinkSeries, 0, 5});
        sweepPlan.sweepSlot = 1;
        sweepPlan.sweepStep = 1;
        sweepPlan.sweepSteps = steps;
    }
};

TEST_F(AdvanceSweep, TheStepThatReachesTheSwitchStillGoesToTheFirstSlot) {
    planTwoSlotSweep(18);
    // sweepStep starts at 1, so call 17 brings it to 18, the switch step. That call still
    // increases slot 1 and only then moves sweepSlot on to 2.
    for (int call = 1; call <= 17; ++call) {
        advanceSweep();
    }
    EXPECT_EQ(sweepPlan.sweepStep, 18);
    EXPECT_EQ(slotAt(1).value, 17) << "17 increments of the first slot";
    EXPECT_EQ(slotAt(2).value, 0);
    EXPECT_EQ(sweepPlan.sweepSlot, 2);
    EXPECT_EQ(sweepPlan.shownSlot, 2);
    // steppedSlot names the slot the last call increased, while sweepSlot names the one the next
    // call will. They differ just after the switch.
    EXPECT_EQ(sweepPlan.steppedSlot, 1) << "the point after the switch uses that step";

    advanceSweep();
    EXPECT_EQ(sweepPlan.steppedSlot, 2);
    // Calls 18 and 19 add 10 each to slot 2, and slot 1 stays at 17.
    advanceSweep();
    EXPECT_EQ(slotAt(1).value, 17);
    EXPECT_EQ(slotAt(2).value, 20);
}

TEST_F(AdvanceSweep, WithoutASwitchPlanTheFirstSlotIsSteppedThroughout) {
    planTwoSlotSweep(1000);
    sweepPlan.switchToSlot = 1;  // as resetCircuit leaves it
    for (int call = 1; call <= 40; ++call) {
        advanceSweep();
    }
    EXPECT_EQ(slotAt(1).value, 40);
    EXPECT_EQ(slotAt(2).value, 0);
    EXPECT_EQ(sweepPlan.sweepSlot, 1);
}

TEST_F(AdvanceSweep, AFrequencySweepStepsSlotSix) {
    frequencyMHz() = 43;
    slotAt(kFrequencySlot).step = 0.5;
    sweepPlan.sweepSlot = kFrequencySlot;
    sweepPlan.sweepStep = 1;
    sweepPlan.sweepSteps = 27;
    // 25 steps of 0.5 from 43 give 55.5, which binary floating point holds exactly, so EXPECT_EQ
    // is enough. sweepStep ends at 26, one short of the end.
    for (int call = 1; call <= 25; ++call) {
        advanceSweep();
    }
    EXPECT_EQ(frequencyMHz(), 55.5);
}

TEST_F(AdvanceSweep, APlanWithoutAValidSlotStepsNothing) {
    planTwoSlotSweep(1000);
    // 0 and -1 lie below the slot range and 7 just above its last slot, 6. The step counter still
    // advances on each call, from 1 to 4, so a plan with a bad slot can still come to its end.
    for (const std::int16_t badSlot : {std::int16_t{0}, std::int16_t{7}, std::int16_t{-1}}) {
        sweepPlan.sweepSlot = badSlot;
        advanceSweep();
    }
    EXPECT_EQ(sweepPlan.sweepStep, 4);
    EXPECT_EQ(slotAt(1).value, 0);
    EXPECT_EQ(slotAt(kFrequencySlot).value, 100);
}

// The end of the sweep is the chart screen's to show; the step only reports it.
TEST_F(AdvanceSweep, ReportsTheEndAtTheLastStepOnly) {
    struct Case {
        const char* name;
        std::int16_t firstStep;
        std::int16_t steps;
        std::vector<bool> endReported;  // one entry per call
    };
    // The counter is increased before it is compared with the end. With three steps it goes to 2
    // (false) and then 3 (true); with one step it goes from 1 to 2, already past the end, and
    // reports true at once.
    const Case cases[] = {
        {"three steps", 1, 3, {false, true}},
        {"one step", 1, 1, {true}},
        {"started past the end", 5, 3, {true, true}},
    };
    for (const Case& row : cases) {
        planEndingSweep(row.steps);
        // Replaces the 1 set by planEndingSweep, so a case can start beyond its own end.
        sweepPlan.sweepStep = row.firstStep;
        for (std::size_t call = 0; call < row.endReported.size(); ++call) {
            EXPECT_EQ(advanceSweep(), row.endReported[call]) << row.name << ", call " << call + 1;
        }
    }
    EXPECT_TRUE(host.eventsOf(TraceOp::sound).empty()) << "no beep: that is the chart's";
    EXPECT_TRUE(host.eventsOf(TraceOp::key).empty());
}

}  // namespace
}  // namespace smith::testing
