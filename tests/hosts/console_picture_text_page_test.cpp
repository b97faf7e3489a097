/*
 * Draws a text page from console state and checks its pixels, in colour and in monochrome; the
 * tests are built only when SMITH_WITH_SDL is defined. The fixture puts one "A" on an otherwise
 * blank page, and a test then changes its attribute, the cursor or the kind of display, draws, and
 * reads the pixels back. A change to the console reaches the pixels only at the next draw, and
 * that draw writes into the same buffer, so a picture needed for comparison is copied first.
 */
#if defined(SMITH_WITH_SDL)

#include <gtest/gtest.h>

#include <vector>

#include "hosts/console_picture/text_page.h"
#include "platform/font8x8.h"
#include "platform/graphics.h"

namespace smith::console_picture {
namespace {

constexpr int kRow = 2;
constexpr int kColumn = 3;
// The high digit is the background and the low digit the foreground, so 0x1E is colour 14 on
// colour 1, the two indexes the colour tests look for.
constexpr std::uint8_t kYellowOnBlue = 0x1E;

std::uint32_t textPixel(std::uint8_t index) {
    const Rgb color = textPaletteColor(index);
    return opaquePixel(color.r, color.g, color.b);
}

// One page with an "A" in cell (kRow, kColumn); the rest is the power-on blank page.
class TextPage : public ::testing::Test {
  protected:
    TextPage() : pixels_(static_cast<std::size_t>(size_.width * size_.height)) {
        cell() = {'A', kYellowOnBlue};
    }

    ConsoleCell& cell() { return console_.cells[kRow][kColumn]; }
    void draw(BlinkPhase blink = {}) { drawTextPage(console_, font_, display_, blink, pixels_); }
    std::uint32_t at(int row, int column, int x, int y) const {
        // A row of cells is font_.height pixel rows high: with the 8 by 16 font, the top left
        // pixel of cell (2, 3) is at 32 * 640 + 24 = 20504.
        return pixels_[static_cast<std::size_t>((row * font_.height + y) * size_.width +
                                                column * font_.width + x)];
    }
    // Counts the pixels of a cell that have `color`.
    int countInCell(int row, int column, std::uint32_t color) const {
        int count = 0;
        for (int y = 0; y < font_.height; ++y) {
            for (int x = 0; x < font_.width; ++x) {
                count += at(row, column, x, y) == color ? 1 : 0;
            }
        }
        return count;
    }

    // The order of these members matters: size_ is computed from font_, and the constructor sizes
    // pixels_ from size_, so each must stay below the one it needs.
    ConsoleFont font_ = doubledFallbackFont();
    PixelSize size_ = textPageSize(font_);
    ConsoleState console_;
    TextDisplay display_ = TextDisplay::colour;
    std::vector<std::uint32_t> pixels_;
};

TEST_F(TextPage, CellShowsItsGlyphInItsAttributeColours) {
    draw();
    ASSERT_EQ(size_.width, 640);
    ASSERT_EQ(size_.height, 400);
    const Glyph8x8& glyph = glyph8x8('A');
    for (int y = 0; y < font_.height; ++y) {
        for (int x = 0; x < font_.width; ++x) {
            // The 8-row glyph is drawn at double height, so pixel rows 0 and 1 both show glyph row
            // 0. Bit 7 is the leftmost pixel.
            const bool set = (glyph[static_cast<std::size_t>(y / 2)] & (0x80 >> x)) != 0;
            EXPECT_EQ(at(kRow, kColumn, x, y), textPixel(set ? 14 : 1)) << x << "," << y;
        }
    }
    EXPECT_EQ(countInCell(kRow, kColumn + 1, textPixel(0)), 8 * 16) << "the blank next to it";
}

TEST_F(TextPage, BlinkAttributeHidesTheGlyphInTheHiddenHalf) {
    cell().attribute = kYellowOnBlue | kBlinkAttributeBit;
    EXPECT_TRUE(textPageBlinks(console_));
    draw({.cursorShown = true, .blinkingTextShown = false});
    // With the glyph hidden, all 128 pixels of the cell have the background colour.
    EXPECT_EQ(countInCell(kRow, kColumn, textPixel(1)), 8 * 16);
    draw({.cursorShown = true, .blinkingTextShown = true});
    EXPECT_GT(countInCell(kRow, kColumn, textPixel(14)), 0);
    // Read as background intensity, bit 7 would turn background 1 into 1 + 8 = 9.
    EXPECT_EQ(countInCell(kRow, kColumn, textPixel(9)), 0) << "bit 7 is no background bit";
}

TEST_F(TextPage, CursorIsAnUnderlineInTheForegroundWhileInputIsRead) {
    console_.cursorRow = kRow;
    console_.cursorColumn = kColumn;
    EXPECT_FALSE(textPageBlinks(console_));
    draw();
    const std::vector<std::uint32_t> withoutCursor = pixels_;

    console_.cursorVisible = true;
    // A visible cursor is enough to make the page blink, without a blinking attribute in any cell.
    EXPECT_TRUE(textPageBlinks(console_));
    draw({.cursorShown = true});
    for (int y = 0; y < font_.height; ++y) {
        const bool cursorLine = y == 13 || y == 14;  // the VGA cursor's scan lines
        for (int x = 0; x < font_.width; ++x) {
            const std::size_t index = static_cast<std::size_t>(
                (kRow * font_.height + y) * size_.width + kColumn * font_.width + x);
            EXPECT_EQ(pixels_[index], cursorLine ? textPixel(14) : withoutCursor[index])
                << x << "," << y;
        }
    }

    draw({.cursorShown = false});
    EXPECT_EQ(pixels_, withoutCursor) << "the hidden half of the blink";
}

// A Hercules card's text: amber whatever the colours, the monochrome attributes instead.
TEST_F(TextPage, MonochromeShowsTheAttributesInAmber) {
    const std::uint32_t dark = opaquePixel(0, 0, 0);
    const std::uint32_t intense =
        opaquePixel(kHerculesPhosphor.r, kHerculesPhosphor.g, kHerculesPhosphor.b);
    const std::uint32_t normal = opaquePixel(170, 117, 0);  // two thirds of the phosphor
    // Bit 3 makes the text intense whatever the colour, as in 0x0E and 0x1A. A low digit of 1 or 9
    // underlines, 0x70 reverses, and 0x00 and 0x08 show nothing, intensity or not.
    struct Case {
        const char* name;
        std::uint8_t attribute;
        std::uint32_t glyph;
        std::uint32_t background;
        bool underline;
    } const cases[] = {
        {"normal", 0x07, normal, dark, false},
        {"intense", 0x0F, intense, dark, false},
        {"yellow is intense", 0x0E, intense, dark, false},
        {"a colour on blue is plain text", 0x1A, intense, dark, false},
        {"underline", 0x01, normal, dark, true},
        {"intense underline", 0x09, intense, dark, true},
        {"reverse", 0x70, dark, normal, false},
        {"hidden", 0x00, dark, dark, false},
        {"hidden, intensity set", 0x08, dark, dark, false},
    };
    display_ = TextDisplay::monochrome;
    const Glyph8x8& glyph = glyph8x8('A');
    for (const Case& c : cases) {
        cell().attribute = c.attribute;
        draw();
        for (int y = 0; y < font_.height; ++y) {
            for (int x = 0; x < font_.width; ++x) {
                const bool set = (glyph[static_cast<std::size_t>(y / 2)] & (0x80 >> x)) != 0 ||
                                 (c.underline && y == 14);
                // An assertion rather than an expectation, so one wrong attribute stops at its
                // first pixel and does not report up to 128 of them.
                ASSERT_EQ(at(kRow, kColumn, x, y), set ? c.glyph : c.background)
                    << c.name << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace smith::console_picture

#endif
