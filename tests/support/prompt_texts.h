// The prompts' own lines, as the tests that meet them expect them.
#pragma once

#include <string_view>

namespace smith::testing {

inline constexpr std::string_view kPagerPrompt =
    "  ......press any key to continue, ESC to exit, M to MENU.....";
inline constexpr std::string_view kIoErrorLine = "There has been an I/O error.  Try again.";

}  // namespace smith::testing
