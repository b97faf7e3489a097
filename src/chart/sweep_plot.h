// The chart screen: the grid, banner, captions and parts panel, then the animated sweep.
#pragma once

#include <cstdint>

namespace smith {

// Called by the example staging after the schematic page; returns in text mode with the
// console cleared (unless Escape at the end of the sweep ended the program).
void runChartScreen();

// The two halves of runChartScreen, apart for the benchmarks: the screen up to the first
// point (mode, grid, banner, captions, parts panel), and one point of the sweep up to and
// including advanceSweep, with the wait for a key after the last one.
void drawChartScreen();
void plotSweepStep();
// plotSweepStep without the advance: the point, its readouts, the star, the pause and
// the value row.
void plotSweepPoint();
// The point of the network as it stands now, drawn as a sweep step draws it but without
// the pause: live tuning plots each tuned value with it.
void plotNetworkPoint();
// The chart screen drawn again from its start, with every bar plotted on it since
// drawChartScreen and the readouts of the network as it stands: for coming back from a
// text page shown in its place.
void redrawChartScreen();

// Before each evaluation: a load below the floor (zero included) is raised to it.
void floorLoad();

// With a measured load in use, its impedance at the analysis frequency becomes loadR +
// j loadX; false, and the load left as it was, at a frequency the file does not reach.
// Called before every evaluation of a step, and by the staging for the schematic page.
bool takeMeasuredLoad();

// Whether a rectangle of the screen (corners included) touches one of the chart's own
// texts that lie over its circles: the grid's labels and the chart's Z0 below them.
bool touchesChartText(int left, int top, int right, int bottom);

// Clears a screen rectangle through a clipping viewport, then restores the defaults.
void clearArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void drawLocusMarker();
void drawStepCursor(std::int16_t row);
void refreshShownValue();
void drawTargetCross();

}  // namespace smith
