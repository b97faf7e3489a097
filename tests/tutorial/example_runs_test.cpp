// The 24 worked examples run in-process, section by section, as the student sees them:
// the pages and the pager, the number of plotted points, the impedance and readout
// values at named points, the parts panel, the star and the target cross.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/readout_text.h"
#include "platform/graphics.h"
#include "prompts/prompts.h"
#include "tutorial_run.h"

namespace smith {
namespace {

using testing::chartScreens;
using testing::Events;
using testing::hasText;
using testing::plottedPoints;
using testing::readsAs;
using testing::RecordedEvent;
using testing::ScriptedHost;
using testing::textAt;

// Compared character for character by expectedLines, so the leading spaces and the dots are part
// of the expected output.
constexpr const char* kPagerPrompt =
    "  ......press any key to continue, ESC to exit, M to MENU.....";
// The order counts: the numbering test walks the sections in this order and expects 101 to 124
// without a gap. It is a char array with no terminating zero, so a range-for visits just the six
// letters. A string literal would add a seventh, '\0'.
constexpr char kSectionOrder[] = {'R', 'L', 'T', 'M', 'W', 'N'};

// Positions of the chart screen's values (VGA: rows unscaled).
constexpr int kImpedanceColumn = 50;
constexpr int kResistanceRow = 50;
constexpr int kReactanceRow = 60;
constexpr int kPanelValueColumn = 60;
constexpr int kStarColumn = 1;
// The panel's rows are 10 pixels apart: slot 1 is at row 80, slot 4 at 110 and slot 6, the
// frequency row, at 130.
int panelRow(int slot) {
    return 10 * slot + 70;
}

// Result of one complete section run. The unique_ptr makes it movable but not copyable.
struct SectionRun {
    std::unique_ptr<ScriptedHost> host;  // stays installed after the run: keep it alive
    int exitCode = 0;
    Events events;
    std::vector<std::string> lines;
    std::map<int, Events> chartOf;  // by example number
};

// Runs one section on a new host and files its chart screens under example numbers. The keys must
// be typed before the run, which reads them as it goes.
SectionRun runSectionOnFreshPc(char letter) {
    SectionRun run;
    run.host = std::make_unique<ScriptedHost>();
    testing::startTutorialPc(*run.host);
    testing::typeKeysFor(*run.host, letter);
    run.exitCode = testing::runUntilExit([letter] { runSection(letter); });
    run.events = run.host->events();
    run.lines = run.host->linesWritten();
    const std::vector<Events> charts = chartScreens(run.events);
    const auto examples = findSection(letter)->examples;
    // Charts are matched to examples by position alone, the first chart to the first example and
    // so on. The loop stops at the shorter list, so an example without a chart gets no entry and
    // chartOfExample returns an empty list for it.
    for (std::size_t i = 0; i < examples.size() && i < charts.size(); ++i) {
        run.chartOf[examples[i].number] = charts[i];
    }
    return run;
}

// Every section is run once, on its own fresh PC, and shared by the tests below.
const SectionRun& sectionRun(char letter) {
    // A std::map never moves its nodes, so references returned for earlier sections stay valid
    // while later ones are added. The tests hold such references and pointers into these runs.
    static std::map<char, SectionRun> runs;
    auto found = runs.find(letter);
    if (found == runs.end()) {
        found = runs.emplace(letter, runSectionOnFreshPc(letter)).first;
    }
    return found->second;
}

// Searches the sections in order and runs each one it reaches for the first time. An early example
// therefore costs few runs, while an unknown number costs all six and yields an empty list.
const Events& chartOfExample(int number) {
    for (char letter : kSectionOrder) {
        const SectionRun& run = sectionRun(letter);
        if (const auto chart = run.chartOf.find(number); chart != run.chartOf.end()) {
            return chart->second;
        }
    }
    // Static because the function returns a reference, which must outlive the call.
    static const Events none;
    return none;
}

// --- Points, impedances and readouts of every example -------------------------------

constexpr int kLast = 0;  // the last plotted point

enum class Readout { conductance, susceptance, gammaMagnitude, gammaAngle, returnLoss, vswr };

// A readout line is a caption at column 10 and, on the same row, a value at a column of its own.
struct ReadoutPlace {
    const char* caption;
    int captionRow;
    int valueColumn;
};

// Conductance and gamma magnitude share row 150 and value column 142, and susceptance and gamma
// angle share row 160 and column 154. The position alone cannot tell the two blocks apart, so the
// tests check the caption as well.
ReadoutPlace placeOf(Readout readout) {
    switch (readout) {
        case Readout::conductance:
            return {"Real-Y = G = ", 150, 142};
        case Readout::susceptance:
            return {"Imag.-Y = B = ", 160, 154};
        case Readout::gammaMagnitude:
            return {"Gamma Magnitude = ", 150, 142};
        case Readout::gammaAngle:
            return {"Gamma Angle (deg) = ", 160, 154};
        case Readout::returnLoss:
            return {"Return Loss (dB.) =", 170, 154};
        case Readout::vswr:
            return {"  VSWR = ", 180, 140};
    }
    // Reached only for a value outside the enumeration, since the switch handles all six; the
    // caption is then null.
    return {};
}

// Expected values are kept as text and go through readsAs, so the table lists what the student
// reads and not raw floating-point numbers.
struct ImpedanceAt {
    int point;  // from 1, or kLast
    const char* r;
    const char* x;
};

struct ReadoutAt {
    int point;
    Readout readout;
    const char* value;
};

struct ExampleCase {
    int number;
    std::size_t points;
    std::vector<ImpedanceAt> impedances;
    std::vector<ReadoutAt> readouts;
};

// The values can be checked by hand against 50 ohms. Example 101 ends at 140 ohms: (140 - 50) /
// (140 + 50) = 0.4737, angle 0. Example 104 starts at 40 - j20: 1 / Z = (40 + j20) / 2000, shown
// in thousandths as 20.00 and 10.00. Its admittance is read at point 39 of 40, and that of 114 at
// point 14 of 15, because the last point shows the reflection readout instead.
const ExampleCase kExamples[] = {
    {101,
     29,
     {{1, "0.0000", "0.0000"}, {11, "50.00", "0.00"}, {kLast, "140.00", "0.00"}},
     {{kLast, Readout::gammaMagnitude, "0.4737"}, {kLast, Readout::gammaAngle, "0.0"}}},
    {102, 20, {{1, "50.00", "-100.00"}, {11, "50.00", "0.00"}, {kLast, "50.00", "90.00"}}, {}},
    {103, 20, {{1, "20.00", "-100.00"}, {11, "20.00", "0.00"}, {kLast, "20.00", "90.00"}}, {}},
    {104,
     40,
     {{1, "40.00", "-20.00"}, {kLast, "39.15", "20.61"}},
     {{1, Readout::conductance, "20.00"},
      {1, Readout::susceptance, "10.00"},
      {21, Readout::conductance, "0.0000"},
      {21, Readout::susceptance, "-1000.0000"},
      {39, Readout::conductance, "20.00"},
      {39, Readout::susceptance, "-11.11"}}},
    {105, 1, {{1, "300.00", "0.00"}}, {}},
    {106, 7, {{1, "300.00", "0.00"}, {kLast, "49.05", "-110.94"}}, {}},
    {107, 25, {{1, "300.00", "0.00"}, {7, "49.05", "-110.94"}, {kLast, "49.05", "2.15"}}, {}},
    {108, 30, {{1, "25.00", "0.00"}, {kLast, "99.77", "4.19"}}, {}},
    {109,
     29,
     {{1, "25.05", "2.00"}, {kLast, "25.22", "-4.10"}},
     {{1, Readout::gammaMagnitude, "0.3333"},
      {1, Readout::returnLoss, "-9.54"},
      {1, Readout::vswr, "2.00"},
      {15, Readout::gammaMagnitude, "0.3333"},
      {kLast, Readout::gammaMagnitude, "0.3333"},
      {kLast, Readout::returnLoss, "-9.54"},
      {kLast, Readout::vswr, "2.00"}}},
    {110, 29, {{1, "25.07", "15.86"}, {15, "3237.56", "1079.06"}, {kLast, "25.30", "-32.65"}}, {}},
    {111, 21, {{1, "0.10", "0.00"}, {kLast, "0.42", "54.04"}}, {}},
    {112, 15, {{1, "10000.00", "0.00"}, {kLast, "0.20", "-32.54"}}, {}},
    {113, 1, {{1, "10.00", "-15.00"}}, {}},
    {114,
     15,
     {{1, "10.00", "-15.00"}, {kLast, "11.39", "19.13"}},
     {{1, Readout::conductance, "30.77"},
      {1, Readout::susceptance, "46.15"},
      {14, Readout::conductance, "27.99"}}},
    {115, 34, {{16, "12.72", "22.28"}, {kLast, "51.74", "-0.20"}}, {}},
    {116, 26, {{16, "12.72", "22.28"}, {kLast, "51.72", "-0.89"}}, {}},
    {117, 10, {{1, "500.00", "0.00"}, {kLast, "55.59", "-157.18"}}, {}},
    {118,
     33,
     {{11, "46.00", "-144.51"}, {kLast, "46.00", "-6.28"}},
     {{kLast, Readout::vswr, "1.17"}}},
    {119,
     26,
     {{1, "60.24", "-38.48"}, {15, "46.00", "0.00"}, {kLast, "37.99", "27.92"}},
     {{kLast, Readout::vswr, "1.98"}}},
    {120, 21, {{7, "109.82", "-207.00"}, {kLast, "109.82", "12.91"}}, {}},
    {121,
     38,
     {{1, "144.20", "-6.60"}, {17, "44.53", "-66.72"}, {kLast, "44.53", "-0.75"}},
     {{kLast, Readout::vswr, "1.12"}}},
    {122,
     37,
     {{1, "43.81", "-32.63"},
      {11, "49.06", "-0.98"},
      {12, "50.36", "1.42"},
      {kLast, "26.28", "-0.38"}},
     {{kLast, Readout::vswr, "1.90"}}},
    {123,
     22,
     {{1, "50.00", "0.00"}, {18, "50.00", "138.43"}, {kLast, "82.43", "170.06"}},
     {{kLast, Readout::gammaMagnitude, "0.8032"}, {kLast, Readout::gammaAngle, "27.1"}}},
    {124,
     24,
     {{1, "50.00", "0.00"}, {kLast, "50.00", "187.29"}},
     {{kLast, Readout::gammaMagnitude, "0.8821"}, {kLast, Readout::gammaAngle, "28.1"}}},
};

// Turns a point number counted from 1 into an index. kLast is 0 and needs its own branch, because
// 0 - 1 would become a huge index. There is no range check: the list must not be empty and must
// hold the point asked for.
const Events& pointOf(const std::vector<Events>& points, int point) {
    return points[point == kLast ? points.size() - 1 : static_cast<std::size_t>(point - 1)];
}

// -1 means the section returned normally. Running the program to its end gives an exit code
// instead, such as the 0 that Escape produces in the last test.
TEST(ExampleRuns, EverySectionRunsToItsEndOnTheKeysItNeeds) {
    for (char letter : kSectionOrder) {
        EXPECT_EQ(sectionRun(letter).exitCode, -1) << letter;  // returned to its caller
    }
}

// A host that saves pictures names them after the example on the screen, and after
// none once the example is over.
TEST(ExampleRuns, EachExampleNamesTheScreenWhileItIsStaged) {
    // The empty names count too: each one shows that the name was taken back before the next
    // example set its own.
    const std::vector<std::string> expected{"example-101", "", "example-102", "",
                                            "example-103", "", "example-104", ""};
    EXPECT_EQ(sectionRun('R').host->screenNames(), expected);
}

TEST(ExampleRuns, PointsImpedancesAndReadoutsOfEveryExample) {
    for (const ExampleCase& c : kExamples) {
        SCOPED_TRACE("Example " + std::to_string(c.number));
        const std::vector<Events> points = plottedPoints(chartOfExample(c.number));
        // Must stop the test, not just record a failure, because pointOf below indexes the list
        // without checking. The examples after a wrong count are then not compared.
        ASSERT_EQ(points.size(), c.points);
        for (const ImpedanceAt& z : c.impedances) {
            SCOPED_TRACE("point " + std::to_string(z.point));
            const Events& point = pointOf(points, z.point);
            const auto r = textAt(point, kImpedanceColumn, kResistanceRow);
            const auto x = textAt(point, kImpedanceColumn, kReactanceRow);
            EXPECT_TRUE(readsAs(r, z.r)) << r.value_or("(none)") << " for R = " << z.r;
            EXPECT_TRUE(readsAs(x, z.x)) << x.value_or("(none)") << " for X = " << z.x;
        }
        for (const ReadoutAt& readout : c.readouts) {
            SCOPED_TRACE("readout at point " + std::to_string(readout.point));
            const Events& point = pointOf(points, readout.point);
            const ReadoutPlace place = placeOf(readout.readout);
            // Checked before the value, since another readout may print a number at the very same
            // place.
            EXPECT_EQ(textAt(point, 10, place.captionRow).value_or(""), place.caption);
            const auto value = textAt(point, place.valueColumn, place.captionRow);
            EXPECT_TRUE(readsAs(value, readout.value))
                << value.value_or("(none)") << " for " << place.caption << readout.value;
        }
    }
}

// Ties the table to the sections: the counter starts at 101 and grows by one per example, so 24
// examples leave it at 101 + 24 = 125. A new example needs a table row and new totals here.
TEST(ExampleRuns, TheTableAboveCoversAllTwentyFourExamplesInOrder) {
    int expected = 101;
    for (char letter : kSectionOrder) {
        for (const Example& example : findSection(letter)->examples) {
            EXPECT_EQ(example.number, expected++);
        }
    }
    EXPECT_EQ(expected, 125);
    EXPECT_EQ(std::size(kExamples), 24U);
}

// The readout area shows what the example chose at every point but the last of a sweep
// of three or more steps, which shows the reflection readout alone.
TEST(ExampleRuns, ReadoutBlocksFollowTheExampleUntilTheLastPoint) {
    for (char letter : kSectionOrder) {
        for (const Example& example : findSection(letter)->examples) {
            SCOPED_TRACE("Example " + std::to_string(example.number));
            const std::vector<Events> points = plottedPoints(chartOfExample(example.number));
            ASSERT_FALSE(points.empty());
            // The rule depends on the number of steps the example asks for, not on the number of
            // points found on the chart.
            const bool reflectionAtEnd = example.setup.sweepSteps >= 3;
            for (std::size_t k = 0; k < points.size(); ++k) {
                const bool last = k + 1 == points.size();
                // At the last point of such a sweep the admittance block is off even if the
                // example chose it, and the reflection block is on even if it did not. At the
                // other points the example's own two flags decide.
                const bool admittance = example.setup.showAdmittance && !(last && reflectionAtEnd);
                const bool reflection = example.setup.showReflection || (last && reflectionAtEnd);
                // Equality works in both directions: a block that should be absent fails the test
                // just as a missing one does.
                EXPECT_EQ(hasText(points[k], "Real-Y = G = "), admittance) << "point " << k + 1;
                EXPECT_EQ(hasText(points[k], "Gamma Magnitude = "), reflection)
                    << "point " << k + 1;
            }
        }
    }
}

// --- Where points land ------------------------------------------------------------------

struct BarCase {
    const char* name;
    int example;
    int point;
    int centreX;
    int centreY;
};

// The first event of a point is the bar that marks it. Its upper left corner lies 2 columns left
// of and 1 row above the centre, hence the + 2 and + 1 below.
TEST(ExampleRuns, ExtremePointsAreDrawnWhereTheChartPutsThem) {
    // With reflection coefficient x + jy the centre is column 202.3 x + 432, row 100 - 85 y. A
    // short circuit is x = -1, y = 0: column 229.7, so 230, and row 100. Point 15 of example 110,
    // 3237.56 + j1079.06 ohms, has x = 0.9725 and y = 0.0090: column 628.7, so 629, and row 99.2,
    // so 99.
    const BarCase cases[] = {
        {"101 starts at the short circuit", 101, 1, 230, 100},
        {"104 passes the short circuit at X = 0", 104, 21, 230, 100},
        {"110 swings out to the right edge", 110, 15, 629, 99},
    };
    for (const BarCase& c : cases) {
        const std::vector<Events> points = plottedPoints(chartOfExample(c.example));
        ASSERT_GE(points.size(), static_cast<std::size_t>(c.point)) << c.name;
        const RecordedEvent& bar = points[static_cast<std::size_t>(c.point - 1)].front();
        EXPECT_EQ(bar.x1 + 2, c.centreX) << c.name;
        EXPECT_EQ(bar.y1 + 1, c.centreY) << c.name;
    }
}

// --- The parts panel and the star -------------------------------------------------------

struct PanelCase {
    const char* name;
    int example;
    int slot;              // its value row
    const char* lastText;  // what the row shows at the end of the chart
    bool neverRewritten;   // only the panel's own entry is ever written there
};

TEST(ExampleRuns, ValueRowsOfThePartsPanel) {
    const PanelCase cases[] = {
        {"105 wire row stays a wire", 105, 1, "  -----", true},
        {"113 wire row stays a wire", 113, 1, "  -----", true},
        {"107 capacitor shows the 12 pF it keeps after the switch", 107, 1, "   12.0000", false},
        {"115 line shows the 1.5 in it keeps after the switch", 115, 1, "    1.5000", false},
        {"118 capacitor shows the 20 pF it keeps after the switch", 118, 1, "   20.0000", false},
        {"120 capacitor shows the 12 pF it keeps after the switch", 120, 1, "   12.0000", false},
        {"123 inductor shows the 17 nH it keeps after the switch", 123, 1, "   17.0000", false},
        {"121 part A is fixed", 121, 1, "   10.0000", true},
        {"121 part B is fixed", 121, 2, "  700.0000", true},
        {"121 part C shows the 32 pF it keeps after the switch", 121, 3, "   32.0000", false},
        {"121 part D ends at 210 nH", 121, 4, "  210.0000", false},
        {"119 frequency row counts up to 55.5", 119, 6, "   55.5000", false},
        {"122 frequency row counts up to 76.5", 122, 6, "   76.5000", false},
        {"122 part C is fixed at 30 pF", 122, 3, "   30.0000", true},
    };
    for (const PanelCase& c : cases) {
        const Events& chart = chartOfExample(c.example);
        int written = 0;
        for (const RecordedEvent& event : chart) {
            // Adds 1 for each text written at exactly this row's value position, over the whole
            // chart and not just one point.
            written += event.op == TraceOp::outText && event.x1 == kPanelValueColumn &&
                       event.y1 == panelRow(c.slot);
        }
        EXPECT_EQ(textAt(chart, kPanelValueColumn, panelRow(c.slot)).value_or(""), c.lastText)
            << c.name;
        // A false flag claims nothing about the number of writes; only the final text is compared
        // then.
        if (c.neverRewritten) {
            EXPECT_EQ(written, 1) << c.name;
        }
    }
}

// A host that, at every step pause of a chart, compares each value row written on the
// screen so far with the value of that slot in the network the point was evaluated for.
class PauseProbe : public ScriptedHost {
  public:
    // The base class records the event first, so the probe's run can still be split into charts
    // and points afterwards.
    void traceEvent(const TraceEvent& event) override {
        ScriptedHost::traceEvent(event);
        if (event.op == TraceOp::graphMode) {
            // A new graphics screen starts empty, so texts remembered from the previous one must
            // not be compared with the new network.
            rows_.clear();
        } else if (event.op == TraceOp::outText && event.x1 == kPanelValueColumn) {
            for (std::int16_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
                if (event.y1 == panelRow(slot)) {
                    // A later text in the same row replaces the earlier one, as it does on the
                    // screen. The text is copied so that it outlives the event.
                    rows_[slot] = std::string(event.text);
                }
            }
        }
    }
    // The beep's delays sound a tone or last longer than the step delay.
    void delay(std::uint16_t milliseconds) override {
        // A step pause is recognised by three signs together: graphics are on, no tone sounds and
        // the length is exactly the step delay. The check runs before the delay is passed on,
        // while the network still holds the values of the point just drawn.
        if (graphicsActive() && toneHz() == 0 && milliseconds == displayOptions.stepDelayMs) {
            checkRowsAtPause();
        }
        ScriptedHost::delay(milliseconds);
    }
    // Compared with the number of plotted points, which shows that the checks really ran, once for
    // each point.
    int pauses = 0;
    // Mismatches are collected here and asserted after the run, so one run reports all of them.
    std::vector<std::string> mismatches;

  private:
    void checkRowsAtPause() {
        ++pauses;
        for (const auto& [slot, shown] : rows_) {
            if (!partKindInfo(slotAt(slot).kind).hasValue()) {
                continue;  // a wire's "-----"
            }
            // The network's value goes through the same formatting as a readout, so texts are
            // compared and rounding cannot cause a false mismatch. The view is copied into a
            // string before the temporary it refers to is gone.
            const std::string expected(formatReadout(slotAt(slot).value).view());
            if (shown != expected) {
                mismatches.push_back("pause " + std::to_string(pauses) + ", row of slot " +
                                     std::to_string(slot) + ": \"" + shown +
                                     "\", the network has \"" + expected + "\"");
            }
        }
    }
    std::map<std::int16_t, std::string> rows_;
};

// Cannot use the shared runs: the rows must be compared with the live network during the run, and
// a finished run holds only its events.
TEST(ExampleRuns, AtEveryPauseEachValueRowShowsTheValueThePointUses) {
    for (char letter : kSectionOrder) {
        SCOPED_TRACE(std::string("section ") + letter);
        PauseProbe probe;
        testing::startTutorialPc(probe);
        testing::typeKeysFor(probe, letter);
        ASSERT_EQ(testing::runUntilExit([letter] { runSection(letter); }), -1);
        std::size_t points = 0;
        for (const Events& chart : chartScreens(probe.events())) {
            points += plottedPoints(chart).size();
        }
        EXPECT_EQ(static_cast<std::size_t>(probe.pauses), points);
        EXPECT_THAT(probe.mismatches, ::testing::IsEmpty());
    }
}

// Slots 1 to 4 are the rows [a] to [d] and slot 6 is the frequency row, so the star of slot 3 is
// expected at row 100 and that of slot 4 at row 110.
struct StarCase {
    const char* name;
    int example;
    int point;
    int slot;  // whose row the star marks
};

TEST(ExampleRuns, TheStarMarksTheSteppedRow) {
    const StarCase cases[] = {
        {"105 marks the wire row [a]", 105, 1, 1},
        {"121 starts on row [c]", 121, 1, 3},
        {"121 is on row [c] before the switch", 121, 16, 3},
        {"121 moves to row [d] at the switch", 121, 17, 4},
        {"119 marks the frequency row", 119, kLast, 6},
        {"107 moves to row [b]", 107, kLast, 2},
    };
    for (const StarCase& c : cases) {
        const std::vector<Events> points = plottedPoints(chartOfExample(c.example));
        ASSERT_FALSE(points.empty()) << c.name;
        // Only the events of this one point are searched, so the star must have been drawn as part
        // of that point and not left over from an earlier one.
        EXPECT_EQ(textAt(pointOf(points, c.point), kStarColumn, panelRow(c.slot)).value_or(""), "*")
            << c.name;
    }
}

// --- The target cross of section N --------------------------------------------------

// The cross stands at 0.7250 + j0.3381: column round(202.3 x 0.7250 + 432) = 579 and
// row round(100 - 85 x 0.3381) = 71, a stroke 8 pixels each side and 5 above and below.
std::vector<RecordedEvent> crossLines(const Events& point) {
    std::vector<RecordedEvent> lines;
    for (const RecordedEvent& event : point) {
        // Any line event counts, whatever its position. This works as long as the rest of the
        // chart is not recorded as lines, which OnlySectionNDrawsACross confirms for the other
        // sections.
        if (event.op == TraceOp::line) {
            lines.push_back(event);
        }
    }
    return lines;
}

// Each point must contain the cross again: exactly two lines, the horizontal stroke first and the
// vertical one second.
TEST(ExampleRuns, SectionNDrawsTheTargetCrossAtEveryPointOfBothCharts) {
    for (int number : {123, 124}) {
        const std::vector<Events> points = plottedPoints(chartOfExample(number));
        ASSERT_FALSE(points.empty());
        for (const Events& point : points) {
            const std::vector<RecordedEvent> lines = crossLines(point);
            ASSERT_EQ(lines.size(), 2U) << number;
            // The ends follow from the centre (579, 71): columns 579 - 8 = 571 and 579 + 8 = 587,
            // and in the second stroke rows 71 - 5 = 66 and 71 + 5 = 76.
            EXPECT_EQ(std::vector<int>({lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
                      std::vector<int>({571, 71, 587, 71}));
            EXPECT_EQ(std::vector<int>({lines[1].x1, lines[1].y1, lines[1].x2, lines[1].y2}),
                      std::vector<int>({579, 66, 579, 76}));
        }
    }
}

TEST(ExampleRuns, OnlySectionNDrawsACross) {
    for (char letter : {'R', 'L', 'T', 'M', 'W'}) {
        // Looks at whole charts rather than points, so a line drawn before the first point would
        // be found as well.
        for (const auto& [number, chart] : sectionRun(letter).chartOf) {
            EXPECT_TRUE(crossLines(chart).empty()) << number;
        }
    }
}

// --- Pages, pager and the order of a section --------------------------------------------

// What the console shows of a section: each page followed by the pager's prompt, the
// examples in order, then the closing page and its prompt.
std::vector<std::string> expectedLines(const TutorialSection& section) {
    std::vector<std::string> lines;
    auto addPage = [&lines](ExamplePage page) {
        lines.insert(lines.end(), page.begin(), page.end());
        lines.emplace_back(kPagerPrompt);
    };
    for (const Example& example : section.examples) {
        for (ExamplePage page : example.pages) {
            // An empty page is skipped together with its prompt, so it must not cost the student a
            // key press.
            if (!page.empty()) {
                addPage(page);
            }
        }
    }
    if (!section.closingPage.empty()) {
        addPage(section.closingPage);
    }
    return lines;
}

TEST(SectionRuns, WriteEachPageThenThePagerInOrder) {
    for (char letter : kSectionOrder) {
        // Whole lists are compared, so a missing prompt, an extra line or two swapped pages all
        // fail.
        EXPECT_EQ(sectionRun(letter).lines, expectedLines(*findSection(letter))) << letter;
    }
}

TEST(SectionRuns, StartOnAClearedScreen) {
    for (char letter : kSectionOrder) {
        const Events& events = sectionRun(letter).events;
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front().op, TraceOp::clearScreen) << letter;
    }
}

// Two graphics screens belong to each example, so the four examples of section R must give eight.
TEST(SectionRuns, EachExampleShowsItsSchematicThenItsChart) {
    for (char letter : kSectionOrder) {
        const std::size_t screens = testing::graphicsScreens(sectionRun(letter).events).size();
        EXPECT_EQ(screens, 2 * findSection(letter)->examples.size()) << letter;
    }
}

// The chart screens of a run without their times, for comparing two runs.
std::vector<std::string> chartDrawing(const Events& events) {
    std::vector<std::string> records;
    for (const Events& chart : chartScreens(events)) {
        for (const RecordedEvent& e : chart) {
            // The time is left out on purpose, because the second run happens later than the
            // first. All fields go into one string so that a mismatch prints readably.
            records.push_back(std::to_string(static_cast<int>(e.op)) + " " + std::to_string(e.x1) +
                              " " + std::to_string(e.y1) + " " + std::to_string(e.x2) + " " +
                              std::to_string(e.y2) + " " + std::to_string(e.value) + " " +
                              std::to_string(e.color) + " " + e.text);
        }
    }
    return records;
}

// Shows that nothing a section leaves behind changes its next run. The keys for both runs are
// typed ahead, once per run.
TEST(SectionRuns, ASectionRunTwiceDrawsIdenticalCharts) {
    for (char letter : {'W', 'N'}) {
        ScriptedHost host;
        testing::startTutorialPc(host);
        testing::typeKeysFor(host, letter);
        testing::typeKeysFor(host, letter);
        ASSERT_EQ(testing::runUntilExit([letter] { runSection(letter); }), -1);
        // Both runs record into the same host, so the count after the first one is where the
        // second begins.
        const std::size_t firstRunEvents = host.events().size();
        ASSERT_EQ(testing::runUntilExit([letter] { runSection(letter); }), -1);
        const Events& all = host.events();
        const Events first(all.begin(), all.begin() + static_cast<long>(firstRunEvents));
        const Events second(all.begin() + static_cast<long>(firstRunEvents), all.end());
        // Without this, two runs that drew no chart would compare as equal.
        ASSERT_FALSE(chartDrawing(first).empty());
        EXPECT_EQ(chartDrawing(first), chartDrawing(second)) << letter;
    }
}

TEST(SectionRuns, SectionNTakesItsCrossDownSoTheNextSectionShowsNone) {
    ScriptedHost host;
    testing::startTutorialPc(host);
    // Both sections read from one key script, so the keys must be typed in the order in which the
    // sections run.
    testing::typeKeysFor(host, 'N');
    testing::typeKeysFor(host, 'L');
    ASSERT_EQ(testing::runUntilExit([] { runSection('N'); }), -1);
    EXPECT_EQ(displayOptions.showTargetMark, 0);
    // Drops the charts of section N, whose crosses would otherwise be found by the loop below.
    host.clearEvents();
    ASSERT_EQ(testing::runUntilExit([] { runSection('L'); }), -1);
    for (const Events& chart : chartScreens(host.events())) {
        EXPECT_TRUE(crossLines(chart).empty());
    }
}

// The pager's "M" leaves the section for the menu: the tutorial lets it pass, and nothing
// of the section runs after it.
TEST(SectionRuns, ThePagersMenuKeyAbandonsTheSection) {
    ScriptedHost host;
    testing::startTutorialPc(host);
    // Three continue keys take the run through example 105, and the fourth key answers the next
    // pager.
    host.typeCodes({testing::kContinueKey, testing::kContinueKey, testing::kContinueKey,
                    'M'});  // Example 106's pager
    bool returnedToMenu = false;
    const int exitCode = testing::runUntilExit([&returnedToMenu] {
        try {
            // ReturnToMenu leaves runSection as an exception. It is caught inside the lambda, so
            // runUntilExit sees a normal return and gives -1.
            runSection('L');
        } catch (const ReturnToMenu&) {
            returnedToMenu = true;
        }
    });
    EXPECT_EQ(exitCode, -1);
    EXPECT_TRUE(returnedToMenu);
    EXPECT_EQ(testing::graphicsScreens(host.events()).size(), 2U);  // Example 105 only
    // All four keys were read, so the section was left at the M and not at an earlier prompt.
    EXPECT_TRUE(host.scriptUsedUp());
}

// Escape exits with code 0, unlike the -1 of a normal return, and here it does so at the first
// prompt, before any schematic is drawn.
TEST(SectionRuns, EscapeAtThePagerEndsTheProgram) {
    ScriptedHost host;
    testing::startTutorialPc(host);
    host.typeCodes({kKeyEscape});
    EXPECT_EQ(testing::runUntilExit([] { runSection('T'); }), 0);
    EXPECT_TRUE(testing::graphicsScreens(host.events()).empty());
}

}  // namespace
}  // namespace smith
