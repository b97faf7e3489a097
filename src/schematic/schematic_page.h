// The schematic page shown before every chart.
#pragma once

#include <string_view>

namespace smith {

// The line in the page's prompt box.
inline constexpr std::string_view kSchematicPrompt =
    "Press any key to continue the tutorial.......";

// Called by the example staging after the text page; starts and ends in text mode.
void showSchematicPage();

}  // namespace smith
