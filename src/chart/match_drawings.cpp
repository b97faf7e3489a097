/*
 * Keeps which drawings are switched on and an optional goal |Gamma|, and paints them in three
 * layers that can be lifted again. The setters only record state; pixels change when the layers
 * are drawn, withdrawn or toggled. Drawing reads the reflection coefficient the circuit holds at
 * that moment, so a point has to be evaluated first. Withdrawing has to come before anything under
 * the layers changes, because it puts back the colours kept when they were drawn.
 */
#include "chart/match_drawings.h"

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "chart/admittance_grid.h"
#include "chart/kept_pixels.h"
#include "chart/match_path.h"
#include "chart/sweep_plot.h"
#include "chart/vswr_circle.h"
#include "platform/console.h"

namespace smith {

namespace {

ChartDrawings shown;
std::optional<double> goalGamma;

// Bottom to top: the grid under everything, the circles, the path over them.
KeptPixels admittanceLayer;
KeptPixels circleLayer;
KeptPixels pathLayer;

bool touchesShownTexts(int left, int top, int right, int bottom) {
    return touchesChartText(left, top, right, bottom) ||
           (shown.admittanceGrid && touchesAdmittanceLabel(left, top, right, bottom));
}

}  // namespace

void showChartDrawings(ChartDrawings drawings) {
    shown = drawings;
    // A new goal has to be set after this call, or it is lost here.
    goalGamma.reset();
}

ChartDrawings chartDrawingsShown() {
    return shown;
}

void showGoalCircle(std::optional<double> gammaMagnitude) {
    goalGamma = gammaMagnitude;
}

std::optional<double> goalCircleGamma() {
    return goalGamma;
}

void withdrawChartDrawings() {
    // Reverse of the drawing order: a path pixel may have kept a circle's colour, and putting that
    // back once the circle had gone would leave a stray dot.
    pathLayer.remove();
    circleLayer.remove();
    admittanceLayer.remove();
}

void drawChartDrawings() {
    if (shown.admittanceGrid) {
        drawAdmittanceGrid(admittanceLayer);
    }
    if (shown.vswrCircle) {
        if (goalGamma) {
            drawGoalCircle(circleLayer, *goalGamma);
        }
        drawVswrCircle(circleLayer, magnitudeOf({circuit.gammaRe, circuit.gammaIm}));
    }
    if (shown.path) {
        drawMatchPath(pathLayer, networkOfCircuit(), touchesShownTexts);
    }
}

void forgetChartDrawings() {
    // The entries are dropped without being painted; removing them later would stamp old colours
    // on the new screen.
    admittanceLayer.forget();
    circleLayer.forget();
    pathLayer.forget();
}

std::optional<ChartView> chartViewOfKey(std::uint8_t code, bool extended) {
    // Scan codes are settled first, so one that equals a letter's code cannot switch a drawing.
    if (extended) {
        if (code == kChartPageKeys[0]) {
            return ChartView::nodeTable;
        }
        if (code == kChartPageKeys[1]) {
            return ChartView::band;
        }
        return std::nullopt;
    }
    switch (upperCase(code)) {
        case kChartDrawingKeys[0]:
            return ChartView::admittanceGrid;
        case kChartDrawingKeys[1]:
            return ChartView::path;
        case kChartDrawingKeys[2]:
            return ChartView::vswrCircle;
        default:
            return std::nullopt;
    }
}

void toggleChartDrawing(ChartView drawing) {
    withdrawChartDrawings();
    switch (drawing) {
        case ChartView::admittanceGrid:
            shown.admittanceGrid = !shown.admittanceGrid;
            break;
        case ChartView::path:
            shown.path = !shown.path;
            break;
        case ChartView::vswrCircle:
            shown.vswrCircle = !shown.vswrCircle;
            break;
        case ChartView::nodeTable:
        case ChartView::band:
            break;
    }
    drawChartDrawings();
}

}  // namespace smith
