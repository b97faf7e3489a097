// A curve of the chart walked as a chain of pixels, each touching the one before, so that
// an arc drawn pixel by pixel has no gaps and no doubled pixels, however fast or slow its
// parameter moves along it.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "chart/chart_grid.h"
#include "rf/rf_arithmetic.h"

namespace smith {

// `gammaAt(t)` for t from 0 to 1 (both ends asked for exactly); `visit(ScreenPoint)` for
// each pixel in order, the first and the last included. A curve that jumps (a pole) is
// followed across the jump; one far off the screen stops after a bounded number of steps.
template <typename Curve, typename Visit>
void walkPixels(Curve&& gammaAt, Visit&& visit) {
    constexpr double kFirstStep = 1.0 / 64;
    constexpr double kSmallestStep = 1e-9;
    constexpr int kMostSteps = 20000;
    const auto pixelOf = [&](double t) {
        const Reflection gamma = gammaAt(t);
        return gammaToScreen(gamma.re, gamma.im);
    };
    ScreenPoint at = pixelOf(0);
    visit(at);
    double t = 0;
    double step = kFirstStep;
    for (int steps = 0; t < 1 && steps < kMostSteps; ++steps) {
        const double next = std::min(1.0, t + step);
        const ScreenPoint reached = pixelOf(next);
        const int apart = std::max(std::abs(reached.x - at.x), std::abs(reached.y - at.y));
        if (apart > 1 && step > kSmallestStep) {
            step /= 2;
            continue;
        }
        if (apart > 0) {
            visit(reached);
        } else {
            step *= 2;  // still on the same pixel: the curve moves slowly here
        }
        t = next;
        at = reached;
    }
}

}  // namespace smith
