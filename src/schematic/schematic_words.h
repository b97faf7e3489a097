// The schematic page in words, for a host that reads the screen out: the page's texts
// alone read across the columns of its cells and say nothing of its symbols.
#pragma once

#include <string>

namespace smith {

// The network as the schematic page draws it from the records, a line each: the chart's
// reference impedance and the frequency; parts A to E, the one next to the load first,
// each with its kind, its link and its values; then the load; then the page's prompt.
// Numbers are written as the page writes them.
std::string schematicWords();

}  // namespace smith
