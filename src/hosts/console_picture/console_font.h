// The font the text console is drawn with: one of the system's PC console fonts (PSF,
// the format of the Linux console), or our own 8x8 font doubled in height when there is
// none.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace smith::console_picture {

inline constexpr int kMaxFontWidth = 16;   // pixels; wider glyphs would not fit 80 columns
inline constexpr int kMaxFontHeight = 32;  // pixels
inline constexpr int kCodePageSize = 256;

struct ConsoleFont {
    int width = 0;  // pixels
    int height = 0;
    int bytesPerRow = 0;
    // 256 glyphs in code page 437 order, `height` rows each; bit 7 of a row's first byte
    // is its leftmost pixel.
    std::vector<std::uint8_t> rows;

    bool pixelSet(std::uint8_t code, int x, int y) const {
        const std::size_t row = (static_cast<std::size_t>(code) * static_cast<std::size_t>(height) +
                                 static_cast<std::size_t>(y)) *
                                static_cast<std::size_t>(bytesPerRow);
        const std::uint8_t bits = rows[row + static_cast<std::size_t>(x / 8)];
        return (bits & (0x80 >> (x % 8))) != 0;
    }
};

// A PSF1 or PSF2 font, its glyphs put in code page 437 order through the font's Unicode
// table (fonts without one are taken to be in that order already). nullopt, and the
// reason in `error`, for anything that is not a font we can draw with.
std::optional<ConsoleFont> parsePsfFont(std::span<const std::uint8_t> bytes, std::string& error);
// Our own 8x8 font with every row drawn twice: the 8x16 cells of a VGA text screen.
ConsoleFont doubledFallbackFont();

}  // namespace smith::console_picture
