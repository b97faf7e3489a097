// Sixel images of a graphics screen, read back by a small decoder of our own: the size
// asked for, the mode's colours at the right places, scaled up or down without losing
// a lit pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hosts/terminal/sixel_image.h"

namespace smith::terminal {
namespace {

// A sixel image as a terminal would paint it: the raster size it declares and the
// colour each pixel was painted in (unpainted pixels are black).
struct PaintedImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    // Pixels lie row after row, so in an image 16 wide the pixel at 3,2 has index 35. Nothing
    // checks the range here: callers keep x and y inside the declared size.
    const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Leaves i on the first character that is not a digit, so the caller steps over the separator
// itself. With no digit there it returns 0 and i stays put.
int readNumber(const std::string& text, std::size_t& i) {
    int number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        number = number * 10 + (text[i++] - '0');
    }
    return number;
}

// Sixel colours are given in percent. Adding 50 before the division rounds to the nearest level:
// 50 percent gives 12800 / 100 = 128, and 100 percent gives 255.
std::uint8_t fromPercent(int percent) {
    return static_cast<std::uint8_t>((percent * 255 + 50) / 100);
}

// Walks the data after the 'q' that ends the introducer, carrying a pen between characters: the
// selected register, the column x and the top row of the current band. The EXPECTs do not stop it,
// so a malformed image still comes back as far as it was painted.
PaintedImage paint(const std::string& sixel) {
    PaintedImage image;
    const std::size_t body = sixel.find('q');
    EXPECT_EQ(sixel.rfind("\x1bP", 0), 0u) << "a DCS sequence";
    EXPECT_TRUE(sixel.ends_with("\x1b\\")) << "ended by ST";
    std::map<int, Rgb> registers;
    int colour = 0;
    int x = 0;
    int band = 0;
    for (std::size_t i = body + 1; i < sixel.size() && sixel[i] != '\x1b';) {
        const char c = sixel[i++];
        if (c == '"') {  // raster attributes: aspect, aspect, width, height
            readNumber(sixel, i), ++i, readNumber(sixel, i), ++i;
            image.width = readNumber(sixel, i);
            ++i;
            image.height = readNumber(sixel, i);
            // Until this runs the size is 0 by 0, and the bounds test further down drops whatever
            // is painted, so the raster attributes have to come before the data.
            image.pixels.assign(static_cast<std::size_t>(image.width * image.height), Rgb{0, 0, 0});
        } else if (c == '#') {
            // The number selects the register whether or not a definition follows, so a register
            // just defined is also the one painted with next.
            colour = readNumber(sixel, i);
            if (i < sixel.size() && sixel[i] == ';') {  // a definition: ;2;r;g;b in percent
                ++i;
                EXPECT_EQ(readNumber(sixel, i), 2) << "RGB colour space";
                int parts[3] = {};
                for (int& part : parts) {
                    ++i;
                    part = readNumber(sixel, i);
                }
                registers[colour] = {fromPercent(parts[0]), fromPercent(parts[1]),
                                     fromPercent(parts[2])};
            }
        } else if (c == '$') {
            // Back to the left edge of the same band, so that the next colour can be laid over the
            // same six rows.
            x = 0;
        } else if (c == '-') {
            x = 0;
            band += 6;
        } else {
            // A plain data character paints one column. After '!' come a count and then the
            // character: "!5~" paints five columns with all six rows set.
            int repeat = 1;
            char bits = c;
            if (c == '!') {
                repeat = readNumber(sixel, i);
                bits = sixel[i++];
            }
            EXPECT_TRUE(bits >= '?' && bits <= '~') << "sixel data byte " << int{bits};
            for (int k = 0; k < repeat; ++k, ++x) {
                for (int row = 0; row < 6; ++row) {
                    // The lowest bit is the top row: '@' is one above '?', so it paints only that
                    // row. A clear bit leaves the pixel as it was, which lets several colours
                    // share a band. Rows past the height are dropped, as in a 14-row image whose
                    // third band covers rows 12 to 17.
                    if (((bits - '?') & (1 << row)) != 0 && x < image.width &&
                        band + row < image.height) {
                        // A colour selected but never defined makes at() throw, which fails the
                        // test instead of painting black.
                        image.pixels[static_cast<std::size_t>((band + row) * image.width + x)] =
                            registers.at(colour);
                    }
                }
            }
        }
    }
    return image;
}

// One percent is 2.55 levels, so a channel cut down to a whole percent and scaled back is still
// within 3.
bool near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

// Entry 0 stays black. Neighbouring entries differ by 16, 12 and 5, more than near() forgives, so
// a wrong index shows. Entry 15 is 240, 75, 75.
ScreenPalette distinctPalette() {
    ScreenPalette palette{};
    for (std::size_t i = 1; i < palette.size(); ++i) {
        palette[i] = {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 12),
                      static_cast<std::uint8_t>(i * 5)};
    }
    return palette;
}

std::unique_ptr<Framebuffer> screenOf(int width, int height) {
    auto screen = std::make_unique<Framebuffer>();
    screen->width = static_cast<std::int16_t>(width);
    screen->height = static_cast<std::int16_t>(height);
    return screen;
}

class TerminalSixel : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running.
        if (!kSixelBuiltIn) {
            GTEST_SKIP() << "built without libsixel";
        }
    }
};

TEST_F(TerminalSixel, GrowsTheScreenToTheCellsItCoversInTheModesColours) {
    auto screen = screenOf(8, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Neighbours differ by 1 across and 3 down, so a shifted row or column changes the
            // colours. The last pixel, 7 + 9 = 16, wraps to 0.
            screen->pixels[static_cast<std::size_t>(y * 8 + x)] =
                static_cast<std::uint8_t>((x + 3 * y) % 16);
        }
    }
    const ScreenPalette palette = distinctPalette();
    SixelEncoder encoder;
    std::string out = "kept";
    ASSERT_TRUE(encoder.encode(*screen, palette, 16, 14, out));
    ASSERT_TRUE(out.starts_with("kept")) << "the image is appended";
    const PaintedImage image = paint(out.substr(4));
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 14);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Two columns to a screen pixel, but 3.5 rows: the division gives the four screen rows
            // heights of 4, 3, 4 and 3.
            const Rgb wanted = palette[screen->at(x / 2, y * 4 / 14)];
            EXPECT_TRUE(near(image.at(x, y), wanted)) << "pixel " << x << "," << y;
        }
    }
}

TEST_F(TerminalSixel, ShrinkingKeepsEveryLitPixel) {
    auto screen = screenOf(64, 24);
    // Shrinking by 4 each way puts these in six different blocks: 0,0 15,5 0,1 7,2 11,0 and 15,4.
    // Only the first is its block's top left pixel, so an encoder sampling just that corner would
    // lose the other five.
    const std::pair<int, int> lit[] = {{0, 0}, {63, 23}, {1, 5}, {30, 11}, {45, 2}, {62, 17}};
    for (const auto& [x, y] : lit) {
        screen->pixels[static_cast<std::size_t>(y * 64 + x)] = 15;
    }
    SixelEncoder encoder;
    std::string out;
    ASSERT_TRUE(encoder.encode(*screen, distinctPalette(), 16, 6, out));
    const PaintedImage image = paint(out);
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 6);
    int litPixels = 0;
    for (const Rgb& pixel : image.pixels) {
        litPixels += near(pixel, distinctPalette()[15]);
    }
    // The exact count also shows that no block without a lit pixel was lit.
    EXPECT_EQ(litPixels, static_cast<int>(std::size(lit)));
    for (const auto& [x, y] : lit) {
        EXPECT_TRUE(near(image.at(x / 4, y / 4), distinctPalette()[15])) << x << "," << y;
    }
}

}  // namespace
}  // namespace smith::terminal
