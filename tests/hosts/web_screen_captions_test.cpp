// The words of a graphics screen for a screen reader: the lines still to be seen, grouped
// by the areas of the screen, the drawing's lone labels last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/web/screen_captions.h"

namespace smith::web {
namespace {

// Callers pass string literals, which live as long as the program, so the events can be kept in
// lists whichever way they hold their text.
TraceEvent text(std::int32_t x, std::int32_t y, std::string_view words) {
    return {.op = TraceOp::outText, .x1 = x, .y1 = y, .text = words};
}

// Opens the events of each case, the one with nothing on the screen included.
const TraceEvent kGraphicsMode{.op = TraceOp::graphMode, .x2 = 640, .y2 = 200};

// The chart screen as the tutorial writes it: its axis labels first, then the panels
// beside the chart in pieces (a label, then its value; a letter into a label's blanks).
const std::vector<TraceEvent> kChartScreen = {
    kGraphicsMode,
    text(420, 10, "x=1"),
    text(279, 27, "x=0.5"),
    text(234, 93, "x=0"),
    text(234, 103, "r=0"),
    text(368, 103, "r=0.5"),
    text(437, 103, "r=1"),
    text(286, 178, "x=-0.5"),
    text(5, 1, "Calvera Smith Chart Tutorial 1991"),
    text(6, 11, "    Quillfeather Engineering"),
    text(490, 183, "Z0 = "),
    text(2, 40, "Z-in = R + jX."),
    text(2, 50, "R  =  "),
    text(12, 80, "R"),
    text(12, 90, "W"),
    text(1, 80, "   [a]= "),
    text(1, 90, "   [b]= "),
    text(1, 100, "   [c]= "),
    text(1, 110, "   [d]= "),
    text(1, 120, "   [e]= "),
    text(1, 130, "    F =                MHz."),
    text(530, 183, "   50.0000"),
    text(60, 80, "  140.0000"),
    text(60, 90, "  -----"),
    text(60, 130, "  100.0000"),
    text(50, 50, "  140.0000"),
    text(1, 80, "*"),
    text(10, 150, "Gamma Magnitude = "),
    text(142, 150, "    0.4737"),
    text(10, 160, "  VSWR = "),
    text(140, 160, "    2.8000"),
};

TEST(ScreenCaptions, AreasOfTheScreenEachWithItsLinesAndTheLabelsLast) {
    struct Case {
        const char* name;
        // In the order drawn, which matters where texts overlap. In the chart, the blanks of "
        // [a]= " do not wipe out the "R" written earlier at the same height, and the later "*"
        // lands in them too, so that row reads "*R [a]= 140.0000".
        std::vector<TraceEvent> events;
        // A newline parts rows and an empty line parts areas. Two spaces part texts that share a
        // row without belonging together, as in "r=0  r=0.5  r=1", all written at y 103. A label
        // and its value are joined by one space however many blanks were drawn, though "VSWR =
        // 2.8000" keeps two.
        std::string expected;
    } const cases[] = {
        {"the chart: banner, impedance, parts, readouts, Z0, then the chart's labels", kChartScreen,
         "Calvera Smith Chart Tutorial 1991\nQuillfeather Engineering\n\n"
         "Z-in = R + jX.\nR = 140.0000\n\n"
         "*R [a]= 140.0000\nW [b]= -----\n[c]=\n[d]=\n[e]=\nF = 100.0000 MHz.\n\n"
         "Gamma Magnitude = 0.4737\nVSWR =  2.8000\n\n"
         "Z0 = 50.0000\n\n"
         "x=1\nx=0.5\nx=0\nr=0  r=0.5  r=1\nx=-0.5"},
        {"lines side by side in one area share a row; a wide gap parts areas",
         {kGraphicsMode, text(150, 1, "Chart Z0 ="), text(230, 1, "   50.0000"),
          text(350, 1, "F = "), text(130, 10, "Part A"), text(30, 10, "LOAD"),
          text(400, 100, "far right"), text(10, 100, "Value = ")},
         "Chart Z0 = 50.0000  F =\nPart A\n\nValue =\n\nfar right\n\nLOAD"},
        {"a cleared value leaves its label; a rewritten one shows its new value",
         {kGraphicsMode,
          text(2, 50, "R  =  "),
          text(50, 50, "  140.0000"),
          text(2, 60, "X  =  "),
          text(50, 60, "    0.0000"),
          {.op = TraceOp::setViewPort, .x1 = 50, .y1 = 50, .x2 = 139, .y2 = 59},
          {.op = TraceOp::clearViewPort},
          {.op = TraceOp::graphDefaults},
          text(50, 50, "  145.0000")},
         "R = 145.0000\nX = 0.0000"},
        {"nothing on the screen", {kGraphicsMode}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, because the captions build up from the events recorded so
        // far.
        ScreenCaptions captions;
        for (const TraceEvent& event : c.events) {
            // In the case with a cleared value, the view port covers x 50 to 139 and y 50 to 59:
            // clearing it takes the "140.0000" but leaves the label, which starts at x 2, and the
            // row at y 60. The text written there afterwards is the one shown.
            captions.record(event);
        }
        // Read once, after the last event. With no words on the screen the result is an empty
        // string, without stray newlines.
        EXPECT_EQ(captions.text(), c.expected);
    }
}

// The page shows the passages apart from the labels, which stand on the picture itself.
TEST(ScreenCaptions, ThePassagesApartFromTheLabels) {
    ScreenCaptions captions;
    for (const TraceEvent& event : kChartScreen) {
        captions.record(event);
    }
    const CaptionParts parts = captions.parts();
    EXPECT_EQ(parts.passages + "\n\n" + parts.labels, captions.text());
    EXPECT_EQ(parts.labels, "x=1\nx=0.5\nx=0\nr=0  r=0.5  r=1\nx=-0.5");
}

// The program's description stands for the screen's texts, drawn before it or after,
// until a mode is set: the next screen is read from its texts again.
TEST(ScreenCaptions, ADescriptionStandsForTheTextsUntilTheNextMode) {
    ScreenCaptions captions;
    captions.record(kGraphicsMode);
    captions.record(text(10, 120, "Value = "));
    captions.describe("Part A: capacitor, series, 5.9000 pF.");
    captions.record(text(10, 150, "R-Load = "));
    EXPECT_EQ(captions.text(), "Part A: capacitor, series, 5.9000 pF.");
    EXPECT_EQ(captions.parts().passages, captions.text());
    captions.record({.op = TraceOp::textMode, .value = 2});
    captions.record(kGraphicsMode);
    captions.record(text(2, 40, "Z-in = R + jX."));
    EXPECT_EQ(captions.text(), "Z-in = R + jX.");
}

}  // namespace
}  // namespace smith::web
