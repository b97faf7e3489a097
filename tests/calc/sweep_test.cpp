// advanceSweep: which slot each step increases, the switch, and the wait at the end.
#include <gtest/gtest.h>

#include <vector>

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "calc_fixture.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace smith::testing {
namespace {

class AdvanceSweep : public CalcTest {
  protected:
    // A long plan so that no call reaches the end wait.
    void planTwoSlotSweep(std::int16_t switchAtStep) {
        placePart({1, kKindCapacitor, kLinkShunt, 0, 1});
        placePart({2, kKindInductor, kLinkSeries, 0, 10});
        sweepPlan.sweepSlot = 1;
        sweepPlan.shownSlot = 1;
        sweepPlan.sweepStep = 1;
        sweepPlan.sweepSteps = 1000;
        sweepPlan.switchAtStep = switchAtStep;
        sweepPlan.switchToSlot = 2;
        sweepPlan.switchToShownSlot = 2;
    }

    // The chart screen is up when a sweep ends.
    void enterGraphics() {
        registerDriver(GraphicsDriver::egaVga);
        std::int16_t driver = 0;
        std::int16_t mode = 0;
        initGraph(driver, mode, "");
        ASSERT_TRUE(graphicsActive());
        host.clearEvents();
    }

    void planEndingSweep(std::int16_t steps) {
        placePart({1, kKindResistor, kLinkSeries, 0, 5});
        sweepPlan.sweepSlot = 1;
        sweepPlan.sweepStep = 1;
        sweepPlan.sweepSteps = steps;
    }
};

TEST_F(AdvanceSweep, TheStepThatReachesTheSwitchStillGoesToTheFirstSlot) {
    planTwoSlotSweep(18);
    for (int call = 1; call <= 17; ++call) {
        advanceSweep();
    }
    EXPECT_EQ(sweepPlan.sweepStep, 18);
    EXPECT_EQ(slotAt(1).slotValue, 17) << "17 increments of the first slot";
    EXPECT_EQ(slotAt(2).slotValue, 0);
    EXPECT_EQ(sweepPlan.sweepSlot, 2);
    EXPECT_EQ(sweepPlan.shownSlot, 2);

    advanceSweep();
    advanceSweep();
    EXPECT_EQ(slotAt(1).slotValue, 17);
    EXPECT_EQ(slotAt(2).slotValue, 20);
}

TEST_F(AdvanceSweep, WithoutASwitchPlanTheFirstSlotIsSteppedThroughout) {
    planTwoSlotSweep(1000);
    sweepPlan.switchToSlot = 1;  // as resetCircuit leaves it
    for (int call = 1; call <= 40; ++call) {
        advanceSweep();
    }
    EXPECT_EQ(slotAt(1).slotValue, 40);
    EXPECT_EQ(slotAt(2).slotValue, 0);
    EXPECT_EQ(sweepPlan.sweepSlot, 1);
}

TEST_F(AdvanceSweep, AFrequencySweepStepsSlotSix) {
    frequencyMHz() = 43;
    slotAt(kFrequencySlot).slotStep = 0.5;
    sweepPlan.sweepSlot = kFrequencySlot;
    sweepPlan.sweepStep = 1;
    sweepPlan.sweepSteps = 27;
    for (int call = 1; call <= 25; ++call) {
        advanceSweep();
    }
    EXPECT_EQ(frequencyMHz(), 55.5);
}

TEST_F(AdvanceSweep, APlanWithoutAValidSlotStepsNothing) {
    planTwoSlotSweep(1000);
    for (const std::int16_t badSlot : {std::int16_t{0}, std::int16_t{7}, std::int16_t{-1}}) {
        sweepPlan.sweepSlot = badSlot;
        advanceSweep();
    }
    EXPECT_EQ(sweepPlan.sweepStep, 4);
    EXPECT_EQ(slotAt(1).slotValue, 0);
    EXPECT_EQ(slotAt(kFrequencySlot).slotValue, 100);
}

TEST_F(AdvanceSweep, BeforeTheEndNoKeyIsAwaited) {
    planEndingSweep(3);
    EXPECT_EQ(runUntilExit([] { advanceSweep(); }), -1) << "an empty script ends a wait with 124";
    EXPECT_TRUE(host.eventsOf(TraceOp::sound).empty());
    EXPECT_TRUE(host.eventsOf(TraceOp::key).empty());
}

TEST_F(AdvanceSweep, AtTheEndItBeepsThenAnyKeyButEscapeReturns) {
    enterGraphics();
    planEndingSweep(2);
    host.typeCodes({'x'});
    EXPECT_EQ(runUntilExit([] { advanceSweep(); }), -1);
    EXPECT_TRUE(graphicsActive()) << "the caller returns to text mode itself";

    std::vector<TraceOp> order;
    for (const RecordedEvent& event : host.events()) {
        if (event.op == TraceOp::sound && event.value == 150) {
            order.push_back(event.op);
        }
        if (event.op == TraceOp::key) {
            order.push_back(event.op);
            EXPECT_EQ(event.value, 'x');
        }
    }
    EXPECT_EQ(order, (std::vector<TraceOp>{TraceOp::sound, TraceOp::key}));
}

TEST_F(AdvanceSweep, EscapeAtTheEndLeavesGraphicsAndEndsWithCodeZero) {
    enterGraphics();
    planEndingSweep(2);
    host.typeCodes({kKeyEscape});
    EXPECT_EQ(runUntilExit([] { advanceSweep(); }), 0);
    EXPECT_FALSE(graphicsActive());
    EXPECT_FALSE(host.eventsOf(TraceOp::textMode).empty());
}

TEST_F(AdvanceSweep, ASweepOfOneStepWaitsAtItsFirstCall) {
    planEndingSweep(1);
    host.typeCodes({kKeyEnter});
    EXPECT_EQ(runUntilExit([] { advanceSweep(); }), -1);
    EXPECT_TRUE(host.scriptUsedUp());
}

}  // namespace
}  // namespace smith::testing
