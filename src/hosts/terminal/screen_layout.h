// Where the PC's screen sits on the terminal: the 80 x 25 text page centred; a graphics
// screen as the largest 4:3 picture that fits, centred, as on a monitor of the time (and
// as in the window). A braille picture is a grid of cells of the 4:3 shape; an image is
// a 4:3 box of pixels that starts at a cell's corner.
#pragma once

#include <algorithm>

#include "hosts/terminal/cell_grid.h"
#include "hosts/terminal/terminal_replies.h"
#include "platform/console.h"

namespace smith::terminal {

inline constexpr int kPictureAspectWidth = 4;
inline constexpr int kPictureAspectHeight = 3;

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

// The largest 4:3 box inside width x height pixels (whole pixels, never larger).
constexpr PixelBox fourByThreeWithin(int widthPx, int heightPx) {
    if (widthPx * kPictureAspectHeight <= heightPx * kPictureAspectWidth) {
        return {widthPx, widthPx * kPictureAspectHeight / kPictureAspectWidth};
    }
    return {heightPx * kPictureAspectWidth / kPictureAspectHeight, heightPx};
}

// The braille picture: as many whole cells as the largest 4:3 box of the terminal's
// pixels covers, each cell `cell` pixels, centred.
constexpr ScreenArea pictureArea(int columns, int rows, CellPixels cell) {
    const PixelBox box = fourByThreeWithin(columns * cell.width, rows * cell.height);
    return centred(columns, rows, std::clamp(box.width / cell.width, 1, columns),
                   std::clamp(box.height / cell.height, 1, rows));
}

struct ImagePlacement {
    CellPosition origin;  // the cell its top-left corner is drawn from
    PixelBox size;

    friend bool operator==(const ImagePlacement&, const ImagePlacement&) = default;
};

struct ImageRules {
    PixelBox limit;            // the largest image the terminal shows; 0 x 0: no limit
    int heightStep = 1;        // the image's height is a whole number of these pixels
    bool keepLastRow = false;  // an image that reached the last row would scroll the screen
};

// The image of a graphics screen: the largest 4:3 box within the terminal's pixels and
// the rules, centred to the cell.
constexpr ImagePlacement imagePlacement(int columns, int rows, CellPixels cell,
                                        const ImageRules& rules) {
    const int usableRows = rules.keepLastRow ? rows - 1 : rows;
    const PixelBox area{columns * cell.width, usableRows * cell.height};
    PixelBox box = fourByThreeWithin(area.width, area.height);
    if (rules.limit.width > 0 && rules.limit.height > 0) {
        const PixelBox limited = fourByThreeWithin(rules.limit.width, rules.limit.height);
        box = {std::min(box.width, limited.width), std::min(box.height, limited.height)};
    }
    const int height = std::max(box.height / rules.heightStep * rules.heightStep, 0);
    const PixelBox size{height * kPictureAspectWidth / kPictureAspectHeight, height};
    return {
        {(area.width - size.width) / 2 / cell.width, (area.height - size.height) / 2 / cell.height},
        size};
}

}  // namespace smith::terminal
