// The text console as pixels: each cell is one glyph of the console font in its
// attribute's colours (low nibble foreground, bits 4-6 background, bit 7 blink).
#pragma once

#include <cstdint>
#include <span>

#include "hosts/console_picture/console_font.h"
#include "hosts/console_picture/pixel_size.h"
#include "hosts/console_text.h"
#include "hosts/monochrome_text.h"
#include "platform/console.h"

namespace smith::console_picture {

// Which half of their blink cycles the cursor and the blinking characters are in.
struct BlinkPhase {
    bool cursorShown = true;
    bool blinkingTextShown = true;
};

constexpr PixelSize textPageSize(const ConsoleFont& font) {
    return {kConsoleColumns * font.width, kConsoleRows * font.height};
}

// True when something on the page blinks, so the picture changes with time.
bool textPageBlinks(const ConsoleState& console);

// Draws the whole page into `pixels` (textPageSize, rows one after the other, 0xAARRGGBB).
// The cursor, an underline in its cell's foreground colour, shows only while
// console.cursorVisible and in the shown half of its cycle.
void drawTextPage(const ConsoleState& console, const ConsoleFont& font, TextDisplay display,
                  BlinkPhase blink, std::span<std::uint32_t> pixels);

// A platform colour as an opaque 0xAARRGGBB pixel.
std::uint32_t opaquePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace smith::console_picture
