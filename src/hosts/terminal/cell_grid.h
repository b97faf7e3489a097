// A rectangle of terminal character cells: what the terminal host shows, a text page
// or a braille picture, before it is turned into escape sequences.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace smith::terminal {

// How a cell's character is rendered besides its colours (bits of TerminalCell::rendition).
// kOwnColours: the terminal's own foreground and background instead of the cell's.
inline constexpr std::uint8_t kBold = 0x01;
inline constexpr std::uint8_t kUnderline = 0x02;
inline constexpr std::uint8_t kReverse = 0x04;
inline constexpr std::uint8_t kOwnColours = 0x08;

struct TerminalCell {
    char32_t glyph = U' ';
    std::uint8_t foreground = 7;  // a colour of the PC's 16-colour text palette
    std::uint8_t background = 0;
    std::uint8_t rendition = 0;

    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

struct CellPosition {
    int column = 0;
    int row = 0;

    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

class CellGrid {
  public:
    CellGrid() = default;
    CellGrid(int columns, int rows) { resize(columns, rows); }

    // Every cell becomes a blank in the default colours.
    void resize(int columns, int rows) {
        columns_ = columns;
        rows_ = rows;
        cells_.assign(static_cast<std::size_t>(columns * rows), TerminalCell{});
    }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    TerminalCell& at(int column, int row) { return cells_[index(column, row)]; }
    const TerminalCell& at(int column, int row) const { return cells_[index(column, row)]; }

    friend bool operator==(const CellGrid&, const CellGrid&) = default;

  private:
    std::size_t index(int column, int row) const {
        return static_cast<std::size_t>(row * columns_ + column);
    }

    int columns_ = 0;
    int rows_ = 0;
    std::vector<TerminalCell> cells_;
};

}  // namespace smith::terminal
