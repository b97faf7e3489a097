// The load between a file's points: its reflection coefficient interpolated, since Γ
// stays bounded where an impedance near an open circuit would not.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "rf/rf_arithmetic.h"
#include "touchstone/touchstone.h"

namespace smith {

namespace {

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

// The conversion's floor keeps Γ near 1, between points close to an open circuit, finite:
// a very large resistance.
bool measuredImpedanceAt(const TouchstoneData& data, double frequencyMHz, Impedance& impedance) {
    const std::vector<TouchstonePoint>& points = data.points;
    if (points.empty() || !(frequencyMHz >= points.front().frequencyMHz) ||
        !(frequencyMHz <= points.back().frequencyMHz)) {
        return false;
    }
    const auto above = firstPointFrom(points, frequencyMHz);
    if (above->frequencyMHz == frequencyMHz) {
        impedance = impedanceOf(Reflection{above->gammaRe, above->gammaIm}, data.referenceOhms);
        return true;
    }
    const TouchstonePoint& below = *(above - 1);
    const double fraction =
        (frequencyMHz - below.frequencyMHz) / (above->frequencyMHz - below.frequencyMHz);
    const double gammaRe = below.gammaRe + fraction * (above->gammaRe - below.gammaRe);
    const double gammaIm = below.gammaIm + fraction * (above->gammaIm - below.gammaIm);
    impedance = impedanceOf(Reflection{gammaRe, gammaIm}, data.referenceOhms);
    return true;
}

}  // namespace smith
