// Pictures of the emulated screen: the snapshots of a headless run, the export's
// pictures, the window's screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"

namespace smith {

// One console row in UTF-8 with its trailing blanks removed; a NUL shows as a blank.
std::string consoleRowText(const ConsoleState& console, int row);

// The 25 console rows, each with its trailing blanks removed and a line end. The cell
// characters are written as they are, except NUL, which shows as a blank.
std::string textSnapshot(const ConsoleState& console);

// A PNG file's bytes for rows of RGB pixels (three bytes a pixel, rows from the top).
// Throws std::runtime_error when the encoder fails.
std::string pngImage(int width, int height, std::span<const std::uint8_t> rgb);

// The framebuffer as a PNG file's bytes, at its own resolution, each index through
// paletteColor (the palette of the mode that is set). Throws std::runtime_error when
// the encoder fails.
std::string pngSnapshot(const Framebuffer& screen);

// Both throw std::runtime_error when the file cannot be written. Builds without libpng
// (the browser's) have no PNG encoder: SMITH_WITH_PNG says whether this one has it.
void writeTextSnapshot(const std::filesystem::path& path, const ConsoleState& console);
// pngSnapshot written to a file.
void writePngSnapshot(const std::filesystem::path& path, const Framebuffer& screen);

}  // namespace smith
