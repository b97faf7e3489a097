// F4 on the live chart: the network node by node as a text page. At the load, after each
// part and at the input: the impedance, the admittance, Gamma's magnitude and angle and
// the VSWR, in the readouts' own number format, with the part and its value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/network.h"

namespace smith {

// The page's lines for a network; `measuredName`: the measured load's file, if any.
std::vector<std::string> nodeTableLines(const Network& network, std::string_view measuredName);

// The page for the network the records hold now, then a key (any key, Escape too, goes
// back); returns in text mode with the console cleared.
void showNodeTable();

}  // namespace smith
