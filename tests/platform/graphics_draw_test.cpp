// Lines, rectangles, bars, pixels and text: where their pixels land, how the viewport
// offsets and clips them, and the trace records they leave.
#include "platform/graphics_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "framebuffer_probe.h"
#include "platform/font8x8.h"
#include "platform/graphics.h"
#include "scripted_host.h"

namespace smith::testing {
namespace {

// Draws on the emulated 640 x 200 screen and compares the lit pixels with exact sets, bounding
// boxes or counts. A second group of checks reads the host's trace records, which hold the
// coordinates before clipping. The fixture enters graphics mode before each test, and
// setGraphMode(0) blanks the screen between drawings within one test. A viewport set first shifts
// and clips what is drawn after it, so its tests draw in viewport coordinates and expect results
// in screen coordinates.
struct LineCase {
    const char* name;
    int x1, y1, x2, y2;
    PixelSet pixels;
};

// The gentle slope fixes how ties are rounded: at x = 1 the true height is 0.5 and at x = 3 it is
// 1.5, and both go to the smaller y. The steep slope has no ties, for its true x runs 0.4, 0.8,
// 1.2, 1.6.
const LineCase kExactLines[] = {
    {"horizontal", 10, 5, 14, 5, {{10, 5}, {11, 5}, {12, 5}, {13, 5}, {14, 5}}},
    {"vertical", 3, 2, 3, 5, {{3, 2}, {3, 3}, {3, 4}, {3, 5}}},
    {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {"anti_diagonal", 3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
    {"gentle_slope", 0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
    {"steep_slope", 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
    {"single_point", 7, 7, 7, 7, {{7, 7}}},
};

TEST_F(GraphicsScreen, LinesSetExactlyTheirPixelsInEitherDirection) {
    for (const LineCase& c : kExactLines) {
        SCOPED_TRACE(c.name);
        setGraphMode(0);
        line(static_cast<std::int16_t>(c.x1), static_cast<std::int16_t>(c.y1),
             static_cast<std::int16_t>(c.x2), static_cast<std::int16_t>(c.y2));
        EXPECT_EQ(litPixels(), c.pixels);
        // Rounding ties towards the starting end would pass forwards and fail here: coming back
        // from (4,2), the 1.5 at x = 3 would become 2 instead of 1.
        setGraphMode(0);
        line(static_cast<std::int16_t>(c.x2), static_cast<std::int16_t>(c.y2),
             static_cast<std::int16_t>(c.x1), static_cast<std::int16_t>(c.y1));
        EXPECT_EQ(litPixels(), c.pixels) << "drawn backwards";
    }
}

// Any line: both ends, one pixel per step of its longer axis, each within half a pixel
// of the true line, and the same pixels when drawn backwards.
TEST_F(GraphicsScreen, EveryLineFollowsTheTrueLineWithinHalfAPixel) {
    // The ends cover slopes in several directions, including a nearly vertical line with one
    // sideways step and a nearly flat one.
    const int ends[][4] = {{0, 0, 639, 199},   {639, 0, 0, 199},   {100, 150, 37, 3},
                           {5, 190, 600, 188}, {320, 0, 321, 199}, {20, 20, 27, 23}};
    for (const auto& end : ends) {
        const int x1 = end[0], y1 = end[1], x2 = end[2], y2 = end[3];
        SCOPED_TRACE(::testing::Message() << x1 << "," << y1 << " to " << x2 << "," << y2);
        setGraphMode(0);
        line(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
             static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2));
        const PixelSet forwards = litPixels();
        EXPECT_TRUE(forwards.count({x1, y1}) && forwards.count({x2, y2}));
        // The longer axis is the divisor in the distance below, so it is not zero as long as the
        // two ends differ.
        const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
        // From (100,150) to (37,3) the spans are 63 and 147, so 148 pixels are expected. A gap or
        // a doubled step changes the count.
        EXPECT_EQ(forwards.size(), static_cast<std::size_t>(std::max(dx, dy) + 1));
        for (const auto& [x, y] : forwards) {
            // Distance along the shorter axis from the ideal line through the two ends.
            const double off = dx >= dy ? y - (y1 + double(y2 - y1) * (x - x1) / (x2 - x1))
                                        : x - (x1 + double(x2 - x1) * (y - y1) / (y2 - y1));
            EXPECT_LE(std::abs(off), 0.5) << x << "," << y;
        }
        setGraphMode(0);
        line(static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2),
             static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1));
        EXPECT_EQ(litPixels(), forwards);
    }
}

TEST_F(GraphicsScreen, RectangleIsItsOutlineInTheDrawingColour) {
    // The corners are given with the lower right one first, so the outline must not depend on
    // their order.
    rectangle(14, 13, 10, 10);
    PixelSet outline;
    for (int x = 10; x <= 14; ++x) {
        outline.insert({x, 10});
        outline.insert({x, 13});
    }
    // The sides take rows 11 and 12 only, as the corners belong to the horizontal edges. Comparing
    // whole sets also proves that the inside stays dark.
    for (int y = 11; y <= 12; ++y) {
        outline.insert({10, y});
        outline.insert({14, y});
    }
    EXPECT_EQ(litPixels(), outline);
    EXPECT_EQ(framebuffer().at(10, 10), 15) << "the mode's highest colour";
}

TEST_F(GraphicsScreen, BarFillsBothCornersInTheFillStyle) {
    setFillStyle(kSolidFill, 12);
    // Both corners belong to the bar: 3 columns by 2 rows make 6 pixels.
    bar(22, 11, 20, 10);  // corners in either order
    PixelSet filled;
    for (int x = 20; x <= 22; ++x) {
        for (int y = 10; y <= 11; ++y) {
            filled.insert({x, y});
        }
    }
    EXPECT_EQ(litPixels(), filled);
    EXPECT_EQ(framebuffer().at(21, 10), 12);
}

TEST_F(GraphicsScreen, EmptyFillPatternErasesToTheBackground) {
    bar(0, 0, 9, 9);
    setFillStyle(kEmptyFill, 12);
    bar(2, 2, 7, 7);
    // Columns and rows 2 to 7 are 6 each, so 36 of the 100 pixels go dark. The colour 12 given
    // with the empty pattern is not used.
    EXPECT_EQ(litPixels().size(), 100u - 36u);
    EXPECT_EQ(framebuffer().at(2, 2), 0);
}

TEST_F(GraphicsScreen, OutTextSetsOnlyTheGlyphPixelsAndAdvancesEightColumns) {
    constexpr int kLeft = 40, kTop = 30, kUnderColor = 2;
    setFillStyle(kSolidFill, kUnderColor);
    // The ground under the text has a colour other than 0, so a glyph cell that painted its unset
    // pixels with the background would be noticed.
    bar(kLeft, kTop, kLeft + 2 * kGlyphWidth - 1, kTop + kGlyphHeight - 1);
    moveTo(kLeft, kTop);
    outText("H");
    outText("g");  // continues at the advanced position
    const char drawn[] = {'H', 'g'};
    for (int glyph = 0; glyph < 2; ++glyph) {
        const Glyph8x8& rows = glyph8x8(drawn[glyph]);
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int column = 0; column < kGlyphWidth; ++column) {
                // The highest bit of a row is its leftmost column, so 0x80 moves right with the
                // column.
                const bool set = (rows[static_cast<std::size_t>(row)] & (0x80 >> column)) != 0;
                const int x = kLeft + glyph * kGlyphWidth + column;
                ASSERT_EQ(framebuffer().at(x, kTop + row), set ? 15 : kUnderColor)
                    << drawn[glyph] << " row " << row << " column " << column;
            }
        }
    }
    const auto records = host.eventsOf(TraceOp::outText);
    ASSERT_EQ(records.size(), 2u);
    // The second text starts at 40 + 8 = 48, the position the first one left behind.
    EXPECT_EQ(records[1].x1, kLeft + kGlyphWidth);
    EXPECT_EQ(records[1].y1, kTop);
    EXPECT_EQ(records[1].text, "g");
}

TEST_F(GraphicsScreen, CharactersWithoutAGlyphDrawNothingButKeepTheirPlace) {
    moveTo(0, 0);
    outText(std::string_view("\x01\x7f\xc4", 3));
    EXPECT_TRUE(litPixels().empty());
    outText("A");
    // Three characters without a picture still advance 8 columns each, so the A starts at 24.
    EXPECT_EQ(host.eventsOf(TraceOp::outText).back().x1, 3 * kGlyphWidth);
}

// The viewport used by the clipping cases: 100 columns by 50 rows at (100, 50).
constexpr int kViewLeft = 100, kViewTop = 50, kViewRight = 199, kViewBottom = 99;

struct ClipCase {
    const char* name;
    std::function<void()> draw;  // in viewport coordinates
    Box lit;                     // in screen coordinates
    // A count of 0 beside a non-empty box means that the number of pixels is not checked, as in
    // the text case.
    std::size_t count;
};

// This is the value boundingBox gives for an empty set, with left greater than right, so an
// undrawn case compares equal to it.
const Box kNothing{1, 1, 0, 0};

// The bar keeps columns and rows 0 to 5, which is 6 x 6 = 36 pixels. The rectangle on the edge has
// two rows of 100 and two sides of 48, or 296. The larger rectangle has its four sides just
// outside, so nothing shows. The text starts at column 96 and keeps four columns of its first
// letter, and its box ends at row 56 because capitals leave their eighth row empty.
const ClipCase kClipCases[] = {
    {"pixel_at_origin", [] { putPixel(0, 0, 15); }, {100, 50, 100, 50}, 1},
    {"pixel_at_far_corner", [] { putPixel(99, 49, 15); }, {199, 99, 199, 99}, 1},
    {"pixel_right_of_viewport", [] { putPixel(100, 0, 15); }, kNothing, 0},
    {"pixel_left_of_viewport", [] { putPixel(-1, 0, 15); }, kNothing, 0},
    {"pixel_below_viewport", [] { putPixel(0, 50, 15); }, kNothing, 0},
    {"line_across_viewport", [] { line(-10, 10, 200, 10); }, {100, 60, 199, 60}, 100},
    {"line_outside_viewport", [] { line(-10, -5, 300, -5); }, kNothing, 0},
    {"bar_over_top_left_corner", [] { bar(-5, -5, 5, 5); }, {100, 50, 105, 55}, 36},
    {"rectangle_larger_than_viewport", [] { rectangle(-1, -1, 100, 50); }, kNothing, 0},
    {"rectangle_on_viewport_edge", [] { rectangle(0, 0, 99, 49); }, {100, 50, 199, 99}, 296},
    {"text_over_right_edge",
     [] {
         moveTo(96, 0);
         outText("HH");
     },
     {196, 50, 199, 56},
     0},
};

class ViewportClipping : public GraphicsScreen, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ViewportClipping, DrawingIsOffsetByTheOriginAndClippedToTheViewport) {
    const ClipCase& c = GetParam();
    // The viewport must be in place before the case draws, since its coordinates count from the
    // viewport's corner.
    setViewPort(kViewLeft, kViewTop, kViewRight, kViewBottom, true);
    c.draw();
    const PixelSet lit = litPixels();
    EXPECT_EQ(boundingBox(lit), c.lit);
    // An expected empty screen is counted too, although its count is 0.
    if (c.count != 0 || c.lit == kNothing) {
        EXPECT_EQ(lit.size(), c.count);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewportClipping, ::testing::ValuesIn(kClipCases), CaseName{});

TEST_F(GraphicsScreen, WithoutClippingOnlyTheScreenEdgeClips) {
    setViewPort(600, 0, 639, 199, false);
    putPixel(-1, 0, 15);  // left of the viewport: still on the screen
    line(0, 5, 100, 5);   // runs off the screen's right edge
    const PixelSet lit = litPixels();
    // Column -1 counts from the origin at 600 and lands on 599.
    EXPECT_TRUE(lit.count({599, 0}));
    EXPECT_EQ(boundingBox(lit), (Box{599, 0, 639, 5}));
    // The line runs from 600 to 700 and keeps the 40 columns up to 639; the single pixel is the 1.
    EXPECT_EQ(lit.size(), 1u + 40u);
}

TEST_F(GraphicsScreen, ARefusedViewportChangesNothing) {
    setViewPort(10, 20, 50, 60, true);
    EXPECT_EQ(graphResult(), kGraphicsOk);
    // The first two have their corners swapped, the third starts left of the screen, and the last
    // two end one pixel past its right and bottom edges.
    const int refused[][4] = {
        {50, 20, 10, 60}, {10, 60, 50, 20}, {-1, 0, 10, 10}, {0, 0, 640, 199}, {0, 0, 639, 200}};
    for (const auto& corners : refused) {
        setViewPort(static_cast<std::int16_t>(corners[0]), static_cast<std::int16_t>(corners[1]),
                    static_cast<std::int16_t>(corners[2]), static_cast<std::int16_t>(corners[3]),
                    true);
        EXPECT_EQ(graphResult(), kGraphicsInvalidViewport);
    }
    putPixel(0, 0, 15);
    // 10 + 41 = 51 is one column past the right edge at 50. Had a refused call reset the viewport
    // to the full screen, this pixel would be lit.
    putPixel(41, 0, 15);  // outside the viewport still in force
    EXPECT_EQ(litPixels(), (PixelSet{{10, 20}}));
}

TEST_F(GraphicsScreen, ClearViewPortBlanksOnlyTheViewportAndHomesThePosition) {
    bar(0, 0, 639, 199);
    setViewPort(100, 50, 199, 99, true);
    moveTo(30, 30);
    clearViewPort();
    const PixelSet lit = litPixels();
    EXPECT_EQ(lit.size(), 640u * 200u - 100u * 50u);
    EXPECT_FALSE(lit.count({100, 50}));
    EXPECT_FALSE(lit.count({199, 99}));
    EXPECT_TRUE(lit.count({99, 50}));
    EXPECT_TRUE(lit.count({200, 99}));
    // The current position is read through the trace: the text record gives where the text began.
    // A position that had not been reset would show as (130,80).
    outText("x");
    EXPECT_EQ(host.eventsOf(TraceOp::outText).back().x1, 100);
    EXPECT_EQ(host.eventsOf(TraceOp::outText).back().y1, 50);
}

TEST_F(GraphicsScreen, GraphDefaultsRestoresScreenViewportPositionAndFill) {
    setViewPort(100, 50, 199, 99, true);
    setFillStyle(kEmptyFill, 3);
    moveTo(7, 7);
    graphDefaults();
    putPixel(0, 0, 15);
    // With the old viewport this one-pixel bar would fall at (400,200), off the screen, and with
    // the old fill it would be dark.
    bar(300, 150, 300, 150);
    // Empty text draws nothing but still leaves a record, which shows the current position.
    outText("");
    EXPECT_EQ(framebuffer().at(0, 0), 15);
    EXPECT_EQ(framebuffer().at(300, 150), 15) << "solid fill in the highest colour";
    EXPECT_EQ(host.eventsOf(TraceOp::outText).back().x1, 0);
    EXPECT_EQ(host.eventsOf(TraceOp::graphDefaults).size(), 1u);
}

// Inside the scope drawing clips to its viewport; however the scope is left, the full
// screen comes back.
TEST_F(GraphicsScreen, AViewportScopeGivesTheFullScreenBackOnEveryWayOut) {
    {
        // The scope object needs a name: an unnamed one would be destroyed at the end of this
        // statement, before the line is drawn.
        const ViewportScope area(100, 50, 199, 99);
        line(-100, 0, 300, 0);
    }
    // The line spans 401 columns, of which the viewport's 100 remain.
    EXPECT_EQ(litPixels().size(), 100u);
    EXPECT_EQ(host.eventsOf(TraceOp::graphDefaults).size(), 1u);
    try {
        const ViewportScope area(10, 10, 19, 19);
        // The exception destroys the scope object on its way to the handler, which must restore
        // the screen just as the normal end of a block does.
        throw std::runtime_error("left early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(host.eventsOf(TraceOp::graphDefaults).size(), 2u);
    putPixel(0, 0, 15);
    EXPECT_EQ(framebuffer().at(0, 0), 15) << "the full screen, unclipped";
}

TEST_F(GraphicsScreen, SetViewPortMovesThePositionToTheNewOrigin) {
    moveTo(33, 44);
    setViewPort(110, 160, 610, 199, true);
    outText("P");
    // A position kept at (33,44) would be traced as (143,204), so 110 shows that it went back to
    // the new origin.
    EXPECT_EQ(host.eventsOf(TraceOp::outText).back().x1, 110);
    EXPECT_EQ(host.eventsOf(TraceOp::outText).back().y1, 160);
}

TEST_F(GraphicsScreen, TraceRecordsGiveAbsoluteCoordinatesBeforeClipping) {
    setViewPort(100, 50, 199, 99, true);
    line(-10, 10, 200, 10);
    rectangle(1, 2, 300, 4);
    bar(-5, -5, 5, 5);
    putPixel(150, 3, 12);
    setFillStyle(kSolidFill, 12);
    moveTo(-20, 1);
    outText("Z0 = ");
    clearViewPort();

    const auto& events = host.events();
    // moveTo leaves no record, so the nine calls give eight events, and the indexes below skip it.
    ASSERT_EQ(events.size(), 8u) << "one record a call; rectangle draws no line records";
    EXPECT_EQ(events[0].op, TraceOp::setViewPort);
    EXPECT_EQ((Box{events[0].x1, events[0].y1, events[0].x2, events[0].y2}),
              (Box{100, 50, 199, 99}));
    struct Expected {
        TraceOp op;
        Box corners;
    };
    const Expected cornered[] = {{TraceOp::line, {90, 60, 300, 60}},
                                 {TraceOp::rectangle, {101, 52, 400, 54}},
                                 {TraceOp::bar, {95, 45, 105, 55}}};
    for (std::size_t i = 0; i < std::size(cornered); ++i) {
        // The viewport's own record comes first, so the cornered shapes start at index 1. The line
        // from -10 to 200 is recorded as 90 to 300, past both sides of the viewport.
        const RecordedEvent& event = events[i + 1];
        EXPECT_EQ(event.op, cornered[i].op) << i;
        EXPECT_EQ((Box{event.x1, event.y1, event.x2, event.y2}), cornered[i].corners) << i;
    }
    EXPECT_EQ(events[4].op, TraceOp::putPixel);
    // 100 + 150 = 250 lies right of the viewport: the pixel is not drawn but is still recorded.
    EXPECT_EQ(events[4].x1, 250);
    EXPECT_EQ(events[4].y1, 53);
    EXPECT_EQ(events[4].color, 12) << "the colour asked for, before mapping";
    EXPECT_EQ(events[5].op, TraceOp::setFillStyle);
    EXPECT_EQ(events[5].value, kSolidFill);
    EXPECT_EQ(events[5].color, 12);
    EXPECT_EQ(events[6].op, TraceOp::outText);
    // The text began at -20, which is 80 on the screen, left of the viewport's edge at 100.
    EXPECT_EQ(events[6].x1, 80);
    EXPECT_EQ(events[6].y1, 51);
    EXPECT_EQ(events[6].text, "Z0 = ");
    EXPECT_EQ(events[7].op, TraceOp::clearViewPort);
}

}  // namespace
}  // namespace smith::testing
