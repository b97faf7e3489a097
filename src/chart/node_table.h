// F4 on the live chart: the network node by node as a text page. At the load, after each
// part and at the input: the impedance, the admittance, Gamma's magnitude and angle and
// the VSWR, in the readouts' own number format, with the part and its value.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "calc/network.h"
#include "chart/fixed_text.h"

namespace smith {

struct NodeTable {
    // A heading, the columns' titles, two lines for each of up to six nodes with a blank
    // before each, and the prompt below.
    static constexpr std::size_t kMostLines = 24;
    std::array<FixedText, kMostLines> lines{};
    std::size_t count = 0;
};

// The page's lines for a network; `measuredName`: the measured load's file, if any.
NodeTable nodeTable(const Network& network, std::string_view measuredName);

// The page for the network the records hold now, then a key (any key, Escape too, goes
// back); returns in text mode with the console cleared.
void showNodeTable();

}  // namespace smith
