// The load between a file's points: its reflection coefficient interpolated, since Γ
// stays bounded where an impedance near an open circuit would not.
#include <algorithm>

#include "touchstone/touchstone.h"

namespace smith {

namespace {

// Keeps a point at Γ = 1 (an open circuit) finite, as a very large resistance.
constexpr double kSquaredDistanceFloor = 1e-14;

// Z / R = (1 + Γ) / (1 - Γ), for Γ = a + jb.
MeasuredImpedance impedanceOfGamma(double a, double b, double referenceOhms) {
    double denominator = (1 - a) * (1 - a) + b * b;
    if (denominator < kSquaredDistanceFloor) {
        denominator = kSquaredDistanceFloor;
    }
    return {referenceOhms * (1 - a * a - b * b) / denominator,
            referenceOhms * 2 * b / denominator};
}

}  // namespace

bool measuredImpedanceAt(const TouchstoneData& data, double frequencyMHz,
                         MeasuredImpedance& impedance) {
    const std::vector<TouchstonePoint>& points = data.points;
    if (points.empty() || !(frequencyMHz >= points.front().frequencyMHz) ||
        !(frequencyMHz <= points.back().frequencyMHz)) {
        return false;
    }
    const auto above = std::lower_bound(
        points.begin(), points.end(), frequencyMHz,
        [](const TouchstonePoint& point, double f) { return point.frequencyMHz < f; });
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
