#include "icon/chart_icon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace smith::icon {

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

// In pixels of the design size; every other size scales them.
constexpr double kDesignCentrePixels = kDesignSizePixels / 2.0;
constexpr double kDesignChartRadiusPixels = kDesignCentrePixels - 1.5;
constexpr double kDesignLineHalfWidthPixels = 0.6;
constexpr double kDesignRimHalfWidthPixels = 1.1;

struct Color {
    double r, g, b;
};
constexpr Color kDiscColor{24, 36, 96};
constexpr Color kGridColor{170, 190, 230};
constexpr Color kRimColor{255, 255, 255};
constexpr Color kMarkerColor{255, 85, 85};

// The picture's lengths at one size, in that size's pixels.
struct Scale {
    double chartRadius;
    double lineHalfWidth;
    double rimHalfWidth;
};

Scale scaleFor(int sizePixels) {
    const double factor = sizePixels / static_cast<double>(kDesignSizePixels);
    return {kDesignChartRadiusPixels * factor, kDesignLineHalfWidthPixels * factor,
            kDesignRimHalfWidthPixels * factor};
}

// How much of a pixel a line covers, from its distance to the line's middle.
double lineCoverage(double distancePixels, double halfWidthPixels) {
    return std::clamp(halfWidthPixels + 0.5 - std::abs(distancePixels), 0.0, 1.0);
}

double distanceToCircle(const Circle& circle, double u, double v) {
    return std::hypot(u - circle.centreU, v - circle.centreV) - circle.radius;
}

Color mix(Color under, Color over, double amount) {
    return {under.r + (over.r - under.r) * amount, under.g + (over.g - under.g) * amount,
            under.b + (over.b - under.b) * amount};
}

std::uint32_t channel(double value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

std::uint32_t pixelOf(Color color, double alpha) {
    return channel(alpha * 255.0) << 24 | channel(color.r) << 16 | channel(color.g) << 8 |
           channel(color.b);
}

std::uint32_t iconPixel(const Scale& scale, double u, double v) {
    const double rimDistance = distanceToCircle(kRim, u, v) * scale.chartRadius;
    const double alpha = std::clamp(scale.rimHalfWidth + 0.5 - rimDistance, 0.0, 1.0);
    if (alpha == 0.0) {
        return 0;
    }
    Color color = kDiscColor;
    if (rimDistance < 0.0) {  // the grid lies inside the rim only
        double grid = lineCoverage(v * scale.chartRadius, scale.lineHalfWidth);  // the real axis
        for (const Circle& circle : kGridCircles) {
            grid = std::max(grid, lineCoverage(distanceToCircle(circle, u, v) * scale.chartRadius,
                                               scale.lineHalfWidth));
        }
        color = mix(color, kGridColor, grid);
        const double marker =
            std::clamp(0.5 - distanceToCircle(kMarker, u, v) * scale.chartRadius, 0.0, 1.0);
        color = mix(color, kMarkerColor, marker);
    }
    color = mix(color, kRimColor, lineCoverage(rimDistance, scale.rimHalfWidth));
    return pixelOf(color, alpha);
}

// --- SVG: the same shapes in design pixels ---------------------------------------------
// The grid is drawn as the arcs that lie inside the rim rather than clipped to it, so
// that renderers without clipping (SVG Tiny) show the same picture.

constexpr double kPi = 3.14159265358979323846;

struct Point {
    double u, v;
};

std::string svgColor(Color color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(color.r), channel(color.g),
                  channel(color.b));
    return text;
}

std::string svgNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string number = text;
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.') {
        number.pop_back();
    }
    return number;
}

std::string svgPoint(Point point) {
    return svgNumber(kDesignCentrePixels + point.u * kDesignChartRadiusPixels) + "," +
           svgNumber(kDesignCentrePixels - point.v * kDesignChartRadiusPixels);
}

std::string svgLength(double chartUnits) {
    return svgNumber(chartUnits * kDesignChartRadiusPixels);
}

std::string svgStroke(Color color, double halfWidthPixels) {
    return "fill=\"none\" stroke=\"" + svgColor(color) + "\" stroke-width=\"" +
           svgNumber(2 * halfWidthPixels) + "\"";
}

std::string svgCircle(const Circle& circle, const std::string& paint) {
    const std::string centre = svgPoint({circle.centreU, circle.centreV});
    const std::size_t comma = centre.find(',');
    return "<circle cx=\"" + centre.substr(0, comma) + "\" cy=\"" + centre.substr(comma + 1) +
           "\" r=\"" + svgLength(circle.radius) + "\" " + paint + "/>\n";
}

double angleAround(const Circle& circle, Point point) {
    return std::atan2(point.v - circle.centreV, point.u - circle.centreU);
}

double turnFrom(double fromAngle, double toAngle) {  // anticlockwise, 0 to 2 pi
    const double turn = std::fmod(toAngle - fromAngle, 2 * kPi);
    return turn < 0 ? turn + 2 * kPi : turn;
}

// The part of a grid circle inside the rim: the whole circle when it does not cross
// the rim (the resistance circles only touch it), else the arc between the crossings
// that passes the circle's point nearest the chart's centre.
std::string svgGridShape(const Circle& circle, const std::string& paint) {
    const double centreDistance = std::hypot(circle.centreU, circle.centreV);
    const double alongCentre =
        (1 + centreDistance * centreDistance - circle.radius * circle.radius) /
        (2 * centreDistance);
    const double halfChordSquared = 1 - alongCentre * alongCentre;
    if (halfChordSquared <= 0) {
        return svgCircle(circle, paint);
    }
    const double halfChord = std::sqrt(halfChordSquared);
    const double du = circle.centreU / centreDistance;
    const double dv = circle.centreV / centreDistance;
    Point from{alongCentre * du + halfChord * dv, alongCentre * dv - halfChord * du};
    Point to{alongCentre * du - halfChord * dv, alongCentre * dv + halfChord * du};
    const double nearestAngle = std::atan2(-circle.centreV, -circle.centreU);
    double turn = turnFrom(angleAround(circle, from), angleAround(circle, to));
    if (turnFrom(angleAround(circle, from), nearestAngle) > turn) {
        std::swap(from, to);
        turn = 2 * kPi - turn;
    }
    // SVG's y axis points down: the chart's anticlockwise is its negative sweep.
    const std::string radius = svgLength(circle.radius);
    return "<path d=\"M" + svgPoint(from) + " A" + radius + "," + radius + " 0 " +
           (turn > kPi ? "1" : "0") + ",0 " + svgPoint(to) + "\" " + paint + "/>\n";
}

}  // namespace

IconPixels drawChartIcon(int sizePixels) {
    const int size = std::max(sizePixels, 1);
    const Scale scale = scaleFor(size);
    IconPixels pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    const double centre = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double u = (x + 0.5 - centre) / scale.chartRadius;
            const double v = (centre - (y + 0.5)) / scale.chartRadius;
            pixels[static_cast<std::size_t>(y * size + x)] = iconPixel(scale, u, v);
        }
    }
    return pixels;
}

std::string chartIconSvg() {
    const std::string size = std::to_string(kDesignSizePixels);
    const std::string gridStroke = svgStroke(kGridColor, kDesignLineHalfWidthPixels);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        size + "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size + "\">\n";
    svg += svgCircle(kRim, "fill=\"" + svgColor(kDiscColor) + "\"");
    svg += "<path d=\"M" + svgPoint({-1, 0}) + " L" + svgPoint({1, 0}) + "\" " + gridStroke +
           "/>\n";  // the real axis
    for (const Circle& circle : kGridCircles) {
        svg += svgGridShape(circle, gridStroke);
    }
    svg += svgCircle(kMarker, "fill=\"" + svgColor(kMarkerColor) + "\"");
    svg += svgCircle(kRim, svgStroke(kRimColor, kDesignRimHalfWidthPixels));
    svg += "</svg>\n";
    return svg;
}

}  // namespace smith::icon
