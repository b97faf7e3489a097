// Graphics screens on a terminal without images: braille dots that lose no pixel, and
// the texts of the screen laid over as characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hosts/screen_texts/screen_texts.h"
#include "hosts/terminal/braille_picture.h"
#include "platform/font8x8.h"

namespace smith::terminal {
namespace {

// Unicode's braille cell: the bit of the dot in each column and row.
constexpr std::uint8_t kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

std::unique_ptr<Framebuffer> blankScreen(int width, int height) {
    auto screen = std::make_unique<Framebuffer>();
    screen->width = static_cast<std::int16_t>(width);
    screen->height = static_cast<std::int16_t>(height);
    return screen;
}

void setPixel(Framebuffer& screen, int x, int y, std::uint8_t colour) {
    screen.pixels[static_cast<std::size_t>(y * screen.width + x)] = colour;
}

// Draws text in the kernel's font, as OutText does, and records it as the trace would.
ScreenText drawText(Framebuffer& screen, int left, int top, std::string_view text,
                    std::uint8_t colour) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph8x8& glyph = glyph8x8(text[i]);
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int column = 0; column < kGlyphWidth; ++column) {
                if ((glyph[static_cast<std::size_t>(row)] & (0x80u >> column)) != 0) {
                    setPixel(screen, left + static_cast<int>(i) * kGlyphWidth + column, top + row,
                             colour);
                }
            }
        }
    }
    ScreenText recorded{.x = left, .y = top, .length = text.size()};
    std::copy(text.begin(), text.end(), recorded.characters.begin());
    return recorded;
}

struct Dot {
    int column;
    int row;
};

std::vector<Dot> litDots(const CellGrid& grid) {
    std::vector<Dot> dots;
    for (int row = 0; row < grid.rows(); ++row) {
        for (int column = 0; column < grid.columns(); ++column) {
            const char32_t glyph = grid.at(column, row).glyph;
            if (glyph == U' ') {
                continue;
            }
            EXPECT_GE(glyph, kBrailleBase);
            for (int dotRow = 0; dotRow < 4; ++dotRow) {
                for (int dotColumn = 0; dotColumn < 2; ++dotColumn) {
                    if (((glyph - kBrailleBase) & kDotBit[dotRow][dotColumn]) != 0) {
                        dots.push_back({column * 2 + dotColumn, row * 4 + dotRow});
                    }
                }
            }
        }
    }
    return dots;
}

constexpr TextColours kIdentityColours = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

std::u32string rowText(const CellGrid& grid, int row, int firstColumn, int length) {
    std::u32string text;
    for (int column = firstColumn; column < firstColumn + length; ++column) {
        text += grid.at(column, row).glyph;
    }
    return text;
}

TEST(TerminalBraille, EveryLitPixelLightsADotWhereItIs) {
    struct Case {
        const char* name;
        int width, height;  // the screen
        int columns, rows;  // the cells it is drawn in
        int stride;         // every stride-th pixel is tried alone, and the last ones
    } const cases[] = {
        {"VGA and CGA in 80 x 25", 640, 200, 80, 25, 37},
        {"Hercules in 80 x 25", 720, 348, 80, 25, 43},
        {"VGA in a larger terminal", 640, 200, 96, 30, 41},
        {"a screen smaller than its dots", 7, 5, 6, 3, 1},
    };
    for (const Case& c : cases) {
        auto screen = blankScreen(c.width, c.height);
        BraillePicture picture;
        CellGrid grid(c.columns, c.rows);
        const int dotColumns = c.columns * 2;
        const int dotRows = c.rows * 4;
        const bool shrinking = dotColumns <= c.width && dotRows <= c.height;
        for (int y = 0; y < c.height; y += (y + c.stride < c.height ? c.stride : 1)) {
            for (int x = 0; x < c.width; x += (x + c.stride < c.width ? c.stride : 1)) {
                setPixel(*screen, x, y, 15);
                picture.draw(*screen, {}, kIdentityColours, grid);
                setPixel(*screen, x, y, 0);
                const std::vector<Dot> dots = litDots(grid);
                const std::string where =
                    std::string(c.name) + ", pixel " + std::to_string(x) + "," + std::to_string(y);
                ASSERT_FALSE(dots.empty()) << where << " is lost";
                if (shrinking) {
                    EXPECT_EQ(dots.size(), 1u) << where;
                }
                for (const Dot& dot : dots) {
                    // The dot lies over the pixel, both taken as parts of the same picture.
                    EXPECT_TRUE(dot.column * c.width < (x + 1) * dotColumns &&
                                x * dotColumns < (dot.column + 1) * c.width)
                        << where << ": dot column " << dot.column;
                    EXPECT_TRUE(dot.row * c.height < (y + 1) * dotRows &&
                                y * dotRows < (dot.row + 1) * c.height)
                        << where << ": dot row " << dot.row;
                    EXPECT_EQ(grid.at(dot.column / 2, dot.row / 4).foreground, 15) << where;
                }
            }
        }
    }
}

TEST(TerminalBraille, ACellTakesTheColourMostOfItsLitPixelsHave) {
    auto screen = blankScreen(4, 8);  // one cell of 2 x 4 dots, 2 x 2 pixels each
    setPixel(*screen, 0, 0, 12);
    setPixel(*screen, 3, 7, 12);
    setPixel(*screen, 2, 3, 12);
    setPixel(*screen, 1, 5, 15);
    TextColours reversed{};
    for (std::size_t i = 0; i < reversed.size(); ++i) {
        reversed[i] = static_cast<std::uint8_t>(15 - i);
    }
    BraillePicture picture;
    CellGrid grid(1, 1);
    picture.draw(*screen, {}, reversed, grid);
    EXPECT_EQ(grid.at(0, 0).glyph, kBrailleBase + (0x01 | 0x80 | 0x10 | 0x04));
    EXPECT_EQ(grid.at(0, 0).foreground, 3) << "colour 12 through the mode's colour map";
    EXPECT_EQ(grid.at(0, 0).background, 0);
}

TEST(TerminalBraille, TextsStillOnTheScreenAreLaidOverAsCharacters) {
    auto screen = blankScreen(640, 200);
    std::vector<ScreenText> texts;
    texts.push_back(drawText(*screen, 490, 183, "Z0 = 50", 15));  // off the 8-pixel grid
    texts.push_back(drawText(*screen, 2, 40, "Z-in", 14));
    ScreenText cleared = drawText(*screen, 2, 100, "gone", 15);
    texts.push_back(cleared);
    for (int y = 100; y < 108; ++y) {
        for (int x = 2; x < 34; ++x) {
            setPixel(*screen, x, y, 0);  // cleared, as ClearViewPort would before the trace
        }
    }
    setPixel(*screen, 300, 100, 15);  // a chart dot

    BraillePicture picture;
    CellGrid grid(80, 25);
    picture.draw(*screen, texts, kIdentityColours, grid);

    EXPECT_EQ(rowText(grid, 23, 61, 7), U"Z0 = 50");
    EXPECT_EQ(grid.at(61, 23).foreground, 15);
    EXPECT_EQ(rowText(grid, 5, 0, 4), U"Z-in");
    EXPECT_EQ(grid.at(0, 5).foreground, 14);
    EXPECT_EQ(rowText(grid, 12, 0, 5), U"     ") << "a cleared text is not laid over";
    EXPECT_EQ(grid.at(37, 12).glyph, kBrailleBase + 0x20) << "dots beside the texts stay";
    // The glyphs cross into the cell rows above and below: their pixels draw no dots.
    EXPECT_EQ(rowText(grid, 22, 60, 9), U"         ");
    EXPECT_EQ(rowText(grid, 24, 60, 9), U"         ");
}

TEST(TerminalBraille, ATextStaysOneWordWhateverTheCellSize) {
    struct Case {
        const char* name;
        int width, height, columns, rows;
        int firstColumn;  // the cell under the middle of the first glyph
        std::u32string shown;
    } const cases[] = {
        // Its blanks shrink where one character a cell would carry it past its place.
        {"Hercules: cells wider than glyphs", 720, 348, 80, 25, 4 * 80 / 720, U"R-Load = 12.5"},
        {"a larger terminal: cells narrower", 640, 200, 120, 37, (100 + 4) * 120 / 640,
         U"R-Load =  12.5"},
    };
    for (const Case& c : cases) {
        auto screen = blankScreen(c.width, c.height);
        const int left = c.width == 720 ? 0 : 100;
        const std::vector<ScreenText> texts = {drawText(*screen, left, 40, "R-Load =  12.5", 1)};
        BraillePicture picture;
        CellGrid grid(c.columns, c.rows);
        picture.draw(*screen, texts, kIdentityColours, grid);
        const int row = (40 + 4) * c.rows / c.height;
        const int length = static_cast<int>(c.shown.size());
        EXPECT_EQ(rowText(grid, row, c.firstColumn, length), c.shown) << c.name;
        EXPECT_EQ(rowText(grid, row, c.firstColumn + length, 3), U"   ") << c.name;
    }
}

// A readout inside its box: the box's lines share the text's cell rows, yet no dot
// shows between the words, nor before or after them where a line runs on.
TEST(TerminalBraille, ATextShowsOverItsWholeExtentWithTheBlanksBetweenItsWords) {
    auto screen = blankScreen(640, 200);
    const std::vector<ScreenText> texts = {drawText(*screen, 16, 41, "X  =      0.0000", 15)};
    for (int x = 0; x < 200; ++x) {
        setPixel(*screen, x, 40, 15);  // the box's edge just above the text, in its cell row
        setPixel(*screen, x, 47, 15);  // and a line through its lowest glyph row
    }
    BraillePicture picture;
    CellGrid grid(80, 25);
    picture.draw(*screen, texts, kIdentityColours, grid);
    const int row = (41 + 4) * 25 / 200;
    const int first = (16 + 4) * 80 / 640;
    EXPECT_EQ(rowText(grid, row, first, 16), U"X  =      0.0000");
    EXPECT_GE(grid.at(first - 1, row).glyph, kBrailleBase) << "the line goes on beside the text";
    EXPECT_GE(grid.at(first + 16, row).glyph, kBrailleBase);
}

TEST(TerminalBraille, TextsCloserThanACellMoveDownRatherThanOverwriteEachOther) {
    auto screen = blankScreen(720, 348);  // 14 rows of pixels a cell over 25 rows
    const std::vector<ScreenText> texts = {
        drawText(*screen, 2, 40, "Z-in = R + jX.", 15),
        drawText(*screen, 2, 50, "R  =", 15),
        drawText(*screen, 50, 50, "140.0000", 15),  // would land on the first text too
        drawText(*screen, 2, 200, "apart", 15),
    };
    BraillePicture picture;
    CellGrid grid(80, 25);
    picture.draw(*screen, texts, kIdentityColours, grid);
    const int firstRow = (40 + 4) * 25 / 348;
    ASSERT_EQ((50 + 4) * 25 / 348, firstRow) << "the case needs texts that share a row";
    EXPECT_EQ(rowText(grid, firstRow, 0, 14), U"Z-in = R + jX.");
    EXPECT_EQ(rowText(grid, firstRow + 1, 0, 4), U"R  =");
    EXPECT_EQ(rowText(grid, firstRow + 1, (50 + 4) * 80 / 720, 8), U"140.0000");
    EXPECT_EQ(rowText(grid, (200 + 4) * 25 / 348, 0, 5), U"apart") << "others stay in place";
}

// Moved down or not, lines keep their order down the screen, whatever order they were
// drawn in.
TEST(TerminalBraille, LinesMovedDownKeepTheirOrder) {
    auto screen = blankScreen(720, 348);
    const std::vector<ScreenText> texts = {
        drawText(*screen, 10, 180, "VSWR", 15),  // drawn first, one row below in pixels
        drawText(*screen, 10, 170, "Loss", 15),
    };
    BraillePicture picture;
    CellGrid grid(80, 20);
    picture.draw(*screen, texts, kIdentityColours, grid);
    const int column = (10 + 4) * 80 / 720;
    const int sharedRow = (170 + 4) * 20 / 348;
    ASSERT_EQ((180 + 4) * 20 / 348, sharedRow) << "the case needs lines that share a row";
    EXPECT_EQ(rowText(grid, sharedRow, column, 4), U"Loss");
    EXPECT_EQ(rowText(grid, sharedRow + 1, column, 4), U"VSWR");
}

// The chart's panels, written in pieces: a letter into the blanks of a label, a value
// inside its label's blanks or just after it, under the edge of the readout's box. Each
// shows as the one line the PC shows, one character a cell; where cells are wider than
// glyphs, its blanks shrink to keep it over its place, clear of the next text.
TEST(TerminalBraille, PiecesOfOneLineAreLaidOverAsThatLine) {
    struct Piece {
        int left;
        const char* text;
    };
    struct Case {
        const char* name;
        int top;
        std::vector<Piece> pieces;  // in drawing order
        // From the cell under the leftmost piece's first glyph: where cells are as wide
        // as glyphs or narrower, and where they are wider.
        std::u32string shown;
        std::u32string shownInWiderCells;
    } const cases[] = {
        {"a part's letter and its value",
         80,
         {{12, "R"}, {1, "   [a]= "}, {1, "*"}, {60, "  140.0000"}},
         U"*R [a]=  140.0000",
         U"*R [a]= 140.0000"},
        {"the frequency inside its label",
         130,
         {{1, "    F =                MHz."}, {60, "  100.0000"}},
         U"    F =  100.0000      MHz.",
         U"   F =  100.0000   MHz."},
        {"a readout in its box",
         60,
         {{2, "X  =  "}, {50, "    0.0000"}},
         U"X  =      0.0000",
         U"X  =    0.0000"},
        {"a heading's value, and the next text apart",
         1,
         {{150, "Chart Z0 ="}, {230, "   50.0000"}, {350, "F = "}},
         U"Chart Z0 =   50.0000",
         U"Chart Z0 = 50.0000   F ="},
    };
    for (const auto& [columns, rows] : {std::pair{66, 25}, std::pair{80, 25}, std::pair{132, 43}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(columns) + " columns");
            auto screen = blankScreen(640, 200);
            std::vector<ScreenText> texts;
            for (const Piece& piece : c.pieces) {
                texts.push_back(drawText(*screen, piece.left, c.top, piece.text, 15));
            }
            for (int x = 0; x < 240; ++x) {
                setPixel(*screen, x, c.top + 9, 15);  // a box's edge under the line
            }
            BraillePicture picture;
            CellGrid grid(columns, rows);
            picture.draw(*screen, texts, kIdentityColours, grid);
            const int row = (c.top + 4) * rows / 200;
            const int lineLeft =
                std::min_element(c.pieces.begin(), c.pieces.end(), [](auto& a, auto& b) {
                    return a.left < b.left;
                })->left;
            const int firstColumn = (lineLeft + 4) * columns / 640;
            const std::u32string& shown =
                columns * kGlyphWidth < 640 ? c.shownInWiderCells : c.shown;
            EXPECT_EQ(rowText(grid, row, firstColumn, static_cast<int>(shown.size())), shown);
        }
    }
}

}  // namespace
}  // namespace smith::terminal
