// Pictures of the emulated screen that a headless run leaves behind.
#pragma once

#include <filesystem>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"

namespace smith {

// The 25 console rows, each with its trailing blanks removed and a line end. The cell
// characters are written as they are, except NUL, which shows as a blank.
std::string textSnapshot(const ConsoleState& console);

// Both throw std::runtime_error when the file cannot be written. Builds without libpng
// (the browser's) have no PNG snapshots: SMITH_WITH_PNG says whether this one has them.
void writeTextSnapshot(const std::filesystem::path& path, const ConsoleState& console);
// The framebuffer at its own resolution, each index through paletteColor (the palette
// of the mode that is set).
void writePngSnapshot(const std::filesystem::path& path, const Framebuffer& screen);

}  // namespace smith
