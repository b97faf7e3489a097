// The admittance grid: the impedance grid mirrored about the chart's vertical axis, the
// circles g = 0.5, 1 and 2 and the arcs b = +0.5, +1, -0.5 and -1 (in units of 1 / Z0),
// dotted at the impedance grid's pitch and placed through gammaToScreen.
#pragma once

#include <span>

#include "chart/chart_grid.h"

namespace smith {

class KeptPixels;

// The dots, in the order they are drawn, for the vertical scale now in use.
std::span<const ScreenPoint> admittanceGridDots();

// The dots (under whatever the chart shows, in their own colour, or on a card of one
// colour with every other dot left out) and their labels, into `layer`.
void drawAdmittanceGrid(KeptPixels& layer);

// Whether a rectangle of the screen (corners included) touches one of the grid's labels.
bool touchesAdmittanceLabel(int left, int top, int right, int bottom);

}  // namespace smith
