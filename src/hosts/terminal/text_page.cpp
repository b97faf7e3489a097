/*
 * Turns the console's characters and attributes into terminal cells, one for one, and says where
 * the cursor belongs. The display kind picks each cell's path: monochrome attributes become
 * renditions over the terminal's own colours, others a foreground and a background colour. Both
 * paths share one mapping of bytes to glyphs, and nothing is kept between calls.
 */
#include "hosts/terminal/text_page.h"

#include "hosts/console_text.h"
#include "hosts/monochrome_text.h"

namespace smith::terminal {

namespace {

char32_t glyphOf(char character) {
    if (character == '\0') {
        return U' ';
    }
    // Bytes from 0x80 up fail this test whether char is signed (negative, below the blank) or
    // unsigned (above "~").
    if (character >= ' ' && character <= '~') {
        return static_cast<char32_t>(character);
    }
    return U'?';
}

TerminalCell monochromeCell(char character, std::uint8_t attribute) {
    const MonochromeLook look = monochromeLookOf(attribute);
    // Dark on dark would become readable in the terminal's own colours, so such a cell gets a
    // blank glyph instead.
    const bool hidden =
        look.foreground == PhosphorLevel::dark && look.background == PhosphorLevel::dark;
    std::uint8_t rendition = kOwnColours;
    rendition |= look.foreground == PhosphorLevel::intense ? kBold : 0;
    rendition |= look.underline ? kUnderline : 0;
    rendition |= look.background != PhosphorLevel::dark ? kReverse : 0;
    return {.glyph = hidden ? U' ' : glyphOf(character), .rendition = rendition};
}

}  // namespace

void textPageCells(const ConsoleState& console, TextDisplay display, CellGrid& grid) {
    if (grid.columns() != kConsoleColumns || grid.rows() != kConsoleRows) {
        grid.resize(kConsoleColumns, kConsoleRows);
    }
    for (int row = 0; row < kConsoleRows; ++row) {
        for (int column = 0; column < kConsoleColumns; ++column) {
            const ConsoleCell& cell =
                console.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            grid.at(column, row) = display == TextDisplay::monochrome
                                       ? monochromeCell(cell.character, cell.attribute)
                                       : TerminalCell{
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
    // Column first, whereas console.cells is indexed row first.
    return CellPosition{console.cursorColumn, console.cursorRow};
}

}  // namespace smith::terminal
