// The load between a file's points: its reflection coefficient interpolated, since Γ
// stays bounded where an impedance near an open circuit would not.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "touchstone/touchstone.h"

namespace smith {

namespace {

// Keeps Γ near 1, between points close to an open circuit, finite: a very large
// resistance.
constexpr double kSquaredDistanceFloor = 1e-14;

// Z / R = (1 + Γ) / (1 - Γ), for Γ = a + jb.
MeasuredImpedance impedanceOfGamma(double a, double b, double referenceOhms) {
    double denominator = (1 - a) * (1 - a) + b * b;
    if (denominator < kSquaredDistanceFloor) {
        denominator = kSquaredDistanceFloor;
    }
    return {referenceOhms * (1 - a * a - b * b) / denominator, referenceOhms * 2 * b / denominator};
}

// The first point at or above f. Analysers step their frequency evenly, so the point is
// guessed from f's place in the span and searched for only where the guess misses.
std::vector<TouchstonePoint>::const_iterator firstPointFrom(
    const std::vector<TouchstonePoint>& points, double f) {
    const double low = points.front().frequencyMHz;
    const double span = points.back().frequencyMHz - low;
    const std::size_t last = points.size() - 1;
    if (span > 0) {
        const auto guess =
            static_cast<std::size_t>(std::ceil((f - low) / span * static_cast<double>(last)));
        const std::size_t index = guess > last ? last : guess;
        if (points[index].frequencyMHz >= f && (index == 0 || points[index - 1].frequencyMHz < f)) {
            return points.begin() + static_cast<std::ptrdiff_t>(index);
        }
    }
    return std::lower_bound(points.begin(), points.end(), f,
                            [](const TouchstonePoint& point, double frequency) {
                                return point.frequencyMHz < frequency;
                            });
}

}  // namespace

bool measuredImpedanceAt(const TouchstoneData& data, double frequencyMHz,
                         MeasuredImpedance& impedance) {
    const std::vector<TouchstonePoint>& points = data.points;
    if (points.empty() || !(frequencyMHz >= points.front().frequencyMHz) ||
        !(frequencyMHz <= points.back().frequencyMHz)) {
        return false;
    }
    const auto above = firstPointFrom(points, frequencyMHz);
    if (above->frequencyMHz == frequencyMHz) {
        impedance = impedanceOfGamma(above->gammaRe, above->gammaIm, data.referenceOhms);
        return true;
    }
    const TouchstonePoint& below = *(above - 1);
    const double fraction =
        (frequencyMHz - below.frequencyMHz) / (above->frequencyMHz - below.frequencyMHz);
    const double gammaRe = below.gammaRe + fraction * (above->gammaRe - below.gammaRe);
    const double gammaIm = below.gammaIm + fraction * (above->gammaIm - below.gammaIm);
    impedance = impedanceOfGamma(gammaRe, gammaIm, data.referenceOhms);
    return true;
}

}  // namespace smith
