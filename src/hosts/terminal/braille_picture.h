// A graphics screen in Unicode braille for terminals without sixel images: every
// character cell holds 2 x 4 dots, each dot set when any pixel it covers is lit, so
// every chart dot stays visible however far the picture shrinks. The texts drawn on
// the screen are laid over as characters, since the 8 x 8 font cannot be read in dots.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "hosts/screen_texts/screen_lines.h"
#include "hosts/screen_texts/screen_texts.h"
#include "hosts/terminal/cell_grid.h"
#include "platform/font8x8.h"
#include "platform/graphics.h"

namespace smith::terminal {

inline constexpr int kBrailleDotColumns = 2;
inline constexpr int kBrailleDotRows = 4;
inline constexpr char32_t kBrailleBase = U'\u2800';  // no dots; each dot adds its bit

// The text-palette colour that shows each framebuffer colour of the current mode.
using TextColours = std::array<std::uint8_t, 16>;

class BraillePicture {
  public:
    // Draws the framebuffer over the whole of `grid`, whose size the caller chooses.
    // A cell's dots take the colour most of its lit pixels have. A text whose glyphs
    // are still on the screen is written over the dots from the cell under the middle
    // of its first glyph, one character a cell, and its glyph pixels draw no dots; its
    // whole extent shows the text, the blanks between its words included. Pieces that
    // make one line on the screen (screen_lines.h) are laid over as that line.
    // Where cells are taller than the rows between texts (Hercules' 348 rows in 25),
    // a text that would overwrite another moves down a row or two.
    void draw(const Framebuffer& screen, std::span<const ScreenText> texts,
              const TextColours& colours, CellGrid& grid);

  private:
    struct OverlayCell {
        char character = '\0';  // none
        std::uint8_t colour = 0;
    };
    struct VisibleCharacter {
        int column;
        int left;  // of its glyph on the screen
        char character;
        std::uint8_t colour;
    };

    void placeTexts(const Framebuffer& screen, std::span<const ScreenText> texts,
                    const CellGrid& grid);
    // The visible characters of a line, with the cells they would take.
    void findVisibleCharacters(const Framebuffer& screen, const ScreenLine& line, int firstColumn,
                               int columns);
    static int cellOf(const LineCharacter& shown, int screenWidth, int firstColumn, int columns,
                      int previousColumn, int previousSlot);
    int freeRow(int wantedRow, const CellGrid& grid) const;
    void eraseGlyph(const Framebuffer& screen, const Glyph8x8& glyph, int left, int top);
    void drawDots(int width, int height, const TextColours& colours, CellGrid& grid) const;
    std::uint8_t& pixel(int width, int x, int y) {
        return pixels_[static_cast<std::size_t>(y * width + x)];
    }
    OverlayCell& overlayAt(const CellGrid& grid, int column, int row) {
        return overlay_[static_cast<std::size_t>(row * grid.columns() + column)];
    }
    const OverlayCell& overlayAt(const CellGrid& grid, int column, int row) const {
        return overlay_[static_cast<std::size_t>(row * grid.columns() + column)];
    }

    std::vector<std::uint8_t> pixels_;  // the screen without the overlaid glyphs
    std::vector<OverlayCell> overlay_;  // a cell each
    std::vector<VisibleCharacter> visible_;
};

}  // namespace smith::terminal
