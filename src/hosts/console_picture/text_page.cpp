/*
 * Renders the text console into the caller's pixel buffer, cell by cell, with the cursor on top.
 * lookOf turns an attribute and the display type into two colours and an underline, and drawCell
 * paints each pixel of the cell from them, so the buffer needs no clearing first. Nothing here
 * keeps time: the caller passes the blink phase, and textPageBlinks tells whether the page has
 * anything that depends on it.
 */
#include "hosts/console_picture/text_page.h"

#include <algorithm>

#include "hosts/monochrome_text.h"
#include "platform/graphics.h"

namespace smith::console_picture {

namespace {

// The VGA cursor covers scan lines 13 and 14 of a 16-line cell; other heights in proportion.
constexpr int kCursorFirstLineOf16 = 13;
constexpr int kCursorEndLineOf16 = 15;
// The monochrome underline: the scan line below the glyphs' descenders.
constexpr int kUnderlineLineOf16 = 14;
// The line numbers above are scaled by font height / 16, rounded down.
constexpr int kVgaCellHeight = 16;

std::uint32_t pixelOf(Rgb color) {
    return opaquePixel(color.r, color.g, color.b);
}

std::uint32_t textColor(std::uint8_t index) {
    return pixelOf(textPaletteColor(index));
}

struct CellLook {
    std::uint32_t foreground;
    std::uint32_t background;
    bool underline;
};

CellLook lookOf(std::uint8_t attribute, TextDisplay display) {
    if (display == TextDisplay::monochrome) {
        const MonochromeLook look = monochromeLookOf(attribute);
        return {pixelOf(phosphorColour(look.foreground)), pixelOf(phosphorColour(look.background)),
                look.underline};
    }
    // The blink bit does not reach the background: attribute 0x9F gives foreground 15 and
    // background 1.
    return {textColor(foregroundOf(attribute)), textColor(backgroundOf(attribute)), false};
}

void drawCell(const ConsoleCell& cell, const ConsoleFont& font, const CellLook& look,
              bool glyphShown, std::uint32_t* topLeft, std::size_t stride) {
    // The cast keeps characters above 127 from becoming negative glyph indexes where char is
    // signed.
    const auto code = static_cast<std::uint8_t>(cell.character);
    const int underlineRow = font.height * kUnderlineLineOf16 / kVgaCellHeight;
    for (int y = 0; y < font.height; ++y) {
        std::uint32_t* row = topLeft + static_cast<std::size_t>(y) * stride;
        // The underline disappears with the glyph in the hidden half of the blink, leaving plain
        // background.
        const bool underlined = glyphShown && look.underline && y == underlineRow;
        for (int x = 0; x < font.width; ++x) {
            // The whole || expression is the condition of the ?:, so an underlined pixel takes the
            // foreground whatever the glyph holds there.
            row[x] = underlined || (glyphShown && font.pixelSet(code, x, y)) ? look.foreground
                                                                             : look.background;
        }
    }
}

void drawCursor(const ConsoleState& console, const ConsoleFont& font, TextDisplay display,
                std::span<std::uint32_t> pixels, std::size_t stride) {
    // A cursor position outside the page is drawn at the nearest edge cell; unclamped, it would
    // index past the cells and the pixels.
    const int row = std::clamp<int>(console.cursorRow, 0, kConsoleRows - 1);
    const int column = std::clamp<int>(console.cursorColumn, 0, kConsoleColumns - 1);
    const ConsoleCell& cell =
        console.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    const std::uint32_t color = lookOf(cell.attribute, display).foreground;
    const int firstLine = font.height * kCursorFirstLineOf16 / kVgaCellHeight;
    const int endLine = font.height * kCursorEndLineOf16 / kVgaCellHeight;
    for (int y = firstLine; y < endLine; ++y) {
        const std::size_t start = static_cast<std::size_t>(row * font.height + y) * stride +
                                  static_cast<std::size_t>(column * font.width);
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(start), font.width, color);
    }
}

}  // namespace

std::uint32_t opaquePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           b;
}

bool textPageBlinks(const ConsoleState& console) {
    if (console.cursorVisible) {
        return true;
    }
    return std::any_of(console.cells.begin(), console.cells.end(), [](const auto& row) {
        return std::any_of(row.begin(), row.end(), [](const ConsoleCell& cell) {
            return (cell.attribute & kBlinkAttributeBit) != 0;
        });
    });
}

void drawTextPage(const ConsoleState& console, const ConsoleFont& font, TextDisplay display,
                  BlinkPhase blink, std::span<std::uint32_t> pixels) {
    // Counted in pixels, not bytes. The buffer must hold textPageSize(font) pixels, as its length
    // is not checked here.
    const std::size_t stride = static_cast<std::size_t>(textPageSize(font).width);
    for (int row = 0; row < kConsoleRows; ++row) {
        for (int column = 0; column < kConsoleColumns; ++column) {
            const ConsoleCell& cell =
                console.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            const bool glyphShown =
                (cell.attribute & kBlinkAttributeBit) == 0 || blink.blinkingTextShown;
            std::uint32_t* topLeft = pixels.data() +
                                     static_cast<std::size_t>(row * font.height) * stride +
                                     static_cast<std::size_t>(column * font.width);
            drawCell(cell, font, lookOf(cell.attribute, display), glyphShown, topLeft, stride);
        }
    }
    // Drawn after the cells, which would otherwise paint over it.
    if (console.cursorVisible && blink.cursorShown) {
        drawCursor(console, font, display, pixels, stride);
    }
}

}  // namespace smith::console_picture
