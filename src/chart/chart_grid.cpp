#include "chart/chart_grid.h"

#include <cmath>
#include <string_view>

#include "calc/circuit.h"
#include "calc/screen_position.h"
#include "platform/font8x8.h"
#include "platform/graphics.h"

namespace smith {

ChartGrid chartGrid;

namespace {

// The design screen's chart: reflection coefficient 0 at the chart centre, one unit is
// 202.3 columns across and 85 rows down. Columns are stretched by 202.3 / 85 so the
// circles come out round on a 640 x 200 screen of tall pixels.
constexpr double kColumnsPerUnit = 202.3;
constexpr double kRowsPerUnit = 85;
constexpr double kColumnStretch = 2.38;

constexpr std::int16_t kChartRightColumn = 634;  // reflection coefficient +1
constexpr std::int16_t kRealAxisFirstColumn = 232;
constexpr std::int16_t kRealAxisColumnStep = 2;
constexpr double kTraceStep = 2;          // rows between neighbouring dots of a trace
constexpr double kCircleOctantEnd = 0.7;  // of the radius: where a circle's octant ends
constexpr double kArcVisibleEnd = 0.79;   // of the radius: where an x = 0.5 arc leaves the chart
constexpr std::int16_t kGridDotColor = 15;

enum class Tracing : std::uint8_t {
    circle,        // an octant and its mirror across the diagonal
    arcInclusive,  // one octant, the first u beyond the bound still drawn
    arcExclusive,  // one octant, stopping before the bound
    straightRun,   // the real axis, every other column
};

enum class Quadrants : std::uint8_t { all, lowerLeft, upperLeft };

struct GridElement {
    Tracing tracing;
    std::int16_t centreColumn;
    std::int16_t centreRow;
    double radiusRows;
    Quadrants quadrants;
};

// The order fixes the dot list: the unit circle first, the centre mark after the r circles.
constexpr GridElement kGridElements[] = {
    {Tracing::circle, kChartCentreColumn, kChartCentreRow, 85, Quadrants::all},  // r = 0
    {Tracing::circle, 567, kChartCentreRow, 28.33, Quadrants::all},              // r = 2
    {Tracing::circle, 499, kChartCentreRow, 56.667, Quadrants::all},             // r = 0.5
    {Tracing::circle, 533, kChartCentreRow, 42.5, Quadrants::all},               // r = 1
    {Tracing::circle, kChartCentreColumn, kChartCentreRow, 2, Quadrants::all},   // centre mark
    {Tracing::circle, kChartRightColumn, 15, 85, Quadrants::lowerLeft},          // x = +1
    {Tracing::circle, kChartRightColumn, 185, 85, Quadrants::upperLeft},         // x = -1
    {Tracing::straightRun, 0, kChartCentreRow, 0, Quadrants::all},               // real axis
    {Tracing::arcInclusive, kChartRightColumn, 270, 170, Quadrants::upperLeft},  // x = -0.5
    {Tracing::arcExclusive, kChartRightColumn, -70, 170, Quadrants::lowerLeft},  // x = +0.5
};

constexpr GridLabel kGridLabels[] = {
    {"x=1", 420, 10},  {"x=0.5", 279, 27},  {"x=0", 234, 93},
    {"r=0", 234, 103}, {"r=0.5", 368, 103}, {"r=1", 437, 103},
    {"r=2", 505, 103}, {"x=-1", 427, 190},  {"x=-0.5", 286, 178},
};

void appendDot(int column, int row) {
    ++chartGrid.dotCount;
    const auto index = static_cast<std::size_t>(chartGrid.dotCount);
    chartGrid.dotX[index] = static_cast<std::int16_t>(column);
    chartGrid.dotY[index] = static_cast<std::int16_t>(row);
}

void emitPair(const GridElement& element, double horizontal, double vertical) {
    const int dx = roundPosition(kColumnStretch * horizontal);
    const int dy = roundPosition(vertical);
    const int cx = element.centreColumn;
    const int cy = element.centreRow;
    switch (element.quadrants) {
        case Quadrants::all:
            appendDot(cx + dx, cy - dy);
            appendDot(cx - dx, cy - dy);
            appendDot(cx - dx, cy + dy);
            appendDot(cx + dx, cy + dy);
            break;
        case Quadrants::lowerLeft:
            appendDot(cx - dx, cy + dy);
            break;
        case Quadrants::upperLeft:
            appendDot(cx - dx, cy - dy);
            break;
    }
}

// The other coordinate of the point u along the radius R (|R^2 - u^2| keeps the root
// real where u overshoots a small radius).
double otherCoordinate(double radius, double u) {
    return std::sqrt(std::fabs(radius * radius - u * u));
}

void traceCircle(const GridElement& element) {
    const double bound = kCircleOctantEnd * element.radiusRows;
    double u = 0;
    do {
        u += kTraceStep;
        const double v = otherCoordinate(element.radiusRows, u);
        emitPair(element, u, v);
        emitPair(element, v, u);
    } while (bound > u);
}

void traceArc(const GridElement& element) {
    const double bound = kArcVisibleEnd * element.radiusRows;
    const bool drawsLast = element.tracing == Tracing::arcInclusive;
    double u = 0;
    while (true) {
        u += kTraceStep;
        const bool inside = bound > u;
        if (inside || drawsLast) {
            emitPair(element, u, otherCoordinate(element.radiusRows, u));
        }
        if (!inside) {
            return;
        }
    }
}

void traceStraightRun(const GridElement& element) {
    for (int column = kRealAxisFirstColumn; column <= kChartRightColumn;
         column += kRealAxisColumnStep) {
        appendDot(column, element.centreRow);
    }
}

void traceElement(const GridElement& element) {
    switch (element.tracing) {
        case Tracing::circle:
            traceCircle(element);
            break;
        case Tracing::arcInclusive:
        case Tracing::arcExclusive:
            traceArc(element);
            break;
        case Tracing::straightRun:
            traceStraightRun(element);
            break;
    }
}

}  // namespace

void buildChartGrid() {
    chartGrid.dotCount = 0;
    for (const GridElement& element : kGridElements) {
        traceElement(element);
    }
    for (std::size_t i = 1; i <= static_cast<std::size_t>(chartGrid.dotCount); ++i) {
        chartGrid.dotY[i] = scaledRow(chartGrid.dotY[i]);
    }
}

void drawChartGrid() {
    for (std::size_t i = 1; i <= static_cast<std::size_t>(chartGrid.dotCount); ++i) {
        putPixel(chartGrid.dotX[i], chartGrid.dotY[i], kGridDotColor);
    }
    for (const GridLabel& label : kGridLabels) {
        moveTo(label.column, scaledRow(label.row));
        outText(label.text);
    }
}

bool touchesGridLabel(int left, int top, int right, int bottom) {
    return touchesLabel(kGridLabels, left, top, right, bottom);
}

bool touchesLabel(std::span<const GridLabel> labels, int left, int top, int right, int bottom) {
    const ScreenBox area{left, top, right, bottom};
    for (const GridLabel& label : labels) {
        if (textBox(label.column, scaledRow(label.row), label.text.size()).touches(area)) {
            return true;
        }
    }
    return false;
}

ScreenBox textBox(int left, int top, std::size_t characters) {
    return {left, top, left + kGlyphWidth * static_cast<int>(characters) - 1,
            top + kGlyphHeight - 1};
}

ScreenPoint gammaToScreen(double re, double im) {
    const double column = kColumnsPerUnit * re + kChartCentreColumn;
    const double row = (kChartCentreRow - kRowsPerUnit * im) * displayOptions.verticalScale;
    return {roundPosition(column), roundPosition(row)};
}

}  // namespace smith
