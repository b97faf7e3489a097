// The chart picture: the same disc at every size, and an SVG whose grid lies where the
// pixels draw it.
#include "icon/chart_icon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

namespace smith::icon {
namespace {

constexpr double kDesignCentre = kDesignSizePixels / 2.0;

struct Rgba {
    double r, g, b, a;  // 0 to 255
};

Rgba channelsOf(std::uint32_t pixel) {
    return {static_cast<double>(pixel >> 16 & 0xFF), static_cast<double>(pixel >> 8 & 0xFF),
            static_cast<double>(pixel & 0xFF), static_cast<double>(pixel >> 24)};
}

Rgba pixelAt(const IconPixels& pixels, int size, int x, int y) {
    return channelsOf(pixels[static_cast<std::size_t>(y * size + x)]);
}

double coveredFraction(const IconPixels& pixels) {
    double alpha = 0;
    for (std::uint32_t pixel : pixels) {
        alpha += channelsOf(pixel).a / 255.0;
    }
    return alpha / static_cast<double>(pixels.size());
}

TEST(ChartIcon, EverySizeShowsTheSameDiscWithTransparentCorners) {
    const double designFraction = coveredFraction(drawChartIcon(kDesignSizePixels));
    for (int size : {48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const IconPixels pixels = drawChartIcon(size);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size));
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
            EXPECT_EQ(pixelAt(pixels, size, x, y).a, 0) << x << "," << y;
        }
        EXPECT_EQ(pixelAt(pixels, size, size / 2, size / 2).a, 255);
        // The rim at the top is white and opaque: its middle is 1.5 design pixels down.
        const Rgba rim = pixelAt(pixels, size, size / 2, size * 3 / (2 * kDesignSizePixels));
        EXPECT_GT(rim.a, 200);
        EXPECT_GT(std::min({rim.r, rim.g, rim.b}), 200);
        // A disc of the same share of the square at every size.
        EXPECT_NEAR(coveredFraction(pixels), designFraction, 0.02);
    }
}

// --- The SVG ---------------------------------------------------------------------------

struct Point {
    double x, y;  // SVG pixels, y downwards
};

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A point half way along an SVG arc of a circle (both radii equal), found from its end
// points and flags as an SVG renderer finds it.
Point arcMiddle(Point from, Point to, double radius, bool largeArc, bool sweep) {
    const Point middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    const Point half{(to.x - from.x) / 2, (to.y - from.y) / 2};
    const double halfChord = std::hypot(half.x, half.y);
    const double offset = std::sqrt(std::max(radius * radius - halfChord * halfChord, 0.0));
    const double sign = largeArc != sweep ? 1.0 : -1.0;
    const Point centre{middle.x - sign * offset * half.y / halfChord,
                       middle.y + sign * offset * half.x / halfChord};
    const double start = std::atan2(from.y - centre.y, from.x - centre.x);
    double turn = std::atan2(to.y - centre.y, to.x - centre.x) - start;
    constexpr double kFullTurn = 2 * std::numbers::pi;
    if (sweep && turn < 0) {
        turn += kFullTurn;
    } else if (!sweep && turn > 0) {
        turn -= kFullTurn;
    }
    const double angle = start + turn / 2;
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// Every grid line of the SVG passes through grid-coloured pixels of the raster, at a
// point inside the rim; arcs end on the rim.
TEST(ChartIconSvg, GridLiesWhereThePixelsDrawItAndInsideTheRim) {
    const std::string svg = chartIconSvg();
    std::smatch rimMatch;
    ASSERT_TRUE(std::regex_search(
        svg, rimMatch, std::regex(R"re(<circle cx="32" cy="32" r="([\d.]+)" fill=")re")));
    const double rimRadius = std::stod(rimMatch[1]);
    std::smatch axis;
    ASSERT_TRUE(std::regex_search(
        svg, axis,
        std::regex(R"re(<path d="M[\d.,]+ L[\d.,]+" fill="none" stroke="(#[0-9a-f]{6})")re")));
    const std::string gridStroke = "fill=\"none\" stroke=\"" + axis[1].str() + "\"";

    std::vector<Point> samples;  // one point of each grid line
    const std::regex arc(
        R"re(<path d="M([\d.]+),([\d.]+) A([\d.]+),[\d.]+ 0 ([01]),([01]) ([\d.]+),([\d.]+)" )re" +
        gridStroke);
    int arcs = 0;
    for (std::sregex_iterator m(svg.begin(), svg.end(), arc), end; m != end; ++m, ++arcs) {
        const Point from{std::stod((*m)[1]), std::stod((*m)[2])};
        const Point to{std::stod((*m)[6]), std::stod((*m)[7])};
        for (Point endPoint : {from, to}) {
            EXPECT_NEAR(distance(endPoint, {kDesignCentre, kDesignCentre}), rimRadius, 0.01);
        }
        samples.push_back(arcMiddle(from, to, std::stod((*m)[3]), (*m)[4] == "1", (*m)[5] == "1"));
    }
    const std::regex circle(R"re(<circle cx="([\d.]+)" cy="([\d.]+)" r="([\d.]+)" )re" +
                            gridStroke);
    int circles = 0;
    for (std::sregex_iterator m(svg.begin(), svg.end(), circle), end; m != end; ++m, ++circles) {
        samples.push_back(
            {std::stod((*m)[1]), std::stod((*m)[2]) - std::stod((*m)[3])});  // its top
    }
    EXPECT_EQ(arcs, 6);     // the reactance circles cross the rim
    EXPECT_EQ(circles, 3);  // the resistance circles touch it

    constexpr int kSize = 4 * kDesignSizePixels;  // fine enough to sample a line's middle
    const IconPixels pixels = drawChartIcon(kSize);
    const double disc = pixelAt(pixels, kSize, kSize / 2, kSize / 4).g;  // no line runs there
    const double grid = pixelAt(pixels, kSize, kSize / 2, kSize / 2).g;  // the real axis
    for (Point sample : samples) {
        SCOPED_TRACE(std::to_string(sample.x) + "," + std::to_string(sample.y));
        EXPECT_LT(distance(sample, {kDesignCentre, kDesignCentre}), rimRadius);
        const double green =
            pixelAt(pixels, kSize, static_cast<int>(sample.x * 4), static_cast<int>(sample.y * 4))
                .g;
        EXPECT_GT(green, (disc + grid) / 2)
            << "the SVG draws a grid line where the pixels have none";
    }
}

}  // namespace
}  // namespace smith::icon
