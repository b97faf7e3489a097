// What the graphics kernel needs from the console. Not part of the platform API.
#pragma once

#include <cstdint>

namespace smith::platform {

// A BIOS video mode set into a text mode: every cell blank in the normal attribute,
// cursor home. The attribute later text is written in stays as it was.
void biosSetTextMode(std::int16_t mode);

}  // namespace smith::platform

namespace smith::platform {

// Empties the key queue and restarts the key count: part of resetConsole.
void resetKeyboard();

}  // namespace smith::platform
