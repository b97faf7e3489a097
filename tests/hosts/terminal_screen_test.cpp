// Drawing in place: the painter's output, played on a small model of a terminal,
// must leave exactly the frame on the screen, writing only the cells that changed;
// and the text page's cells and cursor come from the console.
#include <gtest/gtest.h>

#include <cstdlib>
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
    // The counts are set back before the bytes are played, so clears and cellsWritten speak of the
    // latest paint, while the cells already on the screen stay for it to build on.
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
            // Unsigned arithmetic wraps, so the sequence is the same on every run. The background
            // is taken from bits 16 to 18 because the lowest bits of such a generator repeat after
            // a few steps.
            scrambled = scrambled * 1103515245u + 12345u;
            // As 3 and 16 share no factor, 16 cells in a row take 16 different foregrounds: 0, 3,
            // 6 and so on. Where the letters come round again the colour differs: cells 1 and 27
            // are both B, in colours 3 and 1. Backgrounds stay within 0 to 7.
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

// The origin shifts frame positions to terminal positions; cells outside the frame are not looked
// at. The model keeps the SGR codes it received, so the wanted PC colours are translated first:
// foreground 14 becomes 93, and background 4 becomes 31 + 10 = 41.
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
    // One painter has to serve all the paints of this test, because it leaves out the cells that
    // equal those of its previous paint.
    FramePainter painter;
    CellGrid frame = patternFrame(10, 4);
    // The terminal is larger than the frame, so a forgotten origin would show: the frame's last
    // cell, 9,3, lands on 10,5.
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

    // Five cells change, two of them neighbours. To write exactly five, the painter has to move
    // the cursor from column 0 to column 6 of the first row instead of rewriting the cells between
    // them.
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
    // Only the first case calls invalidate. In the other two the painter itself has to notice that
    // the origin or the size differs from its last paint.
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
        // The first paint is thrown away without being played. The terminal is still blank when
        // the second one arrives, so a cell the painter skipped as already drawn would be missing
        // from it.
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
    // The cursor is given in frame coordinates: 3,2 with the origin at 1,1 is 4,3 on the terminal.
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
    // The frame is unchanged here, yet the paint must still produce output, since the cursor shown
    // before has to be hidden.
    painter.paint(frame, {1, 1}, std::nullopt, out);
    terminal.play(out);
    EXPECT_FALSE(terminal.cursorShown());
}

TEST(TerminalTextPage, TakesCharactersColoursAndTheInputCursorFromTheConsole) {
    ConsoleState console;
    // The console is indexed by row and then column, the grid by column and then row. The low four
    // bits of an attribute are the foreground and the next three the background: 0x1F is 15 on 1.
    // The top bit is blink and must not reach the background, so 0xCE gives 14 on 4 and not 14 on
    // 12.
    console.cells[0][0] = {'M', 0x0E};
    console.cells[0][1] = {'\0', 0x1F};
    console.cells[24][79] = {'\xb3', 0xCE};  // blink bit set, a byte beyond ASCII
    console.cursorRow = 3;
    console.cursorColumn = 7;

    CellGrid grid;
    // The grid starts out empty; the call gives it the page's 80 by 25 cells.
    textPageCells(console, TextDisplay::colour, grid);
    ASSERT_EQ(grid.columns(), 80);
    ASSERT_EQ(grid.rows(), 25);
    EXPECT_EQ(grid.at(0, 0), (TerminalCell{U'M', 14, 0}));
    EXPECT_EQ(grid.at(1, 0), (TerminalCell{U' ', 15, 1})) << "NUL shows as a blank";
    EXPECT_EQ(grid.at(79, 24), (TerminalCell{U'?', 14, 4})) << "no blink as a background";
    // A console cell that was never written reads as a blank in colour 7 on 0.
    EXPECT_EQ(grid.at(5, 5), (TerminalCell{U' ', 7, 0}));

    // The position is already set at this point, so it is visibility alone that decides whether
    // there is a cursor.
    EXPECT_EQ(textPageCursor(console), std::nullopt);
    console.cursorVisible = true;
    EXPECT_EQ(textPageCursor(console), (CellPosition{7, 3}));
}

// A Hercules card's text page in the terminal's own colours with the monochrome
// attributes, painted and played back; a coloured cell after them gets its colours.
TEST(TerminalTextPage, MonochromeTextInTheTerminalsOwnColoursBoldForIntense) {
    // Bold goes with the attribute's 0x08 bit, so yellow, 0x0E, looks like 0x0F without the
    // terminal being given a colour. Attributes 0x01 and 0x09 are underlined, 0x70 is reversed,
    // and 0x00 shows a blank.
    struct Case {
        const char* name;
        std::uint8_t attribute;
        char32_t glyph;
        bool bold, underline, reverse;
    } const cases[] = {
        {"normal", 0x07, U'n', false, false, false},
        {"yellow is intense", 0x0E, U'y', true, false, false},
        {"intense", 0x0F, U'i', true, false, false},
        {"underline", 0x01, U'u', false, true, false},
        {"intense underline", 0x09, U'U', true, true, false},
        {"reverse", 0x70, U'r', false, false, true},
        {"hidden", 0x00, U' ', false, false, false},
    };
    ConsoleState console;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The hidden case stores a visible h although it expects a blank; this proves that the
        // character was suppressed and not merely absent.
        const char shown = cases[i].glyph == U' ' ? 'h' : static_cast<char>(cases[i].glyph);
        console.cells[1][i] = {shown, cases[i].attribute};
    }
    CellGrid grid;
    textPageCells(console, TextDisplay::monochrome, grid);
    // Only the first 40 columns of the top two rows are copied, enough for the cases in row 1. The
    // third row is left for the coloured cell.
    CellGrid frame(40, 3);
    for (int column = 0; column < 40; ++column) {
        for (int row = 0; row < 2; ++row) {
            frame.at(column, row) = grid.at(column, row);
        }
    }
    frame.at(0, 2) = {U'c', 12, 1};  // a coloured cell painted after the monochrome ones
    PaintedTerminal terminal(40, 3);
    FramePainter painter;
    std::string out;
    painter.paint(frame, {0, 0}, std::nullopt, out);
    terminal.play(out);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const PaintedTerminal::Cell& cell = terminal.at(static_cast<int>(i), 1);
        EXPECT_EQ(cell.glyph, c.glyph) << c.name;
        // Default codes, and not 37 on 40, show that the painter left the choice of colours to the
        // terminal.
        EXPECT_EQ(cell.foregroundSgr, PaintedTerminal::kDefaultForeground) << c.name;
        EXPECT_EQ(cell.backgroundSgr, PaintedTerminal::kDefaultBackground) << c.name;
        EXPECT_EQ(cell.bold, c.bold) << c.name;
        EXPECT_EQ(cell.underline, c.underline) << c.name;
        EXPECT_EQ(cell.reverse, c.reverse) << c.name;
    }
    const PaintedTerminal::Cell& coloured = terminal.at(0, 2);
    // Colour 12 is 91, and background 1 is 34 + 10 = 44. The attributes of the monochrome cells
    // must have been switched off before this cell was written.
    EXPECT_EQ(coloured.foregroundSgr, 91);
    EXPECT_EQ(coloured.backgroundSgr, 44);
    EXPECT_FALSE(coloured.bold || coloured.underline || coloured.reverse);
}

TEST(TerminalLayout, CentresTheTextPage) {
    // Half of the spare space goes before the page, rounded down: with 50 rows, (50 - 25) / 2 is
    // 12, and the odd row is left below.
    struct Case {
        const char* name;
        int columns;
        int rows;
        ScreenArea text;
    } const cases[] = {
        {"exactly 80 x 25", 80, 25, {{0, 0}, 80, 25}},
        {"wider", 120, 25, {{20, 0}, 80, 25}},
        {"taller", 80, 40, {{0, 7}, 80, 25}},
        {"twice as large", 160, 50, {{40, 12}, 80, 25}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(fitsTextPage(c.columns, c.rows)) << c.name;
        EXPECT_EQ(textPageArea(c.columns, c.rows), c.text) << c.name;
    }
    // One column or one row too few is enough for the page not to fit.
    EXPECT_FALSE(fitsTextPage(79, 25));
    EXPECT_FALSE(fitsTextPage(80, 24));
}

// The shape a braille picture or an image covers on the terminal, in its pixels.
double aspectOf(int widthPx, int heightPx) {
    // The cast has to come before the division: in whole numbers 760 / 570 would be 1.
    return static_cast<double>(widthPx) / heightPx;
}

TEST(TerminalLayout, BraillePicturesAreFourByThreeInTheCellsPixels) {
    struct Case {
        const char* name;
        int columns;
        int rows;
        CellPixels cell;
    } const cases[] = {
        {"xterm 100 x 30, 9 x 19 cells", 100, 30, {9, 19}},
        {"80 x 25, 10 x 20 cells", 80, 25, {10, 20}},
        {"wide 200 x 40, 8 x 16", 200, 40, {8, 16}},
        {"tall 80 x 60, 7 x 14", 80, 60, {7, 14}},
        {"square cells", 90, 40, {10, 10}},
    };
    for (const Case& c : cases) {
        // The area is counted in whole cells, so the shape can seldom be exact. At 80 x 25 with 10
        // x 20 cells the full height is 500 pixels and the ideal width 666.7, which falls between
        // 66 and 67 columns.
        const ScreenArea area = pictureArea(c.columns, c.rows, c.cell);
        const int widthPx = area.columns * c.cell.width;
        const int heightPx = area.rows * c.cell.height;
        // Whole cells: within one cell of the exact shape either way.
        EXPECT_NEAR(aspectOf(widthPx, heightPx), 4.0 / 3.0,
                    4.0 / 3.0 *
                        (static_cast<double>(c.cell.width) / widthPx +
                         static_cast<double>(c.cell.height) / heightPx))
            << c.name;
        EXPECT_TRUE(area.columns == c.columns || area.rows == c.rows) << c.name << ": largest";
        EXPECT_LE(area.origin.column + area.columns, c.columns) << c.name;
        EXPECT_LE(area.origin.row + area.rows, c.rows) << c.name;
        // This expression is the left margin minus the right one. It is 0 when the spare columns
        // divide evenly and 1 or -1 when one is left over; the next check does the same for the
        // rows.
        EXPECT_LE(std::abs(2 * area.origin.column + area.columns - c.columns), 1) << c.name;
        EXPECT_LE(std::abs(2 * area.origin.row + area.rows - c.rows), 1) << c.name;
    }
}

TEST(TerminalLayout, ImagesAreTheLargestFourByThreeBoxWithinTheRules) {
    // In the first case the free last row leaves 29 * 19 = 551 pixels, cut to 546 as the largest
    // multiple of 6, and 546 * 4 / 3 is 728. In the second the limit of 1000 pixels decides the
    // width, which gives a height of 750.
    struct Case {
        const char* name;
        int columns;
        int rows;
        CellPixels cell;
        ImageRules rules;
        // The origin centres the cells the image touches, counting partly covered ones. 728 pixels
        // touch 81 columns of 9, so the image starts at (100 - 81) / 2 = 9. A row kept free is
        // left out of the centring: 300 pixels touch 16 rows of 19, and (29 - 16) / 2 is 6.
        ImagePlacement expected;
    } const cases[] = {
        {"sixel, rows decide, last row kept free",
         100,
         30,
         {9, 19},
         {.limit = {}, .heightStep = 6, .keepLastRow = true},
         {{9, 0}, {728, 546}}},
        {"sixel within xterm's 1000 x 1000",
         132,
         42,
         {9, 19},
         {.limit = {1000, 1000}, .heightStep = 6, .keepLastRow = true},
         {{10, 0}, {1000, 750}}},
        {"kitty, the whole height", 100, 30, {9, 19}, {}, {{7, 0}, {760, 570}}},
        {"columns decide", 80, 40, {10, 20}, {}, {{0, 5}, {800, 600}}},
        {"a limit wider than tall",
         100,
         30,
         {9, 19},
         {.limit = {2000, 300}, .heightStep = 6, .keepLastRow = true},
         {{27, 6}, {400, 300}}},
    };
    for (const Case& c : cases) {
        const ImagePlacement placement = imagePlacement(c.columns, c.rows, c.cell, c.rules);
        EXPECT_EQ(placement, c.expected) << c.name;
        // The step is a divisor, so the rules left at their defaults must not have a step of 0.
        EXPECT_EQ(placement.size.height % c.rules.heightStep, 0) << c.name << ": whole bands";
        // Images are sized in pixels and not in whole cells, so a far tighter tolerance holds here
        // than for braille pictures.
        EXPECT_NEAR(aspectOf(placement.size.width, placement.size.height), 4.0 / 3.0, 0.01)
            << c.name;
    }
}

}  // namespace
}  // namespace smith::terminal
