// The six section scripts of the tutorial.
#pragma once

namespace smith {

// Called by the menu with a section letter ("R", "L", "T", "M", "W", "N").
void runSection(char sectionLetter);

}  // namespace smith
