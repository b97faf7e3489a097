/*
 * Checks the chart's dot pattern, the mapping from reflection coefficients to pixels, and the
 * drawing calls. The pattern is worked out twice: buildChartGrid fills the global chartGrid,
 * expectedGrid walks kShapes with closed formulas, and the two are compared index by index, so the
 * order of the dots counts as much as their places. chartGrid is filled from index 1, while the
 * expected vector starts at 0. The scale must be in displayOptions before the build, because the
 * rows are stored already scaled. The drawing test reads back the event trace of a ScriptedHost.
 */
#include "chart/chart_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/circuit.h"
#include "platform/graphics.h"
#include "scripted_host.h"

namespace smith {
namespace {

struct Dot {
    int x;
    int y;
    bool operator==(const Dot&) const = default;
};

// The expected pattern, computed element by element from closed formulas: the k-th point
// of an element sits at u = 2k, and each element's number of points is counted from its
// geometry rather than found by the bound test the build uses.
struct ElementShape {
    // Shown for the reader, but also used as a key: expectedGrid looks for "x = -0.5" to place the
    // real axis.
    const char* name;
    int cx, cy;
    double radius;
    // A mirrored circle needs u only up to the diagonal, since the swapped pair covers the rest.
    // For radius 85 the diagonal lies at 85 / sqrt(2) = 60.1, so the last u is 60 and there are 30
    // points.
    int points;     // values of u
    bool mirrored;  // circle tracing: also the pair reflected across the diagonal
    int quadrants;  // 4: all, or -1: lower-left only, +1: upper-left only
};

// The entries stand in the order in which the grid stores its elements. A mirrored full circle
// gives 8 dots a point, so the unit circle takes 30 * 8 = 240 dots; a mirrored arc gives 2 a point
// and a plain arc 1.
constexpr ElementShape kShapes[] = {
    {"unit circle", 432, 100, 85, 30, true, 4}, {"r = 2", 567, 100, 28.33, 10, true, 4},
    {"r = 0.5", 499, 100, 56.667, 20, true, 4}, {"r = 1", 533, 100, 42.5, 15, true, 4},
    {"centre mark", 432, 100, 2, 1, true, 4},   {"x = +1", 634, 15, 85, 30, true, -1},
    {"x = -1", 634, 185, 85, 30, true, +1},     {"x = -0.5", 634, 270, 170, 68, false, +1},
    {"x = +0.5", 634, -70, 170, 67, false, -1},
};

void appendOffsets(std::vector<Dot>& dots, const ElementShape& shape, long dx, long dy) {
    const int x = static_cast<int>(dx);
    const int y = static_cast<int>(dy);
    // The order of the quadrants is fixed, as dots are compared by index: upper right, upper left,
    // lower left, lower right. Rows grow downwards, so "up" is cy - y.
    if (shape.quadrants == 4) {
        dots.push_back({shape.cx + x, shape.cy - y});
        dots.push_back({shape.cx - x, shape.cy - y});
        dots.push_back({shape.cx - x, shape.cy + y});
        dots.push_back({shape.cx + x, shape.cy + y});
    } else if (shape.quadrants == -1) {
        dots.push_back({shape.cx - x, shape.cy + y});
    } else {
        dots.push_back({shape.cx - x, shape.cy - y});
    }
}

void appendShape(std::vector<Dot>& dots, const ElementShape& shape) {
    for (int k = 1; k <= shape.points; ++k) {
        const double u = 2.0 * k;
        // The absolute value would keep the root real if u passed the radius. In this table the
        // nearest case is the centre mark, where u equals the radius and v is 0.
        const double v = std::sqrt(std::abs(shape.radius * shape.radius - u * u));
        // Columns are stretched by 2.38, so the radius of 85 rows spans 85 * 2.38 = 202.3 columns,
        // the factor gammaToScreen's test uses too. For u = 2 on the unit circle v is 84.98,
        // giving offsets 5 and 85 and the first dot (437, 15).
        appendOffsets(dots, shape, std::lround(u * 2.38), std::lround(v));
        if (shape.mirrored) {
            // u and v change places before the stretch, so the factor still applies to the
            // horizontal offset. For u = 2 on the unit circle this gives offsets 202 and 2.
            appendOffsets(dots, shape, std::lround(v * 2.38), std::lround(u));
        }
    }
}

struct ExpectedGrid {
    std::vector<Dot> dots;
    std::vector<std::size_t> elementEnds;  // 1-based index of each element's last dot
};

ExpectedGrid expectedGrid(double verticalScale) {
    ExpectedGrid grid;
    auto closeElement = [&grid] { grid.elementEnds.push_back(grid.dots.size()); };
    for (const ElementShape& shape : kShapes) {
        // The names are C strings, so one side is made a std::string to compare the text and not
        // the pointers.
        if (std::string(shape.name) == "x = -0.5") {  // the real axis comes before the x = 0.5 arcs
            // Both ends are included: (634 - 232) / 2 + 1 = 202 dots, which takes the running
            // count from 728 to 930.
            for (int column = 232; column <= 634; column += 2) {
                grid.dots.push_back({column, 100});
            }
            closeElement();
        }
        appendShape(grid.dots, shape);
        closeElement();
    }
    // Scaling works on rows that are already whole numbers, so a row is rounded twice. Scaling the
    // unrounded v instead could move a dot by one row.
    for (Dot& dot : grid.dots) {
        dot.y = static_cast<int>(std::lround(dot.y * verticalScale));
    }
    return grid;
}

// The index counts from 1, as in chartGrid itself; the matching expected dot is at index - 1.
Dot gridDot(std::size_t index) {
    return {chartGrid.dotX[index], chartGrid.dotY[index]};
}

void buildAt(double verticalScale) {
    clearAllRecords();
    displayOptions.verticalScale = verticalScale;
    buildChartGrid();
}

class ChartGridBuild : public ::testing::TestWithParam<double> {};

TEST_P(ChartGridBuild, MatchesTheElementFormulasDotByDot) {
    buildAt(GetParam());
    const ExpectedGrid expected = expectedGrid(GetParam());

    // Both counts are asserted before the loop, which indexes the two patterns up to 1065.
    ASSERT_EQ(chartGrid.dotCount, 1065);
    ASSERT_EQ(expected.dots.size(), 1065u);
    // This checks the test's own table: a wrong point count in kShapes shows up here, at the
    // element it belongs to, before the dots are compared.
    EXPECT_EQ(expected.elementEnds,
              (std::vector<std::size_t>{240, 320, 480, 600, 608, 668, 728, 930, 998, 1065}));
    for (std::size_t i = 1; i <= 1065; ++i) {
        const Dot want = expected.dots[i - 1];
        // Stops at the first difference, because one missing or extra dot would shift the rest and
        // bury the cause under a thousand messages.
        ASSERT_EQ(gridDot(i), want)
            << "dot " << i << ": got (" << chartGrid.dotX[i] << ", " << chartGrid.dotY[i]
            << "), want (" << want.x << ", " << want.y << ")";
    }
}

TEST_P(ChartGridBuild, RowsSpanTheScaledUnitCircle) {
    const double scale = GetParam();
    buildAt(scale);
    int top = chartGrid.dotY[1];
    int bottom = top;
    for (std::size_t i = 1; i <= 1065; ++i) {
        top = std::min<int>(top, chartGrid.dotY[i]);
        bottom = std::max<int>(bottom, chartGrid.dotY[i]);
    }
    // The unit circle runs from row 15 to row 185. At 1.544 these become 23.16 and 285.64, rounded
    // to 23 and 286.
    EXPECT_EQ(top, scale == 1.0 ? 15 : 23);
    EXPECT_EQ(bottom, scale == 1.0 ? 185 : 286);
}

INSTANTIATE_TEST_SUITE_P(VerticalScales, ChartGridBuild, ::testing::Values(1.0, 1.544),
                         [](const auto& testInfo) {
                             return testInfo.param == 1.0 ? "Colour" : "Hercules";
                         });

TEST(ChartGrid, LandmarkDotsBeforeScaling) {
    buildAt(1.0);
    EXPECT_EQ(gridDot(1), (Dot{437, 15}));
    // The last point of x = +0.5 has u = 134 and v = 104.6, so the dot is at column 634 - 319 =
    // 315 and row -70 + 105 = 35.
    EXPECT_EQ(gridDot(1065), (Dot{315, 35}));

    // The centre mark: u = 2 on a radius of 2, so v = 0 and each point comes twice.
    const Dot centreMark[] = {{437, 100}, {427, 100}, {427, 100}, {437, 100},
                              {432, 98},  {432, 98},  {432, 102}, {432, 102}};
    // Four elements with 600 dots in total come before the centre mark, so it fills 601 to 608.
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(gridDot(601 + i), centreMark[i]) << "centre mark dot " << 601 + i;
    }
}

TEST(ChartGrid, LowerHalfArcHasOneDotWithoutMirror) {
    buildAt(1.0);
    // Each dot of x = +0.5 mirrors the dot of x = -0.5 with the same u across row 100...
    for (std::size_t i = 0; i < 67; ++i) {
        // The lower arc has row 270 - v and the upper one -70 + v, so the two rows add up to 200
        // for the same u.
        const Dot lower = gridDot(931 + i);
        EXPECT_EQ(gridDot(999 + i), (Dot{lower.x, 200 - lower.y})) << "u = " << 2 * (i + 1);
    }
    // ...but the inclusive arc draws u = 136 as well, the exclusive one stops before it.
    EXPECT_EQ(gridDot(998), (Dot{310, 168}));
    for (std::size_t i = 999; i <= 1065; ++i) {
        EXPECT_NE(gridDot(i), (Dot{310, 32})) << "dot " << i;
    }
}

TEST(ChartGrid, RebuildingStartsAfresh) {
    buildAt(1.0);
    buildAt(1.544);
    EXPECT_EQ(chartGrid.dotCount, 1065);
    EXPECT_EQ(gridDot(1), (Dot{437, 23}));
}

// --- gammaToScreen ------------------------------------------------------------------

struct MappingCase {
    const char* name;
    double re, im, verticalScale;
    int column, row;
    // Set where column or row must land exactly on .5, so that the case really tests the rounding
    // direction.
    bool exactHalf = false;
};

// The halves are inputs whose results land exactly on .5 in double arithmetic (the test
// checks that first), where banker's or floor(x + 0.5) rounding would differ.
constexpr MappingCase kMappingCases[] = {
    {"centre", 0, 0, 1.0, 432, 100},
    {"centreHercules", 0, 0, 1.544, 432, 154},
    {"shortCircuit", -1, 0, 1.0, 230, 100},
    {"openCircuit", 1, 0, 1.0, 634, 100},
    {"topHercules", 0, 1, 1.544, 432, 23},
    {"bottomHercules", 0, -1, 1.544, 432, 286},
    {"columnHalfUp", 0.0024715768660405119, 0, 1.0, 433, 100, true},
    {"columnHalfBelowCentre", -0.0074147305981216447, 0, 1.0, 431, 100, true},
    {"columnHalfNegative", -2.1379139891250616, 0, 1.0, -1, 100, true},
    {"columnOneAndHalfNegative", -2.1428571428571428, 0, 1.0, -2, 100, true},
    {"columnHalfNearRightEdge", 0.99110232328225367, 0, 1.0, 633, 100, true},
    {"rowHalfEven", 0, 0.3, 1.0, 432, 75, true},
    {"rowHalfOdd", 0, 0.1, 1.0, 432, 92, true},
    {"rowHalfNegative", 0, 1.5, 1.0, 432, -28, true},
    // Just below a half when the difference is scaled; scaling 100 and 85 im apart
    // would give 31.5 and round up to 32.
    {"herculesScalesTheDifference", 0, 0.93645230112770494, 1.544, 432, 31},
    {"offScreen", 3, -3, 1.0, 1039, 355},
    {"farOffScreenPinned", 1e6, 1e6, 1.0, 32767, -32768},
};

TEST(GammaToScreen, MapsReflectionCoefficients) {
    for (const MappingCase& c : kMappingCases) {
        SCOPED_TRACE(c.name);
        const double column = 202.3 * c.re + 432;
        const double row = (100 - 85 * c.im) * c.verticalScale;
        if (c.exactHalf) {
            // One coordinate on a half is enough, as a case aims at either the column or the row.
            // If the constants 202.3, 432 or 85 change, this fails first and shows that the input
            // must be chosen anew.
            const bool onHalf = column - std::floor(column) == 0.5 || row - std::floor(row) == 0.5;
            ASSERT_TRUE(onHalf) << "not an exact half: column " << column << ", row " << row;
        }
        clearAllRecords();
        displayOptions.verticalScale = c.verticalScale;
        const ScreenPoint point = gammaToScreen(c.re, c.im);
        EXPECT_EQ(point.x, c.column);
        EXPECT_EQ(point.y, c.row);
    }
}

// --- Drawing ------------------------------------------------------------------------

struct LabelCase {
    const char* text;
    int column;
    int herculesRow;
};

// The rows are the final ones at scale 1.544, in the order in which the labels are drawn.
constexpr LabelCase kLabels[] = {
    {"x=1", 420, 15},  {"x=0.5", 279, 42},  {"x=0", 234, 144},
    {"r=0", 234, 159}, {"r=0.5", 368, 159}, {"r=1", 437, 159},
    {"r=2", 505, 159}, {"x=-1", 427, 293},  {"x=-0.5", 286, 275},
};

TEST(DrawChartGrid, PlotsEveryDotThenTheLabelsScaled) {
    testing::ScriptedHost host(Adapter::hercules);
    testing::startFresh(host);
    displayOptions.verticalScale = 1.544;
    buildChartGrid();
    // Drops what starting up recorded, so that event 0 is the first dot.
    host.clearEvents();

    drawChartGrid();

    const auto& events = host.events();
    // Guards the indexing in the loop below.
    ASSERT_GE(events.size(), 1065u);
    for (std::size_t i = 0; i < 1065; ++i) {
        const auto& event = events[i];
        ASSERT_EQ(event.op, TraceOp::putPixel) << "event " << i;
        EXPECT_EQ((Dot{event.x1, event.y1}), gridDot(i + 1)) << "dot " << i + 1;
        EXPECT_EQ(event.color, 15) << "dot " << i + 1;
    }
    const auto texts = host.eventsOf(TraceOp::outText);
    // Must hold before the loop, which uses the number of recorded texts to index kLabels.
    ASSERT_EQ(texts.size(), std::size(kLabels));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(kLabels[i].text);
        EXPECT_EQ(texts[i].text, kLabels[i].text);
        EXPECT_EQ(texts[i].x1, kLabels[i].column);
        EXPECT_EQ(texts[i].y1, kLabels[i].herculesRow);
    }
}

}  // namespace
}  // namespace smith
