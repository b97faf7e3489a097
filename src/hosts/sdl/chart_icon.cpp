/*
 * Paints a 64 x 64 Smith chart into an array, with no drawing library. The pixel loop in
 * drawChartIcon turns each pixel into a point of the reflection-coefficient plane, and iconPixel
 * works out that point's colour from its distances to the circles of the chart. Distances are
 * measured in plane units and scaled to pixels before they become coverage, which gives the lines
 * soft edges. The layers go on in a fixed order, disc, grid, marker, rim, each blended over the
 * last.
 */
#include "hosts/sdl/chart_icon.h"

#include <algorithm>
#include <cmath>

namespace smith::sdl {

namespace {

struct Circle {
    double centreU;  // in the reflection-coefficient plane, the chart's rim is |gamma| = 1
    double centreV;
    double radius;
};

// Constant resistance r: centre (r / (r + 1), 0), radius 1 / (r + 1).
// Constant reactance x: centre (1, 1 / x), radius 1 / |x|.
constexpr Circle kGridCircles[] = {
    {0.25, 0.0, 0.75},
    {0.5, 0.0, 0.5},
    {0.75, 0.0, 0.25},
    {1.0, 1.0, 1.0},
    {1.0, -1.0, 1.0},
    {1.0, 3.0, 3.0},
    {1.0, -3.0, 3.0},
    {1.0, 1.0 / 3.0, 1.0 / 3.0},
    {1.0, -1.0 / 3.0, 1.0 / 3.0},
};
constexpr Circle kRim{0.0, 0.0, 1.0};
constexpr Circle kMarker{0.3, 0.4, 0.09};  // one point of a locus, in the marker colour

constexpr double kChartRadiusPixels = kIconSize / 2.0 - 1.5;
constexpr double kLineHalfWidthPixels = 0.6;
constexpr double kRimHalfWidthPixels = 1.1;

struct Color {
    double r, g, b;
};
constexpr Color kDiscColor{24, 36, 96};
constexpr Color kGridColor{170, 190, 230};
constexpr Color kRimColor{255, 255, 255};
constexpr Color kMarkerColor{255, 85, 85};

// How much of a pixel a line covers, from its distance to the line's middle.
double lineCoverage(double distancePixels, double halfWidthPixels) {
    // With the grid's half width of 0.6, coverage is full up to 0.1 pixel from the middle and gone
    // at 1.1.
    return std::clamp(halfWidthPixels + 0.5 - std::abs(distancePixels), 0.0, 1.0);
}

// Signed: negative inside the circle, so the same value serves for lines, which take its absolute
// value, and for filled shapes.
double distanceToCircle(const Circle& circle, double u, double v) {
    return std::hypot(u - circle.centreU, v - circle.centreV) - circle.radius;
}

Color mix(Color under, Color over, double amount) {
    return {under.r + (over.r - under.r) * amount, under.g + (over.g - under.g) * amount,
            under.b + (over.b - under.b) * amount};
}

std::uint32_t pixelOf(Color color, double alpha) {
    auto channel = [](double value) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 255.0)));
    };
    return channel(alpha * 255.0) << 24 | channel(color.r) << 16 | channel(color.g) << 8 |
           channel(color.b);
}

std::uint32_t iconPixel(double u, double v) {
    const double pixelsPerUnit = kChartRadiusPixels;
    const double rimDistance = distanceToCircle(kRim, u, v) * pixelsPerUnit;
    const double alpha = std::clamp(kRimHalfWidthPixels + 0.5 - rimDistance, 0.0, 1.0);
    // An exact comparison is enough, because clamp returns the bound itself.
    if (alpha == 0.0) {
        return 0;
    }
    Color color = kDiscColor;
    if (rimDistance < 0.0) {  // the grid lies inside the rim only
        double grid = lineCoverage(v * pixelsPerUnit, kLineHalfWidthPixels);  // the real axis
        for (const Circle& circle : kGridCircles) {
            // The strongest line wins rather than the sum, so crossings are no brighter than the
            // lines.
            grid = std::max(grid, lineCoverage(distanceToCircle(circle, u, v) * pixelsPerUnit,
                                               kLineHalfWidthPixels));
        }
        color = mix(color, kGridColor, grid);
        const double marker =
            std::clamp(0.5 - distanceToCircle(kMarker, u, v) * pixelsPerUnit, 0.0, 1.0);
        color = mix(color, kMarkerColor, marker);
    }
    color = mix(color, kRimColor, lineCoverage(rimDistance, kRimHalfWidthPixels));
    return pixelOf(color, alpha);
}

}  // namespace

IconPixels drawChartIcon() {
    IconPixels pixels{};
    constexpr double kCentre = kIconSize / 2.0;
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            const double u = (x + 0.5 - kCentre) / kChartRadiusPixels;
            // Rows count downwards but v grows upwards, hence the reversed subtraction; the 0.5
            // samples the pixel's middle.
            const double v = (kCentre - (y + 0.5)) / kChartRadiusPixels;
            pixels[static_cast<std::size_t>(y * kIconSize + x)] = iconPixel(u, v);
        }
    }
    return pixels;
}

}  // namespace smith::sdl
