// F5 on the live chart: the band the match holds, as a graph page. The network's VSWR
// against frequency on a logarithmic scale from 1 to 10, a point at every pixel column,
// and below it where the VSWR stays under 1.5, 2.0 and an exercise's goal.
#pragma once

namespace smith {

// The page for the network the records hold now, then a key (any key, Escape too, goes
// back); returns in graphics mode with the page still shown, for the chart to be
// redrawn. An exercise's goal circle (chart/match_drawings.h) has a line of its own.
void showBandPage();

}  // namespace smith
