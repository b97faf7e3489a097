/*
 * Runs the chart screen on an emulated PC and checks the events it records, the frame held at the
 * key wait and the circuit values left behind. A test starts a fresh host, stages the shared
 * circuit, sweep plan and display options, then calls run, which queues one key and drives the
 * screen until it returns or the program ends. plottedPoints then cuts the event log into slices,
 * one per plotted point, each opening with that point's marker bar. Expected positions and
 * impedances are worked out here from the reflection coefficient instead of being read back from
 * the code under test. Staging has to come before run, and the log belongs to the current host, so
 * starting another one begins a new log.
 */
#include "chart/sweep_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calc/circuit.h"
#include "chart/chart_grid.h"
#include "chart_pc.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "prompts/product.h"
#include "touchstone/measured_load.h"

namespace smith {
namespace {

using testing::ChartHost;
using testing::Events;
using testing::plottedPoints;
using testing::RecordedEvent;
using testing::VideoSetup;

// Stands for a key other than Escape: with this one the screen returns to its caller, while Escape
// ends the program.
constexpr std::uint8_t kAnyKey = 'x';
constexpr double kStartOhms = 10;
constexpr double kStepOhms = 20;

// A series resistor of 10, 30, 50 ... ohms in front of a short circuit: the locus walks
// along the real axis from the left towards the centre and beyond.
void stageResistorSweep(std::int16_t sweepSteps, std::int16_t firstStep = 1) {
    // The reset comes first so that parts, steps and slot switches staged by an earlier case do
    // not leak into this one; the fields set below then override the reset values.
    resetCircuit();
    circuit.loadR = 0;
    circuit.loadX = 0;
    PartSlot& resistor = slotAt(1);
    resistor.kind = PartKind::resistor;
    resistor.link = kLinkSeries;
    resistor.value = kStartOhms;
    resistor.step = kStepOhms;
    sweepPlan.sweepSlot = 1;
    sweepPlan.shownSlot = 1;
    // Points are plotted for steps from firstStep up to but not including sweepSteps, and at least
    // once. So sweepSteps of 5 from step 1 gives four points, at 10, 30, 50 and 70 ohms.
    sweepPlan.sweepStep = firstStep;
    sweepPlan.sweepSteps = sweepSteps;
}

struct Pixel {
    int x;
    int y;
    bool operator==(const Pixel&) const = default;
};

// Where the point of a series resistance in front of the floored short circuit lands.
Pixel expectedMarker(double seriesOhms, double verticalScale) {
    // A load of exactly zero is raised to 1e-14 in both parts before evaluation, so the expected
    // impedance includes it. Against 50 ohms, 10 ohms gives gamma = -40/60 = -0.667 and column 432
    // - 134.9 = 297; 30 ohms gives -0.25 and column 381; 50 ohms lands on the centre, column 432.
    // The row stays at 100 times the vertical scale, because the imaginary part is negligible.
    const std::complex<double> z(1e-14 + seriesOhms, 1e-14);
    const std::complex<double> gamma = (z - 50.0) / (z + 50.0);
    return {static_cast<int>(std::lround(202.3 * gamma.real() + 432)),
            static_cast<int>(std::lround((100 - 85 * gamma.imag()) * verticalScale))};
}

// A value as the chart prints it: ten columns, right aligned, four decimals, so 10 becomes three
// spaces and then 10.0000. The padding is part of the comparison, so a change of width in the
// screen's format fails the tests that use this.
std::string readout(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%10.4f", value);
    return text;
}

// Turns a row of the unscaled layout into a row of the adapter, rounded to the nearest. Only
// positions that the screen itself scales go through here; the banner, the R and X box and the
// slot rows are expected at the same rows on each adapter tested.
int scaled(double row, double verticalScale) {
    return static_cast<int>(std::lround(row * verticalScale));
}

// Matches the whole string, spaces included, not a part of it.
bool hasText(const Events& events, const std::string& text) {
    return std::any_of(events.begin(), events.end(), [&](const RecordedEvent& event) {
        return event.op == TraceOp::outText && event.text == text;
    });
}

// 'A' admittance block, 'R' reflection block, '-' neither, 'B' both.
char readoutShown(const Events& slice) {
    // Each block is recognised by one caption that must be drawn in full. Returning B or - rather
    // than stopping at the first match lets a comparison catch both blocks drawn over each other,
    // or none at all.
    const bool admittance = hasText(slice, "Real-Y = G = ");
    const bool reflection = hasText(slice, "Gamma Magnitude = ");
    return admittance ? (reflection ? 'B' : 'A') : (reflection ? 'R' : '-');
}

Events ofOp(const Events& events, TraceOp op) {
    Events matching;
    std::copy_if(events.begin(), events.end(), std::back_inserter(matching),
                 [op](const RecordedEvent& event) { return event.op == op; });
    return matching;
}

// The search starts at from, but the index returned counts from the start of events, so it can be
// used directly as a subscript or as the next from. It is -1 when nothing matches, which is why
// callers assert on it before subscripting. from must not exceed the number of events.
std::ptrdiff_t indexOf(const Events& events, TraceOp op, std::ptrdiff_t from = 0) {
    const auto found = std::find_if(events.begin() + from, events.end(),
                                    [op](const RecordedEvent& event) { return event.op == op; });
    return found == events.end() ? -1 : found - events.begin();
}

// Corners are inclusive, as the drawing calls record them: a box from 50 to 139 covers 90 columns.
// For text events only the first corner is compared.
struct Box {
    int x1, y1, x2, y2;
    bool operator==(const Box&) const = default;
};

Box boxOf(const RecordedEvent& event) {
    return {event.x1, event.y1, event.x2, event.y2};
}

// Inclusive on every side, so boxes that share just one row or column of pixels count as
// overlapping.
bool overlap(const Box& a, const Box& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// Holds the emulated PC for one test. Starting it again replaces the host, so a loop over cases
// sees only its own events; references obtained from events() before that must not be used
// afterwards.
class ChartScreenTest : public ::testing::Test {
  protected:
    void startPcAfterStartUp(const VideoSetup& video) {
        host = std::make_unique<ChartHost>(video.adapter);
        // The qualification is needed: the plain name would find this member function instead of
        // the helper.
        testing::startPcAfterStartUp(*host, video);
    }
    // The key is queued before the screen starts, because the call does not come back until the
    // screen has consumed it. The tests rely on two results: -1 when the screen returns to its
    // caller and 0 when Escape ends the program.
    int run(std::uint8_t endKey = kAnyKey) {
        host->typeCodes({endKey});
        return testing::runUntilExit(runChartScreen);
    }
    const Events& events() const { return host->events(); }

    std::unique_ptr<ChartHost> host;
};

// --- The screen before the first point -----------------------------------------------

class ChartScreenLayout : public ChartScreenTest,
                          public ::testing::WithParamInterface<VideoSetup> {};

TEST_P(ChartScreenLayout, DrawsGridBannerCaptionsInOrder) {
    const VideoSetup video = GetParam();
    startPcAfterStartUp(video);
    // Two steps plot a single point, enough to get past the layout to the first bar.
    stageResistorSweep(2);
    ASSERT_EQ(run(), -1);

    ASSERT_FALSE(events().empty());
    EXPECT_EQ(events().front().op, TraceOp::graphMode);
    EXPECT_EQ(events().front().value, video.graphMode);
    // Event 0 is the switch to graphics mode, so the pixels are checked from event 1 on; text or a
    // box drawn among them would fail here with its index.
    for (std::size_t i = 1; i <= 1065; ++i) {
        ASSERT_EQ(events()[i].op, TraceOp::putPixel) << "event " << i;
    }

    // After the grid's nine labels: the banner, its box, the readout box, the captions.
    Events layout;
    // The first bar is the first point's marker, so stopping there leaves only what is drawn once,
    // before the sweep. Texts and rectangles are kept in the order they were drawn, which is what
    // the table below is compared with.
    for (const RecordedEvent& event : events()) {
        if (event.op == TraceOp::bar) {
            break;
        }
        if (event.op == TraceOp::outText || event.op == TraceOp::rectangle) {
            layout.push_back(event);
        }
    }
    ASSERT_GE(layout.size(), 9u + 8u);
    const struct {
        TraceOp op;
        Box at;
        const char* text;  // nullptr: the banner, checked below
    } expected[] = {
        {TraceOp::outText, {5, 1, 0, 0}, nullptr},
        {TraceOp::outText, {6, 11, 0, 0}, nullptr},
        {TraceOp::rectangle, {0, 0, 280, 20}, ""},
        {TraceOp::rectangle, {0, 37, 140, 70}, ""},
        {TraceOp::outText, {490, scaled(183, video.verticalScale), 0, 0}, "Z0 = "},
        {TraceOp::outText, {2, 40, 0, 0}, "Z-in = R + jX."},
        {TraceOp::outText, {2, 50, 0, 0}, "R  =  "},
        {TraceOp::outText, {2, 60, 0, 0}, "X  =  "},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Skips the nine grid labels, so entry 0 of the table is compared with the tenth text or
        // rectangle.
        const RecordedEvent& event = layout[9 + i];
        SCOPED_TRACE("layout item " + std::to_string(i));
        EXPECT_EQ(event.op, expected[i].op);
        if (event.op == TraceOp::rectangle) {
            EXPECT_EQ(boxOf(event), expected[i].at);
        } else {
            EXPECT_EQ((Pixel{event.x1, event.y1}), (Pixel{expected[i].at.x1, expected[i].at.y1}));
        }
        // Rectangles carry no text to compare, and the two banner lines are checked after the loop
        // by their content, since their exact wording depends on the product constants.
        if (expected[i].text != nullptr && event.op == TraceOp::outText) {
            EXPECT_EQ(event.text, expected[i].text);
        }
    }

    const std::string productLine = layout[9].text;
    const std::string makerLine = layout[10].text;
    EXPECT_NE(productLine.find(kProductName), std::string::npos) << productLine;
    EXPECT_NE(productLine.find(kProductYear), std::string::npos) << productLine;
    EXPECT_NE(makerLine.find(kMakerName), std::string::npos) << makerLine;
    EXPECT_EQ(makerLine.front(), ' ') << "the maker's name is indented";
    constexpr int kGlyphColumns = 8;
    // The banner box ends at column 280. With glyphs 8 columns wide, 34 characters starting at
    // column 5 end at 277 and fit, while 35 reach 285 and do not. A longer product or maker name
    // is caught here.
    EXPECT_LE(5 + kGlyphColumns * static_cast<int>(productLine.size()), 280) << productLine;
    EXPECT_LE(6 + kGlyphColumns * static_cast<int>(makerLine.size()), 280) << makerLine;
}

INSTANTIATE_TEST_SUITE_P(Adapters, ChartScreenLayout,
                         ::testing::Values(testing::kVga, testing::kCga, testing::kHercules),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// --- Sweep length, the points and the readout switch ---------------------------------

struct SweepCase {
    const char* name;
    std::int16_t firstStep;
    std::int16_t sweepSteps;
    // Its length is also the expected number of points, so a case states both in one string.
    const char* readouts;  // one letter per plotted point, see readoutShown
};

// The reflection block appears only on the last point, and only when the sweep plots more than
// one. Six steps give five points, AAAAR; two steps give one point, which keeps the block chosen
// by the display options. A first step of 5 with an end of 3 still plots once, at the staged 10
// ohms.
constexpr SweepCase kSweepCases[] = {
    {"OneStepStillPlotsOnce", 1, 1, "A"},
    {"TwoStepsKeepTheScriptsReadout", 1, 2, "A"},
    {"ThreeStepsSwitchOnTheLastPoint", 1, 3, "AR"},
    {"SixSteps", 1, 6, "AAAAR"},
    {"StartingPastTheEndPlotsOnceWithoutSwitch", 5, 3, "A"},
};

TEST_F(ChartScreenTest, PlotsOnePointPerStepThenBeepsAndWaits) {
    for (const SweepCase& c : kSweepCases) {
        SCOPED_TRACE(c.name);
        startPcAfterStartUp(testing::kVga);
        stageResistorSweep(c.sweepSteps, c.firstStep);
        // Set again for each case, so that it starts from the admittance block whatever the case
        // before left behind.
        displayOptions.showAdmittance = 1;
        ASSERT_EQ(run(), -1) << "returns to its caller after a key that is not Escape";

        const std::vector<Events> slices = plottedPoints(events());
        ASSERT_EQ(slices.size(), std::strlen(c.readouts));
        for (std::size_t i = 0; i < slices.size(); ++i) {
            const RecordedEvent& bar = slices[i].front();
            // Point i is at 10 + 20i ohms. The marker is five columns by three rows about its
            // centre: point 1, at 30 ohms, is centred on column 381, row 100, and fills columns
            // 379 to 383 and rows 99 to 101.
            const Pixel centre =
                expectedMarker(kStartOhms + kStepOhms * static_cast<double>(i), 1.0);
            EXPECT_EQ(boxOf(bar), (Box{centre.x - 2, centre.y - 1, centre.x + 2, centre.y + 1}))
                << "point " << i;
            EXPECT_EQ(readoutShown(slices[i]), c.readouts[i]) << "point " << i;
        }
        // The marker position kept in the display options must be that of the last point drawn,
        // since later code may use it once the sweep is over.
        EXPECT_EQ(
            displayOptions.markerX,
            expectedMarker(kStartOhms + kStepOhms * static_cast<double>(slices.size() - 1), 1.0).x);

        // After the last point: the beep, the key, text mode 2 and a cleared console.
        const Events& last = slices.back();
        // The search is confined to the last slice, so a beep given at an earlier point would not
        // be found here; the count over the whole log below then shows that there is no second
        // one.
        const auto beep = std::find_if(last.begin(), last.end(), [](const RecordedEvent& event) {
            return event.op == TraceOp::sound && event.value == 150;
        });
        ASSERT_NE(beep, last.end());
        const std::ptrdiff_t key = indexOf(last, TraceOp::key, beep - last.begin());
        ASSERT_GE(key, 0) << "the key wait follows the beep";
        const Events sounds = ofOp(events(), TraceOp::sound);
        // Sound events with value 0 are left out of the count, so just the ones that start a tone
        // are counted.
        EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(),
                                [](const RecordedEvent& event) { return event.value != 0; }),
                  1)
            << "one beep";
        EXPECT_EQ(last[static_cast<std::size_t>(key)].value, kAnyKey);
        // With the key at index k, a size of k + 3 leaves room for exactly two events after it:
        // the text mode at k + 1 and the clear at k + 2. Anything more drawn or sounded after the
        // key fails here.
        ASSERT_EQ(last.size(), static_cast<std::size_t>(key) + 3);
        EXPECT_EQ(last[last.size() - 2].op, TraceOp::textMode);
        EXPECT_EQ(last[last.size() - 2].value, 2);
        EXPECT_EQ(last.back().op, TraceOp::clearScreen);
        EXPECT_FALSE(graphicsActive());
    }
}

TEST_F(ChartScreenTest, EscapeAtTheLastPointEndsTheProgramInTextMode) {
    startPcAfterStartUp(testing::kVga);
    stageResistorSweep(3);
    EXPECT_EQ(run(kKeyEscape), 0);

    // Searches after this start at the key, so the text mode found is the one that Escape causes.
    // Unlike the ordinary return, this way out does not clear the console.
    const std::ptrdiff_t key = indexOf(events(), TraceOp::key);
    ASSERT_GE(key, 0);
    EXPECT_EQ(ofOp(events(), TraceOp::bar).size(), 2u);
    const std::ptrdiff_t textMode = indexOf(events(), TraceOp::textMode, key);
    EXPECT_GT(textMode, key) << "RestoreCrtMode before the program ends";
    EXPECT_EQ(indexOf(events(), TraceOp::clearScreen, key), -1);
    EXPECT_FALSE(graphicsActive());
}

// --- What each step clears, and what it never touches --------------------------------

class ChartScreenClearing : public ChartScreenTest,
                            public ::testing::WithParamInterface<VideoSetup> {};

TEST_P(ChartScreenClearing, ClearsOnlyTheReadoutsAndKeepsEveryBar) {
    const VideoSetup video = GetParam();
    startPcAfterStartUp(video);
    stageResistorSweep(5);
    ASSERT_EQ(run(), -1);

    const double s = video.verticalScale;
    // In the order the screen clears them, since the whole list is compared. Only the readout area
    // scales with the adapter; the other three keep their rows.
    const std::vector<Box> expectedAreas = {
        {50, 50, 139, 69},                         // R and X values
        {1, scaled(150, s), 250, scaled(199, s)},  // readout area
        {1, 80, 8, 139},                           // star column
        {60, 80, 180, 89},                         // value row of slot 1
    };
    const std::vector<Events> slices = plottedPoints(events());
    ASSERT_EQ(slices.size(), 4u);
    Events bars;
    for (const Events& slice : slices) {
        bars.push_back(slice.front());
        std::vector<Box> areas;
        for (std::size_t i = 0; i < slice.size(); ++i) {
            if (slice[i].op != TraceOp::setViewPort) {
                continue;
            }
            areas.push_back(boxOf(slice[i]));
            // The two reads below look ahead, so the slice must still hold two events. The three
            // calls have to come as a run: the clear acts on the viewport just set, and the
            // defaults end its effect before anything else is drawn.
            ASSERT_LT(i + 2, slice.size());
            EXPECT_EQ(slice[i + 1].op, TraceOp::clearViewPort);
            EXPECT_EQ(slice[i + 2].op, TraceOp::graphDefaults);
        }
        EXPECT_EQ(areas, expectedAreas);
    }

    // The frame is the one captured at the key wait, because by the time run returns the screen is
    // back in text mode.
    ASSERT_NE(host->frameAtKeyWait, nullptr);
    const Framebuffer& frame = *host->frameAtKeyWait;
    const int markerIndex = frame.maxColor >= 12 ? 12 : 1;  // monochrome: any colour is white
    for (const RecordedEvent& bar : bars) {
        for (const Box& area : expectedAreas) {
            // The events show that no cleared area reaches a marker, and the pixel check below
            // shows that the marker is still whole in the final frame. The second also catches
            // other drawing over a bar, such as a later text or line.
            EXPECT_FALSE(overlap(boxOf(bar), area)) << "bar at " << bar.x1 << ", " << bar.y1;
        }
        for (int y = bar.y1; y <= bar.y2; ++y) {
            for (int x = bar.x1; x <= bar.x2; ++x) {
                EXPECT_EQ(frame.at(x, y), markerIndex) << "bar pixel " << x << ", " << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, ChartScreenClearing,
                         ::testing::Values(testing::kVga, testing::kHercules),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// --- The load floors ------------------------------------------------------------------

struct LoadCase {
    const char* name;
    double loadR, loadX;
    double flooredR, flooredX;
};

// Resistance below 1e-14 is raised to it, negative values included. Reactance is judged by its
// size: -1e-15 is too small and becomes +1e-14, losing its sign, while -1e-14 is just large enough
// and stays as it is.
constexpr LoadCase kLoadCases[] = {
    {"ShortCircuit", 0, 0, 1e-14, 1e-14},
    {"NegativeResistanceTinyNegativeReactance", -5, -1e-15, 1e-14, 1e-14},
    {"TinyResistance", 1e-15, 3, 1e-14, 3},
    {"OrdinaryLoadUntouched", 25, -1e-14, 25, -1e-14},
};

TEST_F(ChartScreenTest, FloorsTheLoadBeforeEveryEvaluation) {
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.name);
        startPcAfterStartUp(testing::kVga);
        resetCircuit();  // no parts: the input impedance is the load itself
        circuit.loadR = c.loadR;
        circuit.loadX = c.loadX;
        // Sweeping the frequency changes no part value, and with no parts the input impedance does
        // not depend on it. The floored load must therefore come through unchanged, which is why
        // the comparisons below are exact.
        sweepPlan.sweepSlot = kFrequencySlot;
        sweepPlan.sweepStep = 1;
        sweepPlan.sweepSteps = 3;
        ASSERT_EQ(run(), -1);
        EXPECT_EQ(circuit.loadR, c.flooredR);
        EXPECT_EQ(circuit.loadX, c.flooredX);
        EXPECT_EQ(circuit.inputR, c.flooredR);
        EXPECT_EQ(circuit.inputX, c.flooredX);
    }
}

// --- The star and the value row of the shown slot -------------------------------------

Events textsAt(const Events& events, int x, int y) {
    // Matches the exact starting position and keeps the drawing order, so callers can tell a text
    // drawn twice from one drawn once.
    Events found;
    for (const RecordedEvent& event : ofOp(events, TraceOp::outText)) {
        if (event.x1 == x && event.y1 == y) {
            found.push_back(event);
        }
    }
    return found;
}

// The row says what was plotted while the student looks at the point: it is rewritten
// before the pause, not after it.
TEST_F(ChartScreenTest, RewritesTheShownValueBeforeThePauseWithThePlottedValue) {
    startPcAfterStartUp(testing::kVga);
    stageResistorSweep(4);
    ASSERT_EQ(run(), -1);

    const std::vector<Events> slices = plottedPoints(events());
    ASSERT_EQ(slices.size(), 3u);
    for (std::size_t i = 0; i < slices.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        const Events& slice = slices[i];
        // Splits the slice at the pause: the value must be written once before it, and not again
        // after it.
        const std::ptrdiff_t pause = indexOf(slice, TraceOp::delay);
        ASSERT_GE(pause, 0);
        EXPECT_EQ(slice[static_cast<std::size_t>(pause)].value, 2);
        // Slot n has its row at 70 + 10n, so slot 1 is at 80. The star stands in column 1 and the
        // value in column 60.
        const Events stars = textsAt(slice, 1, 80);
        ASSERT_EQ(stars.size(), 1u);
        EXPECT_EQ(stars.front().text, "*");

        const Events before(slice.begin(), slice.begin() + pause);
        const Events values = textsAt(before, 60, 80);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values.front().text, readout(kStartOhms + kStepOhms * static_cast<double>(i)));
        EXPECT_TRUE(textsAt(Events(slice.begin() + pause, slice.end()), 60, 80).empty());
    }
}

TEST_F(ChartScreenTest, AShownWireSlotIsStarredButNeverRewritten) {
    startPcAfterStartUp(testing::kVga);
    stageResistorSweep(4);
    sweepPlan.shownSlot = 2;  // a wire
    ASSERT_EQ(run(), -1);

    for (const Events& slice : plottedPoints(events())) {
        ASSERT_EQ(textsAt(slice, 1, 90).size(), 1u);
        EXPECT_TRUE(textsAt(slice, 60, 90).empty());
        // Column 60 is where a value row's viewport begins, and the other cleared areas start at 1
        // or 50. Checking the column alone therefore also shows that the row of slot 1, which is
        // being swept but not shown, is left alone.
        for (const RecordedEvent& area : ofOp(slice, TraceOp::setViewPort)) {
            EXPECT_NE(area.x1, 60) << "no value row cleared";
        }
    }
}

// A plan whose switch names no slot: the star goes to the row the number gives, but no
// value row is read or rewritten.
TEST_F(ChartScreenTest, AShownSlotOutsideTheSlotsRewritesNoValue) {
    startPcAfterStartUp(testing::kVga);
    stageResistorSweep(3);
    sweepPlan.shownSlot = 9;
    ASSERT_EQ(run(), -1);

    const std::vector<Events> slices = plottedPoints(events());
    ASSERT_EQ(slices.size(), 2u);
    for (const Events& slice : slices) {
        // Slot 9 by the row rule is 70 + 90 = 160.
        EXPECT_EQ(textsAt(slice, 1, 160).size(), 1u);
        EXPECT_TRUE(textsAt(slice, 60, 160).empty());
        for (const RecordedEvent& area : ofOp(slice, TraceOp::setViewPort)) {
            EXPECT_NE(area.x1, 60) << "no value row cleared";
        }
    }
}

// Slot 1 steps 10, 30, then 50 ohms with the switch; slot 2 then steps 0, 5 ohms. The
// first point after the switch uses slot 1's last step: its row is rewritten once more,
// before the new shown row.
TEST_F(ChartScreenTest, TheStarAndTheValueRowsFollowTheSlotSwitch) {
    startPcAfterStartUp(testing::kVga);
    stageResistorSweep(5);
    // No value is set here, so slot 2 keeps the 0 ohms of the reset and its first plotted value is
    // 0.
    PartSlot& second = slotAt(2);
    second.kind = PartKind::resistor;
    second.link = kLinkSeries;
    second.step = 5;
    sweepPlan.switchAtStep = 3;
    sweepPlan.switchToSlot = 2;
    sweepPlan.shownSlotAfterSwitch = 2;
    ASSERT_EQ(run(), -1);

    struct PointRows {
        int starRow;
        std::vector<std::pair<int, std::string>> valuesWritten;  // row and text, in order
    };
    // The third point is where the switch shows: the star has already moved to row 90, yet row 80
    // is written once more with the 50 ohms now in the circuit. The fourth point touches row 90
    // only.
    const PointRows expected[] = {
        {80, {{80, readout(10)}}},
        {80, {{80, readout(30)}}},
        {90, {{80, readout(50)}, {90, readout(0)}}},
        {90, {{90, readout(5)}}},
    };
    const std::vector<Events> slices = plottedPoints(events());
    ASSERT_EQ(slices.size(), std::size(expected));
    for (std::size_t i = 0; i < slices.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_EQ(textsAt(slices[i], 1, expected[i].starRow).size(), 1u);
        std::vector<std::pair<int, std::string>> written;
        // Walks the slice once instead of asking for each row in turn, because the order between
        // the two rows is part of what is checked.
        for (const RecordedEvent& event : slices[i]) {
            if (event.op == TraceOp::outText && event.x1 == 60 && event.y1 >= 80) {
                written.emplace_back(event.y1, event.text);
            }
        }
        EXPECT_EQ(written, expected[i].valuesWritten);
    }
}

// --- The target cross and points off the screen ---------------------------------------

class ChartScreenCross : public ChartScreenTest,
                         public ::testing::WithParamInterface<VideoSetup> {};

TEST_P(ChartScreenCross, StandsAtTheMarkedReflectionEveryStep) {
    const VideoSetup video = GetParam();
    startPcAfterStartUp(video);
    stageResistorSweep(3);
    displayOptions.showTargetMark = 1;  // at the reset mark, 0.5 + j0
    ASSERT_EQ(run(), -1);

    // Gamma of 0.5 + j0 lies at column 432 + 202.3 × 0.5 = 533.15, rounded to 533. The arms reach
    // 8 columns to each side and 5 rows up and down; the centre row scales with the adapter, the
    // arm length does not.
    const int row = scaled(100, video.verticalScale);
    for (const Events& slice : plottedPoints(events())) {
        const Events lines = ofOp(slice, TraceOp::line);
        const auto count = [&](const Box& wanted) {
            return std::count_if(lines.begin(), lines.end(), [&](const RecordedEvent& event) {
                return boxOf(event) == wanted;
            });
        };
        EXPECT_EQ(count({525, row, 541, row}), 1);
        EXPECT_EQ(count({533, row - 5, 533, row + 5}), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, ChartScreenCross,
                         ::testing::Values(testing::kVga, testing::kHercules),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ChartScreenTest, APointFarOffTheScreenStaysOffIt) {
    startPcAfterStartUp(testing::kVga);
    stageResistorSweep(2);
    // Replaces the staged 10 ohms. Gamma is (-49.99 - 50) / (-49.99 + 50) = -99.99 / 0.01 = -9999,
    // so the column would be about -2,022,366, far outside what a 16-bit coordinate can hold.
    slotAt(1).value = -49.99;  // a negative resistance: |gamma| near 10^4, far left
    ASSERT_EQ(run(), -1);

    const Events bars = ofOp(events(), TraceOp::bar);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_LE(bars.front().x1, bars.front().x2) << "the corners must not wrap round";
    EXPECT_LT(bars.front().x2, 0);
    ASSERT_NE(host->frameAtKeyWait, nullptr);
    const Framebuffer& frame = *host->frameAtKeyWait;
    // Row 100 is where the real axis lies at this adapter's scale, so a marker wrapped or clamped
    // back onto the screen would leave its colour there.
    for (int x = 0; x < frame.width; ++x) {
        EXPECT_NE(frame.at(x, 100), 12) << "marker colour at column " << x;
    }
}

// --- A measured load ---------------------------------------------------------------------

// Four measured points, one a MHz, as reflection coefficients against 50 ohms.
constexpr double kMeasuredFromMHz = 100;
// The last point, gamma 0, is 50 ohms exactly. None of them is 1, for which the conversion to
// impedance would divide by zero.
constexpr std::complex<double> kMeasuredGammas[] = {{0.1, 0.2}, {0.3, -0.1}, {-0.2, 0.4}, {0, 0}};

std::complex<double> impedanceOfGamma(std::complex<double> gamma) {
    // For 0.1 + j0.2 this gives 50 × (1.1 + j0.2) / (0.9 - j0.2) = 55.88 + j23.53 ohms.
    return 50.0 * (1.0 + gamma) / (1.0 - gamma);
}

// The file's reflection coefficient at f: a point's own, or the straight line between two.
std::complex<double> measuredGammaAt(double frequencyMHz) {
    // With one point a MHz, the distance from the first frequency is the index itself. At 100.25
    // MHz it is 0.25, so a quarter of the way from 0.1 + j0.2 to 0.3 - j0.1: 0.15 + j0.125. The
    // reflection coefficient is interpolated, not the impedance, which would give other figures
    // between points. Use it only from 100 MHz up to less than 104; at 103 the last point is
    // returned, as there is no next one.
    const double place = frequencyMHz - kMeasuredFromMHz;
    const auto below = static_cast<std::size_t>(std::floor(place));
    if (below + 1 >= std::size(kMeasuredGammas)) {
        return kMeasuredGammas[below];
    }
    const double fraction = place - static_cast<double>(below);
    return kMeasuredGammas[below] +
           fraction * (kMeasuredGammas[below + 1] - kMeasuredGammas[below]);
}

struct MeasuredSweepCase {
    const char* name;
    double stepMHz;
    std::int16_t sweepSteps;
};

// Both sweeps end on the file's last point, 103 MHz: four points 1 MHz apart, or thirteen points
// 0.25 MHz apart. Quarters are exact in binary, so the whole frequencies fall exactly on the
// file's points.
constexpr MeasuredSweepCase kMeasuredSweeps[] = {
    {"OnTheFilesPoints", 1, 5},
    {"BetweenThePoints", 0.25, 14},
};

using MeasuredLoadSweep = ChartScreenTest;

// At every step the load is the file's impedance at the step's frequency: the R and X
// readouts show it, to their four decimals, in front of a plain wire.
TEST_F(MeasuredLoadSweep, EveryStepShowsTheFilesImpedanceAtItsFrequency) {
    MeasuredLoad load{.name = "ant.s1p", .data = {}};
    for (std::size_t i = 0; i < std::size(kMeasuredGammas); ++i) {
        load.data.points.push_back({.frequencyMHz = kMeasuredFromMHz + static_cast<double>(i),
                                    .gammaRe = kMeasuredGammas[i].real(),
                                    .gammaIm = kMeasuredGammas[i].imag()});
    }
    for (const MeasuredSweepCase& c : kMeasuredSweeps) {
        SCOPED_TRACE(c.name);
        startPcAfterStartUp(testing::kVga);
        resetCircuit();
        frequencyMHz() = kMeasuredFromMHz;
        slotAt(kFrequencySlot).step = c.stepMHz;
        sweepPlan.sweepSlot = kFrequencySlot;
        sweepPlan.shownSlot = kFrequencySlot;
        sweepPlan.sweepStep = 1;
        sweepPlan.sweepSteps = c.sweepSteps;
        // Lives for one pass of the loop and is given the address of load, which is declared
        // outside the loop and so outlives it.
        const MeasuredLoadHold held(&load);
        ASSERT_EQ(run(), -1);

        const std::vector<Events> slices = plottedPoints(events());
        ASSERT_EQ(slices.size(), static_cast<std::size_t>(c.sweepSteps - 1));
        for (std::size_t i = 0; i < slices.size(); ++i) {
            const double f = kMeasuredFromMHz + c.stepMHz * static_cast<double>(i);
            SCOPED_TRACE(f);
            const std::complex<double> z = impedanceOfGamma(measuredGammaAt(f));
            // The R value is written at column 50, row 50 and the X value at row 60, once each per
            // point.
            const Events r = textsAt(slices[i], 50, 50);
            const Events x = textsAt(slices[i], 50, 60);
            ASSERT_EQ(r.size(), 1u);
            ASSERT_EQ(x.size(), 1u);
            EXPECT_EQ(r.front().text, readout(z.real()));
            EXPECT_EQ(x.front().text, readout(z.imag()));
        }
    }
}

// Past the file's last point there is no measured impedance: the load stays the last
// one measured rather than jumping to anything made up.
TEST_F(MeasuredLoadSweep, BeyondTheFilesRangeTheLoadStaysAsItWas) {
    const MeasuredLoad load{
        .name = "ant.s1p",
        .data = {.referenceOhms = 50, .points = {{100, 0.2, 0.1}, {101, -0.3, 0.2}}}};
    startPcAfterStartUp(testing::kVga);
    resetCircuit();
    frequencyMHz() = 100;
    sweepPlan.sweepSlot = kFrequencySlot;
    sweepPlan.sweepStep = 1;
    sweepPlan.sweepSteps = 4;
    const MeasuredLoadHold held(&load);
    // The starting frequency is in the file, so the load can be taken; after the sweep has run
    // past 101 MHz the same call must refuse.
    EXPECT_TRUE(takeMeasuredLoad());
    ASSERT_EQ(run(), -1);
    EXPECT_FALSE(takeMeasuredLoad()) << "at 103 MHz";
    // The values are read after the refused call as well, so that call must not have altered the
    // load either. The last measured point gives 25.14 + j11.56 ohms.
    const std::complex<double> last = impedanceOfGamma({-0.3, 0.2});
    EXPECT_NEAR(circuit.loadR, last.real(), 1e-12);
    EXPECT_NEAR(circuit.loadX, last.imag(), 1e-12);
}

// A point that reflects more than it is sent (a faulty calibration) would lie outside the
// chart: its negative resistance is floored, and the chart shows it on its rim, with
// the measured reactance.
TEST_F(MeasuredLoadSweep, APointOfNoPassiveLoadIsShownAtTheRim) {
    const MeasuredLoad load{
        .name = "ant.s1p",
        .data = {.referenceOhms = 50, .points = {{100, 1.1, 0.3}, {101, 0, 1.2}}}};
    startPcAfterStartUp(testing::kVga);
    resetCircuit();
    frequencyMHz() = 100;
    sweepPlan.sweepSlot = kFrequencySlot;
    sweepPlan.sweepStep = 1;
    // Two steps plot only the point at 100 MHz, the one the expectations below are worked from.
    sweepPlan.sweepSteps = 2;
    const MeasuredLoadHold measured(&load);
    ASSERT_EQ(run(), -1);
    // 1.1 + j0.3 converts to -150 + j300 ohms. With the resistance raised to 1e-14 and the
    // reactance kept at 300, the load is all but purely reactive, and such a load reflects with
    // magnitude 1, which is the rim.
    EXPECT_NEAR(circuit.gammaMag, 1, 1e-12);
    EXPECT_NEAR(circuit.loadX, impedanceOfGamma({1.1, 0.3}).imag(), 1e-9);
}

}  // namespace
}  // namespace smith
