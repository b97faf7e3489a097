// Drawing in place: the painter's output, played on a small model of a terminal,
// must leave exactly the frame on the screen, writing only the cells that changed;
// and the text page's cells and cursor come from the console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/terminal/frame_painter.h"
#include "hosts/terminal/screen_layout.h"
#include "hosts/terminal/text_page.h"
#include "model_terminal.h"

namespace smith::terminal {
namespace {

// The painter's bytes played on a model terminal, with the counts of one paint.
class PaintedTerminal : public smith::testing::ModelTerminal {
  public:
    using ModelTerminal::ModelTerminal;
    void play(const std::string& bytes) {
        resetCounts();
        ModelTerminal::play(bytes);
        EXPECT_TRUE(unknownSequences().empty()) << "the painter spoke beyond the basics";
    }
};

// A frame with a different character in every cell, so a misplaced write shows; every
// foreground once a frame has 16 cells, and backgrounds that vary unlike them, so a pen
// the painter only believes it has set shows as well.
CellGrid patternFrame(int columns, int rows) {
    CellGrid frame(columns, rows);
    unsigned scrambled = 12345;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int n = row * columns + column;
            scrambled = scrambled * 1103515245u + 12345u;
            frame.at(column, row) = {static_cast<char32_t>('A' + n % 26),
                                     static_cast<std::uint8_t>(n * 3 % 16),
                                     static_cast<std::uint8_t>((scrambled >> 16) % 8)};
        }
    }
    return frame;
}

// The ANSI foreground code of each PC colour (blue is 34, brown the dark yellow 33);
// backgrounds are these plus 10.
constexpr int kForegroundSgr[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};

void expectShows(const PaintedTerminal& terminal, const CellGrid& frame, CellPosition origin) {
    for (int row = 0; row < frame.rows(); ++row) {
        for (int column = 0; column < frame.columns(); ++column) {
            const PaintedTerminal::Cell& shown =
                terminal.at(origin.column + column, origin.row + row);
            const TerminalCell& wanted = frame.at(column, row);
            EXPECT_EQ(shown.glyph, wanted.glyph) << "cell " << column << "," << row;
            EXPECT_EQ(shown.foregroundSgr, kForegroundSgr[wanted.foreground])
                << "cell " << column << "," << row;
            EXPECT_EQ(shown.backgroundSgr, kForegroundSgr[wanted.background] + 10)
                << "cell " << column << "," << row;
        }
    }
}

TEST(TerminalPainter, DrawsTheWholeFrameFirstThenOnlyTheCellsThatChanged) {
    PaintedTerminal terminal(12, 6);
    FramePainter painter;
    CellGrid frame = patternFrame(10, 4);
    const CellPosition origin{1, 2};
    std::string out;

    painter.paint(frame, origin, std::nullopt, out);
    terminal.play(out);
    EXPECT_EQ(terminal.clears(), 1);
    EXPECT_EQ(terminal.cellsWritten(), 40);
    expectShows(terminal, frame, origin);

    out.clear();
    painter.paint(frame, origin, std::nullopt, out);
    EXPECT_EQ(out, "") << "an unchanged frame costs nothing";

    frame.at(0, 0).glyph = U'\u2847';  // a braille cell
    frame.at(6, 0).glyph = U'%';       // further along the same row
    frame.at(9, 3).foreground = 14;    // a colour alone, in the last cell
    frame.at(4, 2).glyph = U'#';
    frame.at(5, 2).glyph = U'$';
    out.clear();
    painter.paint(frame, origin, std::nullopt, out);
    terminal.play(out);
    EXPECT_EQ(terminal.clears(), 0);
    EXPECT_EQ(terminal.cellsWritten(), 5);
    expectShows(terminal, frame, origin);
    EXPECT_EQ(terminal.at(10, 5).foregroundSgr, 93) << "colour 14 is bright yellow";
}

TEST(TerminalPainter, RedrawsEverythingAfterAnInvalidationOrAMove) {
    const CellGrid frame = patternFrame(4, 3);
    struct Case {
        const char* name;
        CellPosition secondOrigin;
        CellGrid secondFrame;
        bool invalidate;
    } const cases[] = {
        {"invalidated", {0, 0}, frame, true},
        {"another origin", {2, 1}, frame, false},
        {"another size", {0, 0}, patternFrame(5, 3), false},
    };
    for (const Case& c : cases) {
        PaintedTerminal terminal(8, 5);
        FramePainter painter;
        std::string out;
        painter.paint(frame, {0, 0}, std::nullopt, out);
        if (c.invalidate) {
            painter.invalidate();
        }
        out.clear();
        painter.paint(c.secondFrame, c.secondOrigin, std::nullopt, out);
        terminal.play(out);
        EXPECT_EQ(terminal.clears(), 1) << c.name;
        EXPECT_EQ(terminal.cellsWritten(), c.secondFrame.columns() * c.secondFrame.rows())
            << c.name;
        expectShows(terminal, c.secondFrame, c.secondOrigin);
    }
}

TEST(TerminalPainter, ShowsTheCursorOnlyWhereAskedAndLeavesItThere) {
    PaintedTerminal terminal(12, 6);
    FramePainter painter;
    CellGrid frame = patternFrame(10, 4);
    std::string out;
    painter.paint(frame, {1, 1}, CellPosition{3, 2}, out);
    terminal.play(out);
    EXPECT_TRUE(terminal.cursorShown());
    EXPECT_EQ(terminal.cursor(), (PaintedTerminal::Position{4, 3}));

    frame.at(0, 0).glyph = U'*';  // a write elsewhere must not leave the cursor there
    out.clear();
    painter.paint(frame, {1, 1}, CellPosition{4, 2}, out);
    terminal.play(out);
    EXPECT_EQ(terminal.cursor(), (PaintedTerminal::Position{5, 3}));

    out.clear();
    painter.paint(frame, {1, 1}, std::nullopt, out);
    terminal.play(out);
    EXPECT_FALSE(terminal.cursorShown());
}

TEST(TerminalTextPage, TakesCharactersColoursAndTheInputCursorFromTheConsole) {
    ConsoleState console;
    console.cells[0][0] = {'M', 0x0E};
    console.cells[0][1] = {'\0', 0x1F};
    console.cells[24][79] = {'\xb3', 0xCE};  // blink bit set, a byte beyond ASCII
    console.cursorRow = 3;
    console.cursorColumn = 7;

    CellGrid grid;
    textPageCells(console, grid);
    ASSERT_EQ(grid.columns(), 80);
    ASSERT_EQ(grid.rows(), 25);
    EXPECT_EQ(grid.at(0, 0), (TerminalCell{U'M', 14, 0}));
    EXPECT_EQ(grid.at(1, 0), (TerminalCell{U' ', 15, 1})) << "NUL shows as a blank";
    EXPECT_EQ(grid.at(79, 24), (TerminalCell{U'\u2502', 14, 4}))
        << "code page 437 shown, no blink as a background";
    EXPECT_EQ(grid.at(5, 5), (TerminalCell{U' ', 7, 0}));

    EXPECT_EQ(textPageCursor(console), std::nullopt);
    console.cursorVisible = true;
    EXPECT_EQ(textPageCursor(console), (CellPosition{7, 3}));
}

TEST(TerminalLayout, CentresTheTextPageAndFitsPicturesInItsShape) {
    struct Case {
        const char* name;
        int columns;
        int rows;
        ScreenArea text;
        ScreenArea picture;
    } const cases[] = {
        {"exactly 80 x 25", 80, 25, {{0, 0}, 80, 25}, {{0, 0}, 80, 25}},
        {"wider", 120, 25, {{20, 0}, 80, 25}, {{20, 0}, 80, 25}},
        {"taller", 80, 40, {{0, 7}, 80, 25}, {{0, 7}, 80, 25}},
        {"twice as large", 160, 50, {{40, 12}, 80, 25}, {{0, 0}, 160, 50}},
        {"larger, rows decide", 200, 30, {{60, 2}, 80, 25}, {{52, 0}, 96, 30}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(fitsTextPage(c.columns, c.rows)) << c.name;
        EXPECT_EQ(textPageArea(c.columns, c.rows), c.text) << c.name;
        EXPECT_EQ(pictureArea(c.columns, c.rows), c.picture) << c.name;
    }
    EXPECT_FALSE(fitsTextPage(79, 25));
    EXPECT_FALSE(fitsTextPage(80, 24));
}

}  // namespace
}  // namespace smith::terminal
