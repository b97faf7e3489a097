#include "chart/sweep_plot.h"

#include <array>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "calc/network.h"
#include "calc/readouts.h"
#include "calc/screen_position.h"
#include "calc/sweep.h"
#include "chart/chart_grid.h"
#include "chart/match_drawings.h"
#include "platform/console.h"
#include "platform/font8x8.h"
#include "platform/graphics.h"
#include "prompts/product.h"
#include "prompts/prompts.h"
#include "touchstone/measured_load.h"

namespace smith {

namespace {

// A banner line built at compile time from the product names, so drawing it allocates
// nothing and an over-long name fails the build instead of running out of the box.
inline constexpr std::size_t kBannerMaxCharacters = 34;  // (280 - 6) / 8 columns of the box

struct BannerLine {
    std::array<char, kBannerMaxCharacters> characters{};
    std::size_t length = 0;

    constexpr BannerLine(std::initializer_list<std::string_view> pieces) {
        for (std::string_view piece : pieces) {
            for (char c : piece) {
                characters[length++] = c;  // past the box: not a constant, the build fails
            }
        }
    }
    constexpr std::string_view view() const { return {characters.data(), length}; }
};

constexpr BannerLine kBannerProductLine{kProductName, " Smith Chart Tutorial ", kProductYear};
constexpr BannerLine kBannerMakerLine{"    ", kMakerName};

// Fixed layout of the chart screen: design rows, unscaled unless noted.
constexpr std::int16_t kBannerProductColumn = 5;
constexpr std::int16_t kBannerProductRow = 1;
constexpr std::int16_t kBannerMakerColumn = 6;
constexpr std::int16_t kBannerMakerRow = 11;
constexpr std::int16_t kBannerBoxRight = 280;
constexpr std::int16_t kBannerBoxBottom = 20;
constexpr std::int16_t kReadoutBoxTop = 37;
constexpr std::int16_t kReadoutBoxRight = 140;
constexpr std::int16_t kReadoutBoxBottom = 70;

constexpr std::int16_t kCaptionColumn = 2;
constexpr std::int16_t kImpedanceCaptionRow = 40;
constexpr std::int16_t kResistanceRow = 50;
constexpr std::int16_t kReactanceRow = 60;
constexpr std::int16_t kImpedanceValueColumn = 50;
constexpr std::int16_t kImpedanceValueRight = 139;
constexpr std::int16_t kImpedanceValueBottom = 69;

constexpr std::int16_t kChartZ0CaptionColumn = 490;
constexpr double kChartZ0CaptionRow = 183;  // scaled
// Where the chart's Z0 that drawPartsPanel writes after the caption ends: a readout of
// at most 11 characters from column 530.
constexpr int kChartZ0ValueColumn = 530;
constexpr int kReadoutMostCharacters = 11;
constexpr int kChartZ0TextRight = kChartZ0ValueColumn + kReadoutMostCharacters * kGlyphWidth - 1;

constexpr std::int16_t kReadoutAreaLeft = 1;
constexpr std::int16_t kReadoutAreaRight = 250;
constexpr double kReadoutAreaTop = 150;     // scaled
constexpr double kReadoutAreaBottom = 199;  // scaled

constexpr std::int16_t kStarColumn = 1;
constexpr std::int16_t kStarColumnRight = 8;
constexpr std::int16_t kStarColumnTop = 80;
constexpr std::int16_t kStarColumnBottom = 139;

constexpr std::int16_t kPanelValueRight = 180;
constexpr std::int16_t kPanelValueHeight = 9;

constexpr std::int16_t kMarkerHalfWidth = 2;   // a bar 5 columns wide
constexpr std::int16_t kMarkerHalfHeight = 1;  // and 3 rows high
constexpr std::int16_t kCrossHalfWidth = 8;
constexpr std::int16_t kCrossHalfHeight = 5;

// A position moved by a few pixels, held at the 16-bit range so that a point mapped far
// off the screen stays off it instead of wrapping round onto it.
std::int16_t shifted(std::int16_t position, int offset) {
    constexpr int kLowest = std::numeric_limits<std::int16_t>::min();
    constexpr int kHighest = std::numeric_limits<std::int16_t>::max();
    const int moved = position + offset;
    return static_cast<std::int16_t>(moved < kLowest ? kLowest
                                                     : (moved > kHighest ? kHighest : moved));
}

// The end of a sweep: the student looks at the finished locus; Escape ends the tutorial.
void waitAtSweepEnd() {
    beep();
    if (waitForKey(kAnyKeyOrEscape) == kKeyEscape) {
        restoreCrtMode();
        endProgram(0);
    }
}

void drawBannerAndBoxes() {
    writeTextAt(kBannerProductColumn, kBannerProductRow, kBannerProductLine.view());
    writeTextAt(kBannerMakerColumn, kBannerMakerRow, kBannerMakerLine.view());
    rectangle(0, 0, kBannerBoxRight, kBannerBoxBottom);
    rectangle(0, kReadoutBoxTop, kReadoutBoxRight, kReadoutBoxBottom);
}

void drawCaptions() {
    writeTextAt(kChartZ0CaptionColumn, scaledRow(kChartZ0CaptionRow), "Z0 = ");
    writeTextAt(kCaptionColumn, kImpedanceCaptionRow, "Z-in = R + jX.");
    writeTextAt(kCaptionColumn, kResistanceRow, "R  =  ");
    writeTextAt(kCaptionColumn, kReactanceRow, "X  =  ");
}

// A locus bar centred on `centre`.
void drawBarAt(ScreenPoint centre) {
    setFillStyle(kSolidFill, displayOptions.markerColor);
    bar(shifted(centre.x, -kMarkerHalfWidth), shifted(centre.y, -kMarkerHalfHeight),
        shifted(centre.x, kMarkerHalfWidth), shifted(centre.y, kMarkerHalfHeight));
}

// The bars plotted since the chart screen was drawn, so that it can be drawn again after
// a text page shown in its place (an exercise's hint). A bar on the last one's place
// adds nothing to the picture; past the limit a redraw leaves the newest bars out.
constexpr std::size_t kMostRememberedBars = 16384;
std::array<ScreenPoint, kMostRememberedBars> locusTrail{};
std::size_t locusTrailLength = 0;

void rememberBar(ScreenPoint marker) {
    const bool repeated = locusTrailLength > 0 && locusTrail[locusTrailLength - 1].x == marker.x &&
                          locusTrail[locusTrailLength - 1].y == marker.y;
    if (!repeated && locusTrailLength < kMostRememberedBars) {
        locusTrail[locusTrailLength++] = marker;
    }
}

void plotInputGamma() {
    const ScreenPoint marker = gammaToScreen(circuit.gammaRe, circuit.gammaIm);
    displayOptions.markerX = marker.x;
    displayOptions.markerY = marker.y;
    drawLocusMarker();
    rememberBar(marker);
}

void drawScreenWithoutLocus() {
    forgetChartDrawings();
    setGraphMode(displayOptions.graphMode);
    drawChartGrid();
    drawBannerAndBoxes();
    drawCaptions();
    drawPartsPanel();
}

void refreshImpedanceReadout() {
    clearArea(kImpedanceValueColumn, kResistanceRow, kImpedanceValueRight, kImpedanceValueBottom);
    writeReadoutAt(kImpedanceValueColumn, kResistanceRow, circuit.inputR);
    writeReadoutAt(kImpedanceValueColumn, kReactanceRow, circuit.inputX);
}

void refreshReadoutArea() {
    clearArea(kReadoutAreaLeft, scaledRow(kReadoutAreaTop), kReadoutAreaRight,
              scaledRow(kReadoutAreaBottom));
    if (displayOptions.showAdmittance == 1) {
        drawAdmittanceReadout();
    }
    if (displayOptions.showReflection == 1) {
        drawReflectionReadout();
    }
}

// Two steps before the end the readout turns to the reflection block, so the last point
// of every long enough sweep shows its return loss and VSWR.
void switchToReflectionNearEnd() {
    if (sweepPlan.sweepStep == sweepPlan.sweepSteps - 2) {
        displayOptions.showReflection = 1;
        displayOptions.showAdmittance = 0;
    }
}

// A wire keeps its "-----" entry; a slot number outside the slots has no row to rewrite.
void refreshValueRow(std::int16_t slot) {
    if (!isSlotNumber(slot) || !partKindInfo(slotAt(slot).kind).hasValue()) {
        return;
    }
    const std::int16_t row = partsPanelRow(slot);
    clearArea(kPartsPanelValueColumn, row, kPanelValueRight, shifted(row, kPanelValueHeight));
    writeReadoutAt(kPartsPanelValueColumn, row, slotAt(slot).value);
}

// The rows say what the point just plotted used. Right after a switch the part stepped
// before it has taken one more step, which this point uses: its row is rewritten first.
void refreshValueRowsOfPoint() {
    const bool justSwitched = sweepPlan.sweepStep == sweepPlan.switchAtStep;
    if (justSwitched && sweepPlan.steppedSlot != sweepPlan.shownSlot) {
        refreshValueRow(sweepPlan.steppedSlot);
    }
    refreshShownValue();
}

// Everything of a point that comes before the sweep's pause; the drawings of the match
// lie over the point's bar.
void plotPointUpToStar() {
    withdrawChartDrawings();
    takeMeasuredLoad();
    floorLoad();
    evaluateNetwork();
    plotInputGamma();
    refreshImpedanceReadout();
    refreshReadoutArea();
    if (displayOptions.showTargetMark == 1) {
        drawTargetCross();
    }
    drawStepCursor(partsPanelRow(sweepPlan.shownSlot));
    drawChartDrawings();
}

}  // namespace

bool touchesChartText(int left, int top, int right, int bottom) {
    const int captionTop = scaledRow(kChartZ0CaptionRow);
    const ScreenBox caption{kChartZ0CaptionColumn, captionTop, kChartZ0TextRight,
                            captionTop + kGlyphHeight - 1};
    return caption.touches({left, top, right, bottom}) ||
           touchesGridLabel(left, top, right, bottom);
}

void floorLoad() {
    const Impedance load = flooredLoad({circuit.loadR, circuit.loadX});
    circuit.loadR = load.resistanceOhms;
    circuit.loadX = load.reactanceOhms;
}

// Without a measured load, at every sweep step, the records are not copied into a network.
bool takeMeasuredLoad() {
    if (measuredLoadInUse() == nullptr) {
        return true;
    }
    const std::optional<Impedance> load = measuredLoadImpedance(networkOfCircuit());
    if (!load) {
        return false;
    }
    circuit.loadR = load->resistanceOhms;
    circuit.loadX = load->reactanceOhms;
    return true;
}

void clearArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    const ViewportScope area(x1, y1, x2, y2);
    clearViewPort();
}

void drawLocusMarker() {
    drawBarAt({displayOptions.markerX, displayOptions.markerY});
}

void drawStepCursor(std::int16_t row) {
    clearArea(kStarColumn, kStarColumnTop, kStarColumnRight, kStarColumnBottom);
    writeTextAt(kStarColumn, row, "*");
}

void refreshShownValue() {
    refreshValueRow(sweepPlan.shownSlot);
}

void drawTargetCross() {
    const ScreenPoint centre =
        gammaToScreen(displayOptions.markGammaRe, displayOptions.markGammaIm);
    line(shifted(centre.x, -kCrossHalfWidth), centre.y, shifted(centre.x, kCrossHalfWidth),
         centre.y);
    line(centre.x, shifted(centre.y, -kCrossHalfHeight), centre.x,
         shifted(centre.y, kCrossHalfHeight));
}

void drawChartScreen() {
    locusTrailLength = 0;
    drawScreenWithoutLocus();
}

void redrawChartScreen() {
    drawScreenWithoutLocus();
    for (std::size_t bar = 0; bar < locusTrailLength; ++bar) {
        drawBarAt(locusTrail[bar]);
    }
    plotNetworkPoint();
}

void plotSweepPoint() {
    plotPointUpToStar();
    refreshValueRowsOfPoint();
    delayMs(displayOptions.stepDelayMs);
    switchToReflectionNearEnd();
}

void plotNetworkPoint() {
    plotPointUpToStar();
    refreshShownValue();
}

void plotSweepStep() {
    plotSweepPoint();
    if (advanceSweep()) {
        waitAtSweepEnd();
    }
}

void runChartScreen() {
    drawChartScreen();
    // The test follows the step: a sweep that starts at or past its end still plots once.
    do {
        plotSweepStep();
    } while (sweepPlan.sweepStep < sweepPlan.sweepSteps);
    restoreCrtMode();
    clearScreen();
}

}  // namespace smith
