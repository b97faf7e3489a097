// The PC's text screen as terminal cells: the console's 80 x 25 characters with their
// attributes' colours.
#pragma once

#include <cstdint>
#include <optional>

#include "hosts/monochrome_text.h"
#include "hosts/terminal/cell_grid.h"
#include "platform/console.h"

namespace smith::terminal {

// Fills `grid` (resized to 80 x 25) from the console. The tutorial writes ASCII only;
// a NUL shows as a blank and any other byte outside ASCII's printable range as "?".
// Monochrome text shows in the terminal's own colours, bold for intense.
void textPageCells(const ConsoleState& console, TextDisplay display, CellGrid& grid);

// Where the terminal's cursor shows: at the console's cursor while readLine waits.
std::optional<CellPosition> textPageCursor(const ConsoleState& console);

}  // namespace smith::terminal
