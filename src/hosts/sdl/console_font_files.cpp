// The window's console fonts from the system's files, gzip-compressed or plain. The
// browser build has no zlib: it is given its font at build time and parses it itself.
#include "hosts/sdl/console_font_files.h"

#include <zlib.h>

#include <array>
#include <string_view>

namespace smith::sdl {

namespace {

constexpr std::size_t kMaxFontFileBytes = 4 << 20;  // the largest console fonts are ~100 KiB

constexpr std::string_view kFontFolder = "/usr/share/consolefonts/";
// VGA-shaped 8x16 fonts, the widest character coverage first.
constexpr std::string_view kFontCandidates[] = {
    "Uni2-VGA16.psf.gz", "Lat15-VGA16.psf.gz", "default8x16.psf.gz",
    "Uni2-VGA16.psf",    "Lat15-VGA16.psf",    "default8x16.psf",
};

}  // namespace

std::optional<console_picture::ConsoleFont> loadPsfFont(const std::filesystem::path& path,
                                                        std::string& error) {
    gzFile file = gzopen(path.c_str(), "rb");  // reads plain files as they are
    if (file == nullptr) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 16384> chunk{};
    int got = 0;
    while ((got = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0 &&
           bytes.size() <= kMaxFontFileBytes) {
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    if (got < 0) {
        int code = 0;
        error = path.string() + ": " + gzerror(file, &code);
        gzclose(file);
        return std::nullopt;
    }
    gzclose(file);
    if (bytes.size() > kMaxFontFileBytes) {
        error = path.string() + ": too large for a console font";
        return std::nullopt;
    }
    std::optional<console_picture::ConsoleFont> font = console_picture::parsePsfFont(bytes, error);
    if (!font) {
        error = path.string() + ": " + error;
    }
    return font;
}

console_picture::ConsoleFont loadConsoleFont() {
    for (std::string_view name : kFontCandidates) {
        std::string error;
        std::filesystem::path path(kFontFolder);
        path /= name;
        if (std::optional<console_picture::ConsoleFont> font = loadPsfFont(path, error)) {
            return *std::move(font);
        }
    }
    return console_picture::doubledFallbackFont();
}

}  // namespace smith::sdl
