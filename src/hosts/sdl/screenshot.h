// F12 in the window: the screen it shows, saved as a PNG in the current folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "hosts/sdl/letterbox.h"

namespace smith::sdl {

// The window's picture (0xAARRGGBB pixels, rows in order) as a PNG file's bytes.
std::string pngOfPicture(std::span<const std::uint32_t> pixels, console_picture::PixelSize size);

// Writes the bytes under the first free name smith-tutor-001.png, -002, ... in the current
// folder, never replacing a file nor following a link. Returns the name; throws
// std::runtime_error saying why when no file could be written.
std::string saveNumberedScreenshot(std::string_view png);

}  // namespace smith::sdl
