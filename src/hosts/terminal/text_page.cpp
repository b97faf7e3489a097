#include "hosts/terminal/text_page.h"

#include "hosts/console_text.h"
#include "platform/code_page.h"

namespace smith::terminal {

namespace {

char32_t glyphOf(char character) {
    return unicodeOfCodePage437(static_cast<std::uint8_t>(character));
}

}  // namespace

void textPageCells(const ConsoleState& console, CellGrid& grid) {
    if (grid.columns() != kConsoleColumns || grid.rows() != kConsoleRows) {
        grid.resize(kConsoleColumns, kConsoleRows);
    }
    for (int row = 0; row < kConsoleRows; ++row) {
        for (int column = 0; column < kConsoleColumns; ++column) {
            const ConsoleCell& cell =
                console.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            grid.at(column, row) = {
                .glyph = glyphOf(cell.character),
                .foreground = foregroundOf(cell.attribute),
                .background = backgroundOf(cell.attribute),
            };
        }
    }
}

std::optional<CellPosition> textPageCursor(const ConsoleState& console) {
    if (!console.cursorVisible) {
        return std::nullopt;
    }
    return CellPosition{console.cursorColumn, console.cursorRow};
}

}  // namespace smith::terminal
