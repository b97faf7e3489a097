// The menu: one section, all of them, the step delay, or the end of the session.
#pragma once

namespace smith {

[[noreturn]] void runMenu();
void promptDelay();
[[noreturn]] void showEndScreen();

}  // namespace smith
