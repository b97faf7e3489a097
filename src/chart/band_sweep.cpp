/*
 * Evaluates the network's VSWR at evenly spaced frequencies and finds the band where it stays
 * below a threshold. A caller takes a range from bandRange, fills a buffer with sampleVswr and
 * hands both to bandBelow, which scans the samples for stretches below the threshold and refines
 * their edges with fresh evaluations. Sample frequencies are not stored: they follow from range,
 * index and count, so the range and buffer size must be the same in both calls. bandLine turns the
 * result into text.
 */
#include "chart/band_sweep.h"

#include <cmath>

#include "calc/readouts.h"
#include "calc/reflection.h"
#include "touchstone/touchstone.h"

namespace smith {

namespace {

constexpr double kFixedLoadLowFactor = 0.5;
constexpr double kFixedLoadHighFactor = 1.5;
constexpr int kMostRefinements = 60;
constexpr double kEdgeToleranceMHz = 1e-6;
constexpr double kPercent = 100;

// The frequency in (inside, outside) where the VSWR reaches the threshold: regula falsi
// with the Illinois rule, which keeps the bracket shrinking from both sides.
double edgeBetween(const Network& network, double threshold, double insideMHz, double outsideMHz) {
    // The inside end may be the higher frequency, as it is for a band's lower edge; the steps
    // below work in either direction. `a` stays on the side below the threshold and `b` on the
    // other.
    double a = insideMHz;
    double b = outsideMHz;
    double fa = vswrAt(network, a) - threshold;
    double fb = vswrAt(network, b) - threshold;
    int side = 0;
    for (int round = 0; round < kMostRefinements && std::fabs(b - a) > kEdgeToleranceMHz; ++round) {
        // The straight line through both ends, solved for zero. With -0.1 at 100 MHz and 0.2 at
        // 101 MHz, c = 101 - 0.2 * 1 / 0.3 = 100.33. Equal values would divide by zero, so the
        // midpoint is taken instead.
        const double c = (fb - fa) != 0 ? b - fb * (b - a) / (fb - fa) : (a + b) / 2;
        const double fc = vswrAt(network, c) - threshold;
        // Without a finite value there is no sign to choose a side by, so the middle of the
        // bracket reached so far has to do.
        if (!std::isfinite(fc)) {
            return (a + b) / 2;
        }
        if ((fc < 0) == (fa < 0)) {
            a = c;
            fa = fc;
            // The same end moved twice running, so the value at the end that stayed is halved,
            // which pulls the next c towards it. Only the size changes, not the sign, so the edge
            // stays bracketed.
            if (side == -1) {
                fb /= 2;
            }
            side = -1;
        } else {
            b = c;
            fb = fc;
            if (side == 1) {
                fa /= 2;
            }
            side = 1;
        }
    }
    return (a + b) / 2;
}

}  // namespace

FrequencyRange bandRange(const Network& network) {
    // Taking the first and last points as low and high relies on the points being in ascending
    // order of frequency. A measured load without points is treated as a fixed one.
    if (network.measuredLoad != nullptr && !network.measuredLoad->points.empty()) {
        return {.lowMHz = network.measuredLoad->points.front().frequencyMHz,
                .highMHz = network.measuredLoad->points.back().frequencyMHz,
                .measured = true};
    }
    const double analysisMHz = analysisFrequency(network).frequencyMHz;
    return {.lowMHz = kFixedLoadLowFactor * analysisMHz,
            .highMHz = kFixedLoadHighFactor * analysisMHz};
}

double vswrAt(const Network& network, double frequencyMHz) {
    const Network there = atFrequency(network, frequencyMHz);
    // The reflection is taken against the chartZ0 of the network as evaluated at this frequency;
    // the caller's network is left as it was.
    const ReflectionPolar polar = polarOf(reflectionOf(inputImpedance(there), there.chartZ0));
    return matchReadings(polar.magnitude).vswr;
}

double sampleFrequency(const FrequencyRange& range, std::size_t index, std::size_t count) {
    // Keeps count - 1 from being zero, or wrapping round for a count of 0.
    if (count < 2) {
        return range.lowMHz;
    }
    // Returned as it stands, so that rounding cannot move the last sample off the range's end.
    // Elsewhere, index 146 of 585 over 50 to 150 MHz gives 50 + 100 * 146 / 584 = 75.
    if (index + 1 == count) {
        return range.highMHz;
    }
    return range.lowMHz + (range.highMHz - range.lowMHz) * static_cast<double>(index) /
                              static_cast<double>(count - 1);
}

void sampleVswr(const Network& network, const FrequencyRange& range, std::span<double> vswr) {
    for (std::size_t at = 0; at < vswr.size(); ++at) {
        vswr[at] = vswrAt(network, sampleFrequency(range, at, vswr.size()));
    }
}

Band bandBelow(const Network& network, const FrequencyRange& range, std::span<const double> vswr,
               double threshold) {
    const std::size_t count = vswr.size();
    const double analysisMHz = analysisFrequency(network).frequencyMHz;
    const auto frequency = [&](std::size_t at) { return sampleFrequency(range, at, count); };
    Band best;
    double bestDistance = 0;
    for (std::size_t first = 0; first < count;) {
        // Negated so that a NaN sample counts as not below and ends a stretch.
        if (!(vswr[first] < threshold)) {
            ++first;
            continue;
        }
        std::size_t last = first;
        while (last + 1 < count && vswr[last + 1] < threshold) {
            ++last;
        }
        // The sample before `first` is known not to be below the threshold, so the two bracket the
        // edge. At the range's end there is no such neighbour.
        const double low =
            first == 0 ? range.lowMHz
                       : edgeBetween(network, threshold, frequency(first), frequency(first - 1));
        const double high = last + 1 == count ? range.highMHz
                                              : edgeBetween(network, threshold, frequency(last),
                                                            frequency(last + 1));
        const double distance =
            analysisMHz < low ? low - analysisMHz : (analysisMHz > high ? analysisMHz - high : 0);
        // The first stretch is taken at any distance. A later one must be strictly nearer, so on a
        // tie the lower band stays; a band holding the analysis frequency has distance 0 and
        // cannot be replaced.
        if (best.reach == BandReach::nowhere || distance < bestDistance) {
            best = {
                .reach = first == 0 && last + 1 == count ? BandReach::wholeRange : BandReach::part,
                .lowMHz = low,
                .highMHz = high};
            bestDistance = distance;
        }
        first = last + 1;
    }
    return best;
}

FixedText thresholdText(double threshold) {
    FixedText text;
    text.fixed(threshold, 2);
    const std::string_view digits = text.view();
    // Drops one zero at most: 1.50 becomes 1.5, 2.00 becomes 2.0 and 1.22 stays.
    if (digits.back() != '0') {
        return text;
    }
    FixedText shorter;
    shorter << digits.substr(0, digits.size() - 1);
    return shorter;
}

FixedText bandLine(double threshold, const Band& band) {
    FixedText line;
    line << "VSWR below " << thresholdText(threshold).view();
    switch (band.reach) {
        case BandReach::nowhere:
            return line << " nowhere in this range";
        case BandReach::wholeRange:
            return line << " in the whole range";
        case BandReach::part:
            break;
    }
    const double width = band.highMHz - band.lowMHz;
    const double centre = (band.lowMHz + band.highMHz) / 2;
    line << " from ";
    line.fixed(band.lowMHz, 2) << " to ";
    line.fixed(band.highMHz, 2) << " MHz (";
    line.fixed(width, 2) << " MHz, ";
    // The width relative to the band's own centre, not the analysis frequency: 142.50 to 147.50
    // gives 100 * 5 / 145 = 3.4.
    line.fixed(kPercent * width / centre, 1) << " %)";
    return line;
}

}  // namespace smith
