// The window's console fonts, read from the system's files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "hosts/console_picture/console_font.h"

namespace smith::sdl {

// A PSF font from a file, gzip-compressed or plain; nullopt, and the reason in `error`,
// when the file cannot be read or is not a font we can draw with.
std::optional<console_picture::ConsoleFont> loadPsfFont(const std::filesystem::path& path,
                                                        std::string& error);
// The window host calls this once at start: the first of the system's VGA console fonts
// that loads, else the fallback.
console_picture::ConsoleFont loadConsoleFont();

}  // namespace smith::sdl
