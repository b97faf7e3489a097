// The kernel's 8x8 bitmap font, characters ' ' to '~'. Hosts may use it too, e.g.
// doubled as the fallback for drawing the text console.
#pragma once

#include <array>
#include <cstdint>

namespace smith {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 8;
inline constexpr char kFirstGlyph = ' ';
inline constexpr char kLastGlyph = '~';

// One byte a row, top row first; bit 7 is the leftmost column.
using Glyph8x8 = std::array<std::uint8_t, kGlyphHeight>;

// The glyph of a character; one outside ' ' to '~' is blank.
const Glyph8x8& glyph8x8(char character);

}  // namespace smith
