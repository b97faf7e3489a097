// Where the PC's screen sits on the terminal: the 80 x 25 text page centred, a graphics
// screen as large as fits in the shape of the text page (both filled the same monitor).
#pragma once

#include "hosts/terminal/cell_grid.h"
#include "platform/console.h"

namespace smith::terminal {

struct ScreenArea {
    CellPosition origin;
    int columns = 0;
    int rows = 0;

    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

constexpr bool fitsTextPage(int columns, int rows) {
    return columns >= kConsoleColumns && rows >= kConsoleRows;
}

constexpr ScreenArea centred(int columns, int rows, int areaColumns, int areaRows) {
    return {{(columns - areaColumns) / 2, (rows - areaRows) / 2}, areaColumns, areaRows};
}

constexpr ScreenArea textPageArea(int columns, int rows) {
    return centred(columns, rows, kConsoleColumns, kConsoleRows);
}

constexpr ScreenArea pictureArea(int columns, int rows) {
    if (columns * kConsoleRows <= rows * kConsoleColumns) {
        return centred(columns, rows, columns, columns * kConsoleRows / kConsoleColumns);
    }
    return centred(columns, rows, rows * kConsoleColumns / kConsoleRows, rows);
}

}  // namespace smith::terminal
