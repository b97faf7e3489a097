#include "chart/vswr_circle.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "chart/kept_pixels.h"
#include "chart/pixel_walk.h"

namespace smith {

namespace {

// A pattern along the circle's chain of pixels: `on` drawn, then `off` left out.
struct DotPattern {
    int on;
    int off;
    std::int16_t color;
};
constexpr DotPattern kVswrPattern{4, 2, 10};  // light green dashes
constexpr DotPattern kGoalPattern{1, 3, 13};  // light magenta dots

void drawCircle(KeptPixels& layer, double radius, DotPattern pattern) {
    if (!std::isfinite(radius) || radius <= 0) {
        return;  // a perfect match has no circle to draw
    }
    int along = 0;
    walkPixels(
        [radius](double t) {
            const double angle = 2 * std::numbers::pi * t;
            return Reflection{radius * std::cos(angle), radius * std::sin(angle)};
        },
        [&](ScreenPoint pixel) {
            if (along % (pattern.on + pattern.off) < pattern.on) {
                layer.put(pixel.x, pixel.y, pattern.color);
            }
            ++along;
        });
}

}  // namespace

void drawVswrCircle(KeptPixels& layer, double gammaMagnitude) {
    drawCircle(layer, gammaMagnitude, kVswrPattern);
}

void drawGoalCircle(KeptPixels& layer, double gammaMagnitude) {
    drawCircle(layer, gammaMagnitude, kGoalPattern);
}

}  // namespace smith
