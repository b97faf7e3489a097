// Live tuning: a value moved by its step (or 1/100 of itself), refused where its kind
// cannot take the new value, and the star moved among the slots that hold a part.
#include "chart/live_tuning.h"

#include <gtest/gtest.h>

#include <memory>

#include "calc/circuit.h"
#include "chart/sweep_plot.h"
#include "chart_pc.h"

namespace smith {
namespace {

// Replaces the whole slot, so fields not named here go back to their defaults. The link is series
// for whatever kind is passed, the frequency included.
void putPart(std::int16_t slot, PartKind kind, double value, double step) {
    slotAt(slot) = {.kind = kind, .link = kLinkSeries, .value = value, .step = step};
}

class LiveTuningTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host = std::make_unique<testing::ChartHost>(testing::kVga.adapter);
        testing::startPcAfterStartUp(*host, testing::kVga);
        resetCircuit();
        drawChartScreen();
    }
    // Counts since the host was created, so callers compare a count from before an action with one
    // from after it.
    std::size_t barsDrawn() const { return host->eventsOf(TraceOp::bar).size(); }

    std::unique_ptr<testing::ChartHost> host;
};

struct TuneCase {
    const char* name;
    std::int16_t slot;
    PartKind kind;
    double value;
    double step;
    // Signed: the value moves by steps times its step size, downwards when negative.
    int steps;
    bool accepted;
    double after;  // the slot's value afterwards
};

// A step of 0 stands for a hundredth of the value's magnitude: 50 moves to 50.5, and -50 moves up
// to -49.5, not down to -50.5. A refused move changes nothing at all: ten steps of 1 down from 5
// would end at -5, so the value stays 5 and does not stop at 0.
constexpr TuneCase kTuneCases[] = {
    {"OneStepUp", 1, PartKind::capacitor, 4, 2, 1, true, 6},
    {"OneStepDown", 1, PartKind::capacitor, 6, 2, -1, true, 4},
    {"BelowZeroIsRefused", 1, PartKind::capacitor, 1, 2, -1, false, 1},
    {"TenStepsDownPastZeroIsRefused", 1, PartKind::inductor, 5, 1, -10, false, 5},
    {"AReactanceMayGoNegative", 2, PartKind::reactance, 1, 2, -1, true, -1},
    {"AStepOfZeroMovesAHundredth", 3, PartKind::line, 50, 0, 1, true, 50.5},
    {"AHundredthOfANegativeValueUp", 2, PartKind::reactance, -50, 0, 1, true, -49.5},
    {"NothingToMoveByIsRefused", 1, PartKind::resistor, 0, 0, 1, false, 0},
    {"AWireIsRefused", 4, PartKind::wire, 0, 1, 1, false, 0},
    {"TheFrequencyStaysAboveZero", kFrequencySlot, PartKind::frequency, 1, 1, -1, false, 1},
    {"TheFrequencyDown", kFrequencySlot, PartKind::frequency, 2, 1, -1, true, 1},
};

TEST_F(LiveTuningTest, MovesTheStarredValueOrRefuses) {
    for (const TuneCase& c : kTuneCases) {
        SCOPED_TRACE(c.name);
        putPart(c.slot, c.kind, c.value, c.step);
        PartSlot& part = slotAt(c.slot);
        sweepPlan.shownSlot = c.slot;
        const std::size_t barsBefore = barsDrawn();
        EXPECT_EQ(tuneShownSlot(c.steps), c.accepted);
        // The comparison is exact, so a refused move must hand back the very same value.
        EXPECT_EQ(part.value, c.after);
        EXPECT_EQ(barsDrawn(), barsBefore + (c.accepted ? 1U : 0U)) << "a point for each tuning";
        // part refers to the live slot, so this empties it and the next case does not tune with
        // this one's part still in the circuit.
        part = PartSlot{};
    }
}

TEST_F(LiveTuningTest, TenStepsAreTenSingleSteps) {
    putPart(1, PartKind::capacitor, 0.3, 0.1);
    sweepPlan.shownSlot = 1;
    double expected = 0.3;
    for (int step = 0; step < 10; ++step) {
        // Ten additions of 0.1 can differ in the last bits from one addition of 1.0. The exact
        // comparison below therefore fails if tuning multiplies the step instead of repeating it.
        expected += 0.1;  // as the sweep adds them
    }
    ASSERT_TRUE(tuneShownSlot(10));
    EXPECT_EQ(slotAt(1).value, expected);
}

// Slots 1 and 3 hold parts and the others are wires, so going down the star visits 1, 3, the
// frequency and then 1 again. Going up from 1 wraps to the frequency.
TEST_F(LiveTuningTest, TheStarMovesAmongTheSlotsThatHoldAPartAndTheFrequency) {
    putPart(1, PartKind::capacitor, 1, 1);
    putPart(3, PartKind::line, 1, 1);
    struct Case {
        const char* name;
        std::int16_t from;
        int direction;
        bool onlyLine;  // only part c may be tuned
        std::int16_t to;
    } cases[] = {
        {"PastAWire", 1, 1, false, 3},
        {"ToTheFrequency", 3, 1, false, kFrequencySlot},
        {"RoundToTheFirst", kFrequencySlot, 1, false, 1},
        {"UpFromTheFirstIsTheFrequency", 1, -1, false, kFrequencySlot},
        {"OnlyTheTunable", 1, 1, true, 3},
        {"TheOnlyTunableStays", 3, 1, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TuningSlots slots = TuningSlots::everySlot();
        if (c.onlyLine) {
            // Tuning is switched off for the whole set first, the frequency included, so that slot
            // 3 is the one place left. Starting there, the search has to come round to 3 again and
            // end.
            slots.tunable.fill(false);
            slots.tunable[3] = true;
        }
        sweepPlan.shownSlot = c.from;
        moveTuningStar(c.direction, slots);
        EXPECT_EQ(sweepPlan.shownSlot, c.to);
    }
}

}  // namespace
}  // namespace smith
