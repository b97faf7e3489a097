// Where each example's sweep ends, so that a teacher can confirm a design without
// running it: "example 302: 40 points; ends at 49.9900 + j0.0600 ohms, |Γ| 0.0006, ...".
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tutorial/examples.h"

namespace smith {

// One line per example, in the order the menu's "A" stages them. The network is stepped
// and evaluated as the chart screen does it, as a value: the records are not touched.
std::vector<std::string> sweepEndLines(const Tutorial& tutorial);
// Those lines, each ended by a line end.
void printSweepEnds(const Tutorial& tutorial, std::ostream& out);

}  // namespace smith
