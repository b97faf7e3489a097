// F12 in the window: the screen it shows, saved as a PNG in the current folder, or in the
// folder that SMITH_TUTOR_PICTURES names (the desktop launcher names the pictures folder).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "hosts/sdl/letterbox.h"

namespace smith::sdl {

// The window's picture (0xAARRGGBB pixels, rows in order) as a PNG file's bytes.
std::string pngOfPicture(std::span<const std::uint32_t> pixels, console_picture::PixelSize size);

// The folder screenshots go into: SMITH_TUTOR_PICTURES, or empty for the current folder.
std::filesystem::path screenshotFolder();

// Writes the bytes under the first free name smith-tutor-001.png, -002, ... in `folder`
// (empty: the current one), never replacing a file nor following a link. Returns the
// file's path (its bare name in the current folder); throws std::runtime_error saying
// why when no file could be written.
std::string saveNumberedScreenshot(std::string_view png, const std::filesystem::path& folder);

}  // namespace smith::sdl
