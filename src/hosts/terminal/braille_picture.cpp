#include "hosts/terminal/braille_picture.h"

#include <algorithm>

#include "hosts/terminal/pixel_spans.h"
#include "platform/font8x8.h"

namespace smith::terminal {

namespace {

// Unicode's braille dot numbering: 1-2-3 down the left column, 4-5-6 down the right,
// 7 and 8 below them, dot n being bit n - 1.
constexpr std::uint8_t kDotBits[kBrailleDotRows][kBrailleDotColumns] = {
    {0x01, 0x08},
    {0x02, 0x10},
    {0x04, 0x20},
    {0x40, 0x80},
};

constexpr std::uint8_t kColourBits = 0x0F;
constexpr int kGlyphMiddleX = kGlyphWidth / 2;
constexpr int kGlyphMiddleY = kGlyphHeight / 2;

bool glyphBitSet(const Glyph8x8& glyph, int column, int row) {
    return (glyph[static_cast<std::size_t>(row)] & (0x80u >> column)) != 0;
}

// The colour of the first glyph pixel still lit on the screen, 0 when the character
// has been drawn over or cleared.
std::uint8_t litGlyphColour(const Framebuffer& screen, const Glyph8x8& glyph, int left, int top) {
    for (int row = 0; row < kGlyphHeight; ++row) {
        for (int column = 0; column < kGlyphWidth; ++column) {
            const int x = left + column;
            const int y = top + row;
            if (glyphBitSet(glyph, column, row) && x >= 0 && x < screen.width && y >= 0 &&
                y < screen.height && screen.at(x, y) != 0) {
                return screen.at(x, y);
            }
        }
    }
    return 0;
}

// The commonest colour among the lit pixels a cell covers; a tie goes to the higher.
std::uint8_t dominantColour(const std::array<int, 16>& counts) {
    std::size_t best = 0;
    for (std::size_t colour = 1; colour < counts.size(); ++colour) {
        if (counts[colour] > 0 && counts[colour] >= counts[best]) {
            best = colour;
        }
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace

void BraillePicture::draw(const Framebuffer& screen, std::span<const ScreenText> texts,
                          const TextColours& colours, CellGrid& grid) {
    const auto pixelCount = static_cast<std::size_t>(screen.width * screen.height);
    pixels_.assign(screen.pixels.begin(),
                   screen.pixels.begin() + static_cast<std::ptrdiff_t>(pixelCount));
    placeTexts(screen, texts, grid);
    drawDots(screen.width, screen.height, colours, grid);
    for (int row = 0; row < grid.rows(); ++row) {
        for (int column = 0; column < grid.columns(); ++column) {
            if (const OverlayCell& overlay = overlayAt(grid, column, row);
                overlay.character != '\0') {
                grid.at(column, row) = {.glyph = static_cast<char32_t>(overlay.character),
                                        .foreground = colours[overlay.colour & kColourBits]};
            }
        }
    }
}

void BraillePicture::placeTexts(const Framebuffer& screen, std::span<const ScreenText> texts,
                                const CellGrid& grid) {
    overlay_.assign(static_cast<std::size_t>(grid.columns() * grid.rows()), OverlayCell{});
    // Top to bottom, so that lines moved down to a free row keep their order.
    std::vector<ScreenLine> lines = screenLines(texts);
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ScreenLine& a, const ScreenLine& b) { return a.y < b.y; });
    for (const ScreenLine& line : lines) {
        const int firstMiddleX = line.x + kGlyphMiddleX;
        const int middleY = line.y + kGlyphMiddleY;
        if (firstMiddleX < 0 || firstMiddleX >= screen.width || middleY < 0 ||
            middleY >= screen.height) {
            continue;
        }
        // One character a cell, so a text reads as a word whether cells are narrower
        // than glyphs (a large terminal) or wider (720 pixels over 80 columns).
        findVisibleCharacters(screen, line, firstMiddleX * grid.columns() / screen.width,
                              grid.columns());
        const int row = freeRow(middleY * grid.rows() / screen.height, grid);
        for (const VisibleCharacter& visible : visible_) {
            overlayAt(grid, visible.column, row) = {visible.character, visible.colour};
            if (visible.character != ' ') {
                eraseGlyph(screen, glyph8x8(visible.character), visible.left, line.y);
            }
        }
    }
}

void BraillePicture::findVisibleCharacters(const Framebuffer& screen, const ScreenLine& line,
                                           int firstColumn, int columns) {
    visible_.clear();
    int previousColumn = 0;
    int previousSlot = -1;
    for (const LineCharacter& shown : line.characters) {
        const int column =
            cellOf(shown, screen.width, firstColumn, columns, previousColumn, previousSlot);
        previousColumn = column;
        previousSlot = shown.slot;
        const char character = shown.character;
        if (column >= columns || character <= kFirstGlyph || character > kLastGlyph) {
            continue;  // a character without a glyph sets no pixel and hides nothing
        }
        const std::uint8_t colour = litGlyphColour(screen, glyph8x8(character), shown.left, line.y);
        if (colour != 0) {  // else drawn over or cleared since
            // The blanks between this and the character before stand for the text too:
            // the dots of a line under the text would run through its words.
            const int gapStart = visible_.empty() ? column : visible_.back().column + 1;
            for (int gap = gapStart; gap < column; ++gap) {
                visible_.push_back({gap, shown.left, ' ', colour});
            }
            visible_.push_back({column, shown.left, character, colour});
        }
    }
}

// One character a cell from the line's first; where cells are wider than glyphs that
// would carry a line past where its words are on the screen, into the next text, so
// its runs of blanks shrink (to one blank at least) to bring it back.
int BraillePicture::cellOf(const LineCharacter& shown, int screenWidth, int firstColumn,
                           int columns, int previousColumn, int previousSlot) {
    const int onScreen = (shown.left + kGlyphMiddleX) * columns / screenWidth;
    const int column = std::min(firstColumn + shown.slot, onScreen);
    if (previousSlot < 0) {
        return column;
    }
    const int afterBlank = shown.slot - previousSlot > 1 ? 1 : 0;
    return std::max(column, previousColumn + 1 + afterBlank);
}

// The first row from wantedRow down where the text covers no other text's character;
// wantedRow itself when none is free near it (the later text wins).
int BraillePicture::freeRow(int wantedRow, const CellGrid& grid) const {
    constexpr int kMaxRowsDown = 3;
    for (int row = wantedRow; row <= wantedRow + kMaxRowsDown && row < grid.rows(); ++row) {
        bool free = true;
        for (const VisibleCharacter& visible : visible_) {
            free = free && overlayAt(grid, visible.column, row).character == '\0';
        }
        if (free) {
            return row;
        }
    }
    return wantedRow;
}

void BraillePicture::eraseGlyph(const Framebuffer& screen, const Glyph8x8& glyph, int left,
                                int top) {
    for (int row = 0; row < kGlyphHeight; ++row) {
        for (int column = 0; column < kGlyphWidth; ++column) {
            const int x = left + column;
            const int y = top + row;
            if (glyphBitSet(glyph, column, row) && x >= 0 && x < screen.width && y >= 0 &&
                y < screen.height) {
                pixel(screen.width, x, y) = 0;
            }
        }
    }
}

void BraillePicture::drawDots(int width, int height, const TextColours& colours,
                              CellGrid& grid) const {
    const int dotColumns = grid.columns() * kBrailleDotColumns;
    const int dotRows = grid.rows() * kBrailleDotRows;
    for (int row = 0; row < grid.rows(); ++row) {
        for (int column = 0; column < grid.columns(); ++column) {
            std::uint8_t dots = 0;
            std::array<int, 16> counts{};
            for (int dotRow = 0; dotRow < kBrailleDotRows; ++dotRow) {
                const PixelSpan ys = spanOf(row * kBrailleDotRows + dotRow, dotRows, height);
                for (int dotColumn = 0; dotColumn < kBrailleDotColumns; ++dotColumn) {
                    const PixelSpan xs =
                        spanOf(column * kBrailleDotColumns + dotColumn, dotColumns, width);
                    for (int y = ys.begin; y < ys.end; ++y) {
                        for (int x = xs.begin; x < xs.end; ++x) {
                            const std::uint8_t colour =
                                pixels_[static_cast<std::size_t>(y * width + x)] & kColourBits;
                            if (colour != 0) {
                                dots |= kDotBits[dotRow][dotColumn];
                                ++counts[colour];
                            }
                        }
                    }
                }
            }
            grid.at(column, row) =
                dots == 0 ? TerminalCell{}
                          : TerminalCell{.glyph = kBrailleBase + dots,
                                         .foreground = colours[dominantColour(counts)]};
        }
    }
}

}  // namespace smith::terminal
