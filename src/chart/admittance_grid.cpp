#include "chart/admittance_grid.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "calc/circuit.h"
#include "calc/screen_position.h"
#include "chart/chart_grid.h"
#include "chart/kept_pixels.h"
#include "platform/graphics.h"

namespace smith {

namespace {

// The impedance grid's pitch: one unit of Gamma is 85 design rows, and a trace steps two
// rows along its radius; where its circles end their octants and its arcs leave the chart.
constexpr double kRowsPerUnit = 85;
constexpr double kTraceStepRows = 2;
constexpr double kCircleOctantEnd = 0.7;
constexpr double kArcVisibleEnd = 0.79;

constexpr std::int16_t kGridColor = 11;     // light cyan beside the impedance grid's white
constexpr std::uint8_t kOneColourCard = 1;  // CGA's 640-column mode, Hercules

enum class Trace : std::uint8_t {
    circle,        // both octants of each quadrant it keeps
    arcInclusive,  // one octant, the first step past the bound still drawn
    arcExclusive,  // one octant, stopping before the bound
};

// Offsets from the centre that a trace keeps, as signs in Gamma (up is +im).
struct Quadrant {
    int re;
    int im;
};
constexpr std::array<Quadrant, 4> kAllQuadrants{{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};

struct GridElement {
    Trace trace;
    Reflection centre;
    double radius;  // in units of Gamma
    std::span<const Quadrant> quadrants;
};

constexpr Quadrant kUpRight[] = {{1, 1}};
constexpr Quadrant kDownRight[] = {{1, -1}};

// The mirror images of the impedance grid's r = 2, 0.5 and 1 circles and its x = +1, -1,
// -0.5 and +0.5 arcs, in its order: g = 2, 0.5, 1, b = -1, +1, +0.5, -0.5.
constexpr double kThird = 1.0 / 3;
const std::array<GridElement, 7> kElements{{
    {Trace::circle, {-2 * kThird, 0}, kThird, kAllQuadrants},
    {Trace::circle, {-kThird, 0}, 2 * kThird, kAllQuadrants},
    {Trace::circle, {-0.5, 0}, 0.5, kAllQuadrants},
    {Trace::circle, {-1, 1}, 1, kDownRight},
    {Trace::circle, {-1, -1}, 1, kUpRight},
    {Trace::arcInclusive, {-1, -2}, 2, kUpRight},
    {Trace::arcExclusive, {-1, 2}, 2, kDownRight},
}};

// Clear of the impedance grid's labels: the g labels above the real axis where the r
// labels are below it, the b = +-1 labels inside the chart where the x = +-1 labels
// stand at its rim.
constexpr GridLabel kLabels[] = {
    {"g=2", 369, 91},  {"g=1", 437, 91},    {"g=0.5", 503, 91},  {"b=-1", 378, 64},
    {"b=1", 378, 129}, {"b=-0.5", 546, 27}, {"b=0.5", 560, 168},
};

constexpr std::size_t kMostDots = 640;  // 615 of them
std::array<ScreenPoint, kMostDots> dots{};
// Of the dots whose trace step is odd: a card of one colour leaves them out, so that its
// grid shows twice the impedance grid's pitch where a colour card shows a second colour.
std::array<bool, kMostDots> oddStep{};
std::size_t dotCount = 0;
bool stepIsOdd = false;
double dotsBuiltForScale = 0;  // 0: not built

void addDot(const GridElement& element, Quadrant quadrant, double acrossRows, double upRows) {
    if (dotCount == kMostDots) {
        return;
    }
    oddStep[dotCount] = stepIsOdd;
    dots[dotCount++] = gammaToScreen(element.centre.re + quadrant.re * acrossRows / kRowsPerUnit,
                                     element.centre.im + quadrant.im * upRows / kRowsPerUnit);
}

void addPair(const GridElement& element, double acrossRows, double upRows) {
    for (const Quadrant& quadrant : element.quadrants) {
        addDot(element, quadrant, acrossRows, upRows);
    }
}

double otherCoordinate(double radiusRows, double u) {
    return std::sqrt(std::fabs(radiusRows * radiusRows - u * u));
}

void traceElement(const GridElement& element) {
    const double radiusRows = element.radius * kRowsPerUnit;
    if (element.trace == Trace::circle) {
        const double bound = kCircleOctantEnd * radiusRows;
        double u = 0;
        do {
            u += kTraceStepRows;
            stepIsOdd = !stepIsOdd;
            const double v = otherCoordinate(radiusRows, u);
            addPair(element, u, v);
            addPair(element, v, u);
        } while (bound > u);
        return;
    }
    const double bound = kArcVisibleEnd * radiusRows;
    const bool drawsLast = element.trace == Trace::arcInclusive;
    for (double u = kTraceStepRows;; u += kTraceStepRows) {
        stepIsOdd = !stepIsOdd;
        const bool inside = bound > u;
        if (inside || drawsLast) {
            addPair(element, u, otherCoordinate(radiusRows, u));
        }
        if (!inside) {
            return;
        }
    }
}

void buildDotsForScale() {
    if (dotsBuiltForScale == displayOptions.verticalScale) {
        return;
    }
    dotCount = 0;
    for (const GridElement& element : kElements) {
        stepIsOdd = false;
        traceElement(element);
    }
    dotsBuiltForScale = displayOptions.verticalScale;
}

}  // namespace

std::span<const ScreenPoint> admittanceGridDots() {
    buildDotsForScale();
    return {dots.data(), dotCount};
}

void drawAdmittanceGrid(KeptPixels& layer) {
    const std::span<const ScreenPoint> all = admittanceGridDots();
    const bool oneColour = framebuffer().maxColor == kOneColourCard;
    for (std::size_t at = 0; at < all.size(); ++at) {
        if (!(oneColour && oddStep[at])) {
            layer.putUnder(all[at].x, all[at].y, kGridColor);
        }
    }
    for (const GridLabel& label : kLabels) {
        layer.write(label.column, scaledRow(label.row), label.text);
    }
}

bool touchesAdmittanceLabel(int left, int top, int right, int bottom) {
    return touchesLabel(kLabels, left, top, right, bottom);
}

}  // namespace smith
