/*
 * Samples the network's VSWR once per graph column, then draws it as a curve inside a frame with
 * dotted threshold lines, a frequency axis and a line of text for each threshold's band.
 * showBandPage fills the shared sample buffer before it sets the graphics mode; the curve and the
 * band lines both read that buffer, so sampling has to come before either. VSWR values reach the
 * screen through one logarithmic scale, which keeps labels, dotted lines and curve in step. Later
 * drawing covers earlier, so the curve goes in after everything else in the graph.
 */
#include "chart/band_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "calc/readouts.h"
#include "calc/screen_position.h"
#include "chart/band_sweep.h"
#include "chart/match_drawings.h"
#include "platform/font8x8.h"
#include "platform/graphics.h"
#include "prompts/prompts.h"

namespace smith {

namespace {

// The graph on the design screen: columns as they stand, rows scaled as the chart's are.
constexpr std::int16_t kGraphLeft = 48;
constexpr std::int16_t kGraphRight = 632;
constexpr double kGraphTop = 16;
constexpr double kGraphBottom = 136;
// 632 - 48 + 1 = 585. Both sides of the frame carry a sample, so the first and last samples are
// the ends of the range.
constexpr std::size_t kColumns = kGraphRight - kGraphLeft + 1;  // a point at every column

constexpr std::int16_t kTextColumn = 8;
constexpr double kHeadingRow = 3;
constexpr double kFrequencyLabelRow = 140;
constexpr double kFirstBandLineRow = 156;
constexpr double kBandLinePitch = 10;
constexpr double kPromptRow = 189;
constexpr std::int16_t kValueLabelRight = 44;  // the VSWR labels end left of the graph
constexpr double kTickRows = 3;
constexpr int kFrequencyTicks = 5;

constexpr double kHighestVswr = 10;  // the top of the scale: log10 of it is 1
constexpr double kStandardThresholds[] = {1.5, 2.0};
constexpr double kLabelledVswr[] = {1.5, 2, 3, 5};  // dotted lines; 1 and 10 are the frame
constexpr double kSameThreshold = 0.005;            // a goal this near 1.5 or 2.0 is that line

constexpr std::int16_t kCurveColor = 14;     // yellow, as the path on the chart
constexpr std::int16_t kGridLineColor = 7;   // grey
constexpr std::int16_t kGoalLineColor = 13;  // as the goal circle
constexpr std::int16_t kAnalysisColor = 12;  // as the locus bars: where the chart's point is
constexpr int kGridDotPitch = 4;             // columns between a dotted line's dots
constexpr int kMarkerDashPitch = 2;          // rows between the analysis line's dots

// Shared by showBandPage, which overwrites it at each showing, and drawCurve. Index 0 belongs to
// column kGraphLeft.
std::array<double, kColumns> samples{};

// The row of a VSWR on the scale, design rows: 1 at the bottom, 10 at the top.
double designRowOf(double vswr) {
    // Values above 10 lie flat along the top of the frame instead of leaving it. A NaN passes
    // through the clamp, so callers have to keep it out. For a VSWR of 2, log10 is 0.301 and the
    // row is 136 - 120 * 0.301 = 99.9.
    const double clamped = std::clamp(vswr, 1.0, kHighestVswr);
    return kGraphBottom - (kGraphBottom - kGraphTop) * std::log10(clamped);
}

std::int16_t rowOf(double vswr) {
    return scaledRow(designRowOf(vswr));
}

FixedText valueLabel(double vswr) {
    FixedText label;
    return label.fixed(vswr, vswr == std::trunc(vswr) ? 0 : 1);
}

void dottedRow(std::int16_t row, std::int16_t color) {
    // Dots run from column 52 to 628, so the frame's own columns 48 and 632 keep their colour.
    for (int column = kGraphLeft + kGridDotPitch; column < kGraphRight; column += kGridDotPitch) {
        putPixel(static_cast<std::int16_t>(column), row, color);
    }
}

void writeRight(std::int16_t right, std::int16_t row, const FixedText& text) {
    // `right` is the last column the text covers, hence the + 1: three characters start at right -
    // 3 * kGlyphWidth + 1.
    writeTextAt(static_cast<std::int16_t>(right - kGlyphWidth * static_cast<int>(text.size()) + 1),
                row, text.view());
}

void drawScale() {
    rectangle(kGraphLeft, scaledRow(kGraphTop), kGraphRight, scaledRow(kGraphBottom));
    const auto labelRow = [](double vswr) {
        // Half a glyph up, so that the label is centred on its line.
        return static_cast<std::int16_t>(rowOf(vswr) - kGlyphHeight / 2);
    };
    writeRight(kValueLabelRight, labelRow(kHighestVswr), valueLabel(kHighestVswr));
    for (double vswr : kLabelledVswr) {
        dottedRow(rowOf(vswr), kGridLineColor);
        writeRight(kValueLabelRight, labelRow(vswr), valueLabel(vswr));
    }
    writeRight(kValueLabelRight, labelRow(1), valueLabel(1));
}

void drawFrequencyAxis(const FrequencyRange& range) {
    const std::int16_t bottom = scaledRow(kGraphBottom);
    const std::int16_t tickEnd = scaledRow(kGraphBottom + kTickRows);
    const int screenRight = framebuffer().width - 1;
    for (int tick = 0; tick < kFrequencyTicks; ++tick) {
        // Multiplying before the integer division keeps the ticks even: 584 * tick / 4 gives
        // columns 48, 194, 340, 486 and 632.
        const auto column = static_cast<std::int16_t>(
            kGraphLeft + (kGraphRight - kGraphLeft) * tick / (kFrequencyTicks - 1));
        line(column, bottom, column, tickEnd);
        FixedText label;
        // The column's offset from the left side is also its sample index, so the label names the
        // very frequency the curve shows there; the last tick, index 584 of 585, gets the exact
        // high end.
        label.fixed(sampleFrequency(range, static_cast<std::size_t>(column - kGraphLeft), kColumns),
                    2);
        const int width = kGlyphWidth * static_cast<int>(label.size());
        // Centred under the tick, then moved inwards where it would cross the screen's edge, as a
        // wide label under the tick at column 632 can.
        const int left = std::clamp(column - width / 2, 0, screenRight - width + 1);
        writeTextAt(static_cast<std::int16_t>(left), scaledRow(kFrequencyLabelRow), label.view());
    }
}

void drawAnalysisFrequency(const FrequencyRange& range, double analysisMHz) {
    // Written as a negated test so that a NaN frequency is turned away too. The second condition
    // keeps a range of no width, such as a measured load with a single point, from dividing by
    // zero below.
    if (!(analysisMHz >= range.lowMHz && analysisMHz <= range.highMHz) ||
        range.highMHz <= range.lowMHz) {
        return;
    }
    // With a range of 50 to 150 MHz and an analysis frequency of 100 MHz this is 48 + 584 * 0.5 =
    // 340, the middle of the graph.
    const auto column = static_cast<std::int16_t>(
        roundPosition(kGraphLeft + (kGraphRight - kGraphLeft) * (analysisMHz - range.lowMHz) /
                                       (range.highMHz - range.lowMHz)));
    for (int row = scaledRow(kGraphTop) + 1; row < scaledRow(kGraphBottom);
         row += kMarkerDashPitch) {
        putPixel(column, static_cast<std::int16_t>(row), kAnalysisColor);
    }
}

// A pixel at every column, each joined to the one before by the rows between them.
void drawCurve() {
    // -1 stands for no neighbour to join to: at the start, and again after a sample that is not
    // finite, so that the curve shows a gap there and no line is drawn across it.
    int previous = -1;
    for (std::size_t at = 0; at < kColumns; ++at) {
        // Has to come before rowOf, whose clamp would let a NaN through to the row conversion. An
        // infinite VSWR is left out as well, while a finite one above 10 is drawn at the top.
        if (!std::isfinite(samples[at])) {
            previous = -1;
            continue;
        }
        const int row = rowOf(samples[at]);
        const auto column = static_cast<std::int16_t>(kGraphLeft + static_cast<int>(at));
        const int from = previous < 0 ? row : (previous < row ? previous + 1 : previous - 1);
        for (int y = std::min(from, row); y <= std::max(from, row); ++y) {
            putPixel(column, static_cast<std::int16_t>(y), kCurveColor);
        }
        previous = row;
    }
}

FixedText headingOf(const FrequencyRange& range, double analysisMHz) {
    FixedText heading;
    heading << "VSWR from ";
    heading.fixed(range.lowMHz, 2) << " to ";
    heading.fixed(range.highMHz, 2) << " MHz";
    if (range.measured) {
        return heading << ", the measured load's range";
    }
    heading << ", about the chart's ";
    return heading.fixed(analysisMHz, 2) << " MHz";
}

}  // namespace

void showBandPage() {
    const std::optional<double> goalGamma = goalCircleGamma();
    const std::optional<double> goalVswr =
        goalGamma ? std::optional<double>(standingWaveRatio(*goalGamma)) : std::nullopt;
    const Network network = networkOfCircuit();
    const FrequencyRange range = bandRange(network);
    const double analysisMHz = analysisFrequency(network).frequencyMHz;
    // The buffer's size sets the spacing of the samples. bandBelow below must get the same
    // network, range and buffer, since it works out each sample's frequency again from them.
    sampleVswr(network, range, samples);

    // One slot more than the standard thresholds, for the goal; thresholdCount says how many are
    // in use, 2 or 3.
    std::array<double, std::size(kStandardThresholds) + 1> thresholds{};
    std::copy(std::begin(kStandardThresholds), std::end(kStandardThresholds), thresholds.begin());
    std::size_t thresholdCount = std::size(kStandardThresholds);
    // A goal of 1.503 is within 0.005 of 1.5 and gets no line of its own; one of 1.22 is added as
    // the third threshold.
    if (goalVswr && std::none_of(std::begin(kStandardThresholds), std::end(kStandardThresholds),
                                 [&](double standard) {
                                     return std::fabs(standard - *goalVswr) < kSameThreshold;
                                 })) {
        thresholds[thresholdCount++] = *goalVswr;
    }

    setGraphMode(displayOptions.graphMode);
    writeTextAt(kTextColumn, scaledRow(kHeadingRow), headingOf(range, analysisMHz).view());
    drawScale();
    drawFrequencyAxis(range);
    // More than the standard count means the goal was added, and it is then the last entry. It is
    // drawn after the grey lines so that its colour wins where they share a row.
    if (thresholdCount > std::size(kStandardThresholds)) {
        dottedRow(rowOf(thresholds[thresholdCount - 1]), kGoalLineColor);
    }
    drawAnalysisFrequency(range, analysisMHz);
    drawCurve();
    double row = kFirstBandLineRow;
    for (std::size_t at = 0; at < thresholdCount; ++at) {
        // The text is a temporary that lives until the end of this statement, long enough for the
        // view passed here. Three thresholds take design rows 156, 166 and 176, clear of the
        // prompt at 189.
        writeTextAt(
            kTextColumn, scaledRow(row),
            bandLine(thresholds[at], bandBelow(network, range, samples, thresholds[at])).view());
        row += kBandLinePitch;
    }
    writeTextAt(kTextColumn, scaledRow(kPromptRow), "Any key: back to the chart");
    waitForKey(kAnyKeyGoesOn);
}

}  // namespace smith
