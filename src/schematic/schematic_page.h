// The schematic page shown before every chart.
#pragma once

namespace smith {

// Called by the example staging after the text page; starts and ends in text mode.
void showSchematicPage();

}  // namespace smith
