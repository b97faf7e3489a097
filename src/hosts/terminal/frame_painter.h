// Draws frames of cells on the terminal in place: it remembers the last frame it drew
// and writes only the cells that changed since, so an animation step costs a few bytes.
#pragma once

#include <optional>
#include <string>

#include "hosts/terminal/cell_grid.h"

namespace smith::terminal {

// Appends the UTF-8 bytes of one character.
void appendUtf8(char32_t character, std::string& out);

class FramePainter {
  public:
    // The terminal no longer shows the last frame (it was cleared, resized or covered by
    // an image, or the terminal was handed back and forth): the next paint clears the
    // screen and writes every cell, and sets the cursor's visibility again.
    void invalidate() {
        valid_ = false;
        cursorVisible_ = kUnknown;
    }

    // Appends to `out` what turns the terminal from the last frame into `frame`, drawn
    // with its top-left cell at `origin` (terminal cells, from 0). `cursor` (in frame
    // cells) is where the terminal's cursor shows; nullopt hides it. A frame of another
    // size or at another origin than the last is drawn whole on a cleared screen.
    void paint(const CellGrid& frame, CellPosition origin, std::optional<CellPosition> cursor,
               std::string& out);

  private:
    void writeCell(const TerminalCell& cell, CellPosition at, std::string& out);
    void moveCursor(CellPosition to, std::string& out);
    void setPen(const TerminalCell& cell, std::string& out);
    void showCursor(std::optional<CellPosition> cursor, std::string& out);

    static constexpr int kUnknown = -1;

    bool valid_ = false;
    CellGrid shown_;
    CellPosition shownOrigin_;
    // What the terminal was last told; kUnknown after a clear or an invalidation.
    int penForeground_ = kUnknown;
    int penBackground_ = kUnknown;
    int penRendition_ = kUnknown;
    CellPosition cursorAt_{kUnknown, kUnknown};
    int cursorVisible_ = kUnknown;
};

}  // namespace smith::terminal
