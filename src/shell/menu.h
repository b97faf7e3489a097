// The menu: one section, all of them, the step delay, or the end of the session.
#pragma once

#include <cstddef>

namespace smith {

// A menu line holds at most this many characters: a full line of 80 would wrap.
inline constexpr std::size_t kMenuLineWidth = 79;
// The indent and the key column before a section's title on its menu line.
inline constexpr std::size_t kMenuTitleColumn = 12;
// How many sections fit on the menu page, with or without a title line above them.
std::size_t mostMenuSections(bool withTitle);

[[noreturn]] void runMenu();
void promptDelay();
[[noreturn]] void showEndScreen();

}  // namespace smith
