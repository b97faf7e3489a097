// The menu: one section, all of them, the step delay, or the end of the session.
#pragma once

#include <cstddef>

namespace smith {

// A menu line holds at most this many characters: a full line of 80 would wrap.
inline constexpr std::size_t kMenuLineWidth = 79;
// The indent and the key column before a section's title on its menu line.
inline constexpr std::size_t kMenuTitleColumn = 12;
// The indent of a lesson file's title above the sections.
inline constexpr std::size_t kMenuHeadingColumn = 2;
// The menu's own keys, which no section can take.
inline constexpr char kMenuAllSectionsKey = 'A';
inline constexpr char kMenuDelayKey = 'D';
// How many sections fit on the menu page, with or without a title line above them.
std::size_t mostMenuSections(bool withTitle);

[[noreturn]] void runMenu();
void promptDelay();
[[noreturn]] void showEndScreen();

}  // namespace smith
