// Drawing in place: the painter's output, played on a small model of a terminal,
// must leave exactly the frame on the screen, writing only the cells that changed;
// and the text page's cells and cursor come from the console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/terminal/frame_painter.h"
#include "hosts/terminal/screen_layout.h"
#include "hosts/terminal/text_page.h"

namespace smith::terminal {
namespace {

// What a terminal of this size shows after the painter's bytes: the characters, the
// SGR colour codes they were written with, where the cursor is and whether it shows.
// It fails the test on any byte it does not know, so the painter's vocabulary stays
// the small one every terminal speaks.
class ModelTerminal {
  public:
    struct Cell {
        char32_t glyph = U' ';
        int foregroundSgr = 39;
        int backgroundSgr = 49;
    };

    ModelTerminal(int columns, int rows)
        : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

    void play(const std::string& bytes) {
        cellsWritten_ = 0;
        clears_ = 0;
        for (std::size_t i = 0; i < bytes.size();) {
            if (bytes[i] == '\x1b') {
                i = playSequence(bytes, i);
            } else {
                i = playCharacter(bytes, i);
            }
        }
    }

    const Cell& at(int column, int row) const {
        return cells_[static_cast<std::size_t>(row * columns_ + column)];
    }
    int cellsWritten() const { return cellsWritten_; }
    int clears() const { return clears_; }
    bool cursorShown() const { return cursorShown_; }
    CellPosition cursor() const { return {column_, row_}; }

  private:
    std::size_t playSequence(const std::string& bytes, std::size_t escape) {
        EXPECT_EQ(bytes.at(escape + 1), '[') << "only CSI sequences";
        std::size_t end = escape + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) {
            ++end;
        }
        const std::string parameters = bytes.substr(escape + 2, end - escape - 2);
        const char command = bytes.at(end);
        if (command == 'H') {
            const std::size_t separator = parameters.find(';');
            row_ = std::stoi(parameters.substr(0, separator)) - 1;
            column_ = std::stoi(parameters.substr(separator + 1)) - 1;
        } else if (command == 'm') {
            setColours(parameters);
        } else if (command == 'J' && parameters == "2") {
            cells_.assign(cells_.size(),
                          Cell{.foregroundSgr = foreground_, .backgroundSgr = background_});
            ++clears_;
        } else if (parameters == "?25" && (command == 'h' || command == 'l')) {
            cursorShown_ = command == 'h';
        } else {
            ADD_FAILURE() << "unexpected sequence ESC [" << parameters << command;
        }
        return end + 1;
    }

    void setColours(const std::string& parameters) {
        std::size_t start = 0;
        while (start <= parameters.size()) {
            const std::size_t separator = std::min(parameters.find(';', start), parameters.size());
            const int code = std::stoi(parameters.substr(start, separator - start));
            if (code == 0) {
                foreground_ = 39;
                background_ = 49;
            } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
                foreground_ = code;
            } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
                background_ = code;
            } else {
                ADD_FAILURE() << "unexpected SGR " << code;
            }
            start = separator + 1;
        }
    }

    std::size_t playCharacter(const std::string& bytes, std::size_t first) {
        const auto lead = static_cast<unsigned char>(bytes[first]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t glyph = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length; ++k) {
            glyph = (glyph << 6) | (static_cast<unsigned char>(bytes.at(first + k)) & 0x3F);
        }
        EXPECT_TRUE(column_ < columns_ && row_ < rows_) << "a write off the screen";
        if (column_ < columns_ && row_ < rows_) {
            cells_[static_cast<std::size_t>(row_ * columns_ + column_)] = {glyph, foreground_,
                                                                           background_};
        }
        column_ = std::min(column_ + 1, columns_ - 1);  // autowrap is off
        ++cellsWritten_;
        return first + length;
    }

    int columns_;
    int rows_;
    std::vector<Cell> cells_;
    int column_ = 0;
    int row_ = 0;
    int foreground_ = 39;
    int background_ = 49;
    bool cursorShown_ = true;
    int cellsWritten_ = 0;
    int clears_ = 0;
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

void expectShows(const ModelTerminal& terminal, const CellGrid& frame, CellPosition origin) {
    for (int row = 0; row < frame.rows(); ++row) {
        for (int column = 0; column < frame.columns(); ++column) {
            const ModelTerminal::Cell& shown =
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
    ModelTerminal terminal(12, 6);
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
        ModelTerminal terminal(8, 5);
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
    ModelTerminal terminal(12, 6);
    FramePainter painter;
    CellGrid frame = patternFrame(10, 4);
    std::string out;
    painter.paint(frame, {1, 1}, CellPosition{3, 2}, out);
    terminal.play(out);
    EXPECT_TRUE(terminal.cursorShown());
    EXPECT_EQ(terminal.cursor(), (CellPosition{4, 3}));

    frame.at(0, 0).glyph = U'*';  // a write elsewhere must not leave the cursor there
    out.clear();
    painter.paint(frame, {1, 1}, CellPosition{4, 2}, out);
    terminal.play(out);
    EXPECT_EQ(terminal.cursor(), (CellPosition{5, 3}));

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
    EXPECT_EQ(grid.at(79, 24), (TerminalCell{U'?', 14, 4})) << "no blink as a background";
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
