// The names of the files a handout holds. An earlier export's marker removes only names
// of these forms, whatever else it lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace smith {

inline constexpr std::string_view kHandoutPageName = "index.html";

// The file names of an example's screens: "NNN-page-K.txt", "NNN-schematic.png", ...,
// and of a section's closing page: "section-L-closing.txt".
std::string exampleFileName(std::int16_t number, std::string_view what);
std::string examplePageFileName(std::int16_t number, int page);
std::string closingPageFileName(char sectionLetter);

// Whether an export writes a file of this name: the page, or one of the names above.
bool isHandoutFileName(std::string_view name);

}  // namespace smith
