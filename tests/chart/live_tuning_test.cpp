// Live tuning: a value moved by its step (or 1/100 of itself), refused where its kind
// cannot take the new value, and the star moved among the slots that hold a part.
#include "chart/live_tuning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "calc/circuit.h"
#include "chart/match_drawings.h"
#include "chart/sweep_plot.h"
#include "chart_pc.h"
#include "platform/graphics.h"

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

constexpr TuneCase kTuneCases[] = {
    {"OneStepUp", 1, PartKind::capacitor, 4, 2, 1, true, 6},
    {"OneStepDown", 1, PartKind::capacitor, 6, 2, -1, true, 4},
    {"BelowZeroIsRefused", 1, PartKind::capacitor, 1, 2, -1, false, 1},
    {"TenStepsDownPastZeroIsRefused", 1, PartKind::inductor, 5, 1, -10, false, 5},
    {"AReactanceMayGoNegative", 2, PartKind::reactance, 1, 2, -1, true, -1},
    {"AStepOfZeroMovesAHundredth", 3, PartKind::line, 50, 0, 1, true, 50.5},
    {"AHundredthOfANegativeValueUp", 2, PartKind::reactance, -50, 0, 1, true, -49.5},
    {"AZeroResistorTakesItsKindsStep", 1, PartKind::resistor, 0, 0, 1, true, 1},
    {"AZeroCapacitorTakesItsKindsStep", 1, PartKind::capacitor, 0, 0, 3, true, 3},
    {"AZeroLineTakesItsKindsStep", 3, PartKind::line, 0, 0, 1, true, 0.25},
    {"AWireIsRefused", 4, PartKind::wire, 0, 1, 1, false, 0},
    {"TheFrequencyStaysAboveZero", kFrequencySlot, PartKind::frequency, 1, 1, -1, false, 1},
    {"TheFrequencyDown", kFrequencySlot, PartKind::frequency, 2, 1, -1, true, 1},
};

TEST_F(LiveTuningTest, MovesTheStarredValueOrRefuses) {
    for (const TuneCase& c : kTuneCases) {
        SCOPED_TRACE(c.name);
        putPart(c.slot, c.kind, c.value, c.step);
        beginTuning();
        PartSlot& part = slotAt(c.slot);
        sweepPlan.shownSlot = c.slot;
        const std::size_t barsBefore = barsDrawn();
        EXPECT_EQ(tuneShownSlot(c.steps), c.accepted);
        EXPECT_EQ(part.value, c.after);
        EXPECT_EQ(tunedSteps(c.slot), c.accepted ? c.steps : 0);
        EXPECT_EQ(barsDrawn(), barsBefore + (c.accepted ? 1U : 0U)) << "a point for each tuning";
        part = PartSlot{};
    }
}

// A hundredth of the value where tuning began, fixed: every tuned value is the start
// plus a whole number of those steps, so keys that sum to nothing give the start back.
TEST_F(LiveTuningTest, KeysThatSumToNothingGiveTheStartBackExactly) {
    struct Case {
        const char* name;
        double step;
        std::vector<int> keys;  // steps of each key: Right 1, Left -1, PgUp 10, PgDn -10
    } cases[] = {
        {"RightThenLeft", 0, {1, -1}},
        {"PgUpThenPgDn", 0, {10, -10}},
        {"UpTenTimesThenPgDn", 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -10}},
        {"AStepOfItsOwn", 0.1, {1, 1, 1, -1, -1, -1}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        putPart(1, PartKind::capacitor, 21.96, row.step);
        beginTuning();
        sweepPlan.shownSlot = 1;
        for (int steps : row.keys) {
            ASSERT_TRUE(tuneShownSlot(steps));
        }
        EXPECT_EQ(slotAt(1).value, 21.96);
        EXPECT_EQ(tunedSteps(1), 0);
    }
    // The step stays a hundredth of 21.96, not of the value reached.
    putPart(1, PartKind::capacitor, 21.96, 0);
    beginTuning();
    sweepPlan.shownSlot = 1;
    ASSERT_TRUE(tuneShownSlot(1));
    ASSERT_TRUE(tuneShownSlot(1));
    EXPECT_EQ(tuningStep(1), 21.96 / 100);
    EXPECT_EQ(slotAt(1).value, 21.96 + 2 * (21.96 / 100));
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

// Enter ends the tuning; the frame at that key is the chart as the student left it.
class EnterEnds : public TuningKeys {
  public:
    TuningReply otherKey(std::uint8_t code, bool extended) override {
        return !extended && code == kKeyEnter ? TuningReply::stopTuning : TuningReply::keepTuning;
    }
};

// The chart after a one-step sweep of a capacitor and the keys, in the look asked for.
Framebuffer tunedChart(NewestPoint newest, const std::vector<std::uint8_t>& scanCodes) {
    testing::ChartHost host(testing::kVga.adapter);
    testing::startPcAfterStartUp(host, testing::kVga);
    resetCircuit();
    putPart(1, PartKind::capacitor, 10, 5);
    sweepPlan.sweepSlot = 1;
    sweepPlan.shownSlot = 1;
    sweepPlan.sweepSteps = 1;
    host.typeCodes({' '});  // the sweep's last point waits for no key; this one is tuning's
    for (std::uint8_t code : scanCodes) {
        host.typeExtended(code);
    }
    host.typeCodes({kKeyEnter});
    EnterEnds keys;
    runTunableChartScreen(TuningSlots::everySlot(), keys, newest);
    return *host.frameAtKeyWait;
}

// The ring stands round the newest point only: without a trace where it stood before,
// the chart is the plain one but for the ring's own pixels.
TEST(NewestPointRing, GoesWithTheNextPointLeavingTheChartAsItWas) {
    const std::vector<std::uint8_t> keys{kScanRight, kScanRight, kScanPgUp, kScanLeft};
    const Framebuffer plain = tunedChart(NewestPoint::plain, keys);
    const Framebuffer ringed = tunedChart(NewestPoint::ringed, keys);
    ASSERT_EQ(plain.width, ringed.width);
    const int x = displayOptions.markerX;  // the newest point
    const int y = displayOptions.markerY;
    int differing = 0;
    for (int row = 0; row < plain.height; ++row) {
        for (int column = 0; column < plain.width; ++column) {
            if (plain.at(column, row) == ringed.at(column, row)) {
                continue;
            }
            ++differing;
            const bool onTheRing = (std::abs(column - x) == 4 && std::abs(row - y) <= 3) ||
                                   (std::abs(row - y) == 3 && std::abs(column - x) <= 4);
            EXPECT_TRUE(onTheRing)
                << column << ", " << row << " apart from the ring round " << x << ", " << y;
        }
    }
    EXPECT_GT(differing, 0) << "no ring round the newest point";
}

// A frame of the screen as each key is taken.
class FramesAtKeys : public testing::ChartHost {
  public:
    using ChartHost::ChartHost;
    void keyTaken(std::uint8_t /*code*/, int /*keyIndex*/) override {
        frames.push_back(graphicsActive() ? framebuffer() : Framebuffer{});
    }
    std::vector<Framebuffer> frames;
};

bool sameScreen(const Framebuffer& a, const Framebuffer& b) {
    return a.width == b.width && a.height == b.height &&
           std::equal(a.pixels.begin(), a.pixels.begin() + a.width * a.height, b.pixels.begin());
}

// Y, P and V switch the drawings on and off, in either case; F4 and F5 show their pages
// and the chart comes back as it was, the ring round the newest point included.
TEST(LiveChartViews, SwitchTheDrawingsAndComeBackFromThePages) {
    FramesAtKeys host(testing::kVga.adapter);
    testing::startPcAfterStartUp(host, testing::kVga);
    resetCircuit();
    circuit.loadR = 100;
    circuit.loadX = 50;
    putPart(1, PartKind::capacitor, 10, 5);
    sweepPlan.sweepSlot = 1;
    sweepPlan.shownSlot = 1;
    sweepPlan.sweepSteps = 1;
    host.typeText(" YpV");
    host.typeExtended(kScanF4);
    host.typeCodes({' '});
    host.typeExtended(kScanF5);
    host.typeCodes({kKeyEscape});  // back from the band page, not the end
    host.typeText("yPv");
    host.typeCodes({kKeyEnter});
    EnterEnds keys;
    runTunableChartScreen(TuningSlots::everySlot(), keys, NewestPoint::ringed);

    // The screen as each key is taken, before it acts (an extended key is two codes):
    // ' ' Y p V | F4 ' ' | F5 Esc | y P v Enter.
    const std::vector<Framebuffer>& frames = host.frames;
    ASSERT_EQ(frames.size(), 14u);
    const Framebuffer& plain = frames[1];
    const Framebuffer& allOn = frames[4];
    EXPECT_FALSE(sameScreen(frames[2], plain)) << "Y draws the admittance grid";
    EXPECT_FALSE(sameScreen(frames[3], frames[2])) << "p draws the path";
    EXPECT_FALSE(sameScreen(allOn, frames[3])) << "V draws the VSWR circle";
    EXPECT_EQ(frames[6].width, 0) << "F4's table is a text page";
    EXPECT_TRUE(sameScreen(frames[7], allOn)) << "back from the node table";
    EXPECT_NE(frames[9].width, 0) << "F5's band is a graph page";
    EXPECT_FALSE(sameScreen(frames[9], allOn));
    EXPECT_TRUE(sameScreen(frames[10], allOn)) << "back from the band page";
    EXPECT_TRUE(sameScreen(frames[13], plain)) << "y, P, v take the drawings off again";
    EXPECT_EQ(chartDrawingsShown(), ChartDrawings{});

    const std::vector<std::string> lines = host.linesWritten();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) {
                               return line.starts_with("  THE NETWORK NODE BY NODE");
                           }),
              lines.end());
    const std::vector<std::string>& offered = host.offeredKeys();
    EXPECT_NE(std::find(offered.begin(), offered.end(), "\rYPV\x1b"), offered.end())
        << "the live chart offers the drawings' keys";
}

}  // namespace
}  // namespace smith
