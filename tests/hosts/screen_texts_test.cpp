// A graphics screen's texts as the kernel's calls leave them, and the lines they make.
#include "hosts/screen_texts/screen_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/screen_texts/screen_lines.h"

namespace smith {
namespace {

// A screen's texts as the trace shows them, from the kernel's calls.
class ScreenTextsTest : public ::testing::Test {
  protected:
    // The event carries the screen's width in x2 and its height in y2.
    void graphMode(int width, int height) {
        texts_.follow({.op = TraceOp::graphMode, .x2 = width, .y2 = height});
    }
    void outText(int x, int y, std::string_view text) {
        texts_.follow({.op = TraceOp::outText, .x1 = x, .y1 = y, .text = text});
    }
    // Clears through a viewport, as there is no event for clearing a rectangle. The closing
    // graphDefaults puts the viewport back to the whole screen; without it, a later clearViewPort
    // would clear only this area again.
    void clearArea(int x1, int y1, int x2, int y2) {
        texts_.follow({.op = TraceOp::setViewPort, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2});
        texts_.follow({.op = TraceOp::clearViewPort});
        texts_.follow({.op = TraceOp::graphDefaults});
    }
    // Gives each text as "x,y characters", in the order the texts are held, so the expectations
    // check position and order too.
    std::vector<std::string> shown() const {
        std::vector<std::string> texts;
        for (const ScreenText& text : texts_.texts()) {
            texts.push_back(std::to_string(text.x) + "," + std::to_string(text.y) + " " +
                            std::string(text.view()));
        }
        return texts;
    }

    ScreenTexts texts_;
};

// Characters are cells of 8 by 8 pixels, and touching one pixel of a cell is enough to lose it:
// the "x" at 139,55 shares only column 139 with the first cleared area, yet it goes. The label at
// 2,50 ends at 2 + 6 * 8 - 1 = 49 and stays.
TEST_F(ScreenTextsTest, AClearedAreaForgetsTheCharactersItTouches) {
    graphMode(640, 200);
    outText(50, 50, "140.0000");   // 50..113 x 50..57: the readout that is rewritten
    outText(50, 60, "0.0000");     // just below the cleared area
    outText(2, 50, "R  =  ");      // just left of it
    outText(139, 55, "x");         // reaching into it from the right
    outText(100, 40, "abcdefgh");  // 100..163: only its last characters are cleared
    clearArea(50, 50, 139, 59);
    outText(50, 50, "145.0000");
    EXPECT_EQ(shown(), (std::vector<std::string>{"50,60 0.0000", "2,50 R  =  ", "100,40 abcdefgh",
                                                 "50,50 145.0000"}));

    // From 100, "c" covers 116..123 and "d" 124..131. They become blanks, so the characters after
    // them keep their places, while "b" ends at 115 and "e" starts at 132, both just outside.
    clearArea(116, 40, 131, 47);  // the cells of the third and fourth characters
    EXPECT_EQ(shown()[2], "100,40 ab  efgh");

    // The chart's star column is cleared at every step, through the panel labels.
    outText(1, 80, "   [a]= ");
    // Only the label's first cell, 1..8, lies in the column, and it is blank already, so the label
    // reads as before.
    clearArea(1, 80, 8, 139);
    EXPECT_EQ(shown().back(), "1,80    [a]= ");

    texts_.follow({.op = TraceOp::clearViewPort});  // after GraphDefaults: the whole screen
    EXPECT_TRUE(shown().empty());
}

// Both the text and the place must match for a repeat to be dropped. "Part B" over "Part A" is a
// new entry and leaves the old one in the list, since drawing text does not clear what lies under
// it.
TEST_F(ScreenTextsTest, TheSameTextDrawnAgainInItsPlaceIsKeptOnce) {
    graphMode(640, 200);
    outText(10, 10, "Part A");
    outText(10, 10, "Part A");
    outText(10, 20, "Part A");
    outText(10, 10, "Part B");
    EXPECT_EQ(shown(), (std::vector<std::string>{"10,10 Part A", "10,20 Part A", "10,10 Part B"}));
}

TEST_F(ScreenTextsTest, ANewModeOrTextModeForgetsEverything) {
    graphMode(640, 200);
    outText(0, 0, "schematic");
    // The same mode and size again still empties the screen.
    graphMode(640, 200);
    EXPECT_TRUE(shown().empty());
    outText(0, 0, "chart");
    texts_.follow({.op = TraceOp::textMode, .value = 2});
    EXPECT_TRUE(shown().empty());
}

TEST_F(ScreenTextsTest, AViewportTheKernelRefusesChangesNothing) {
    graphMode(640, 200);
    outText(100, 100, "kept");
    texts_.follow({.op = TraceOp::setViewPort, .x1 = 0, .y1 = 0, .x2 = 10, .y2 = 10});
    // The first viewport has its left edge right of its right edge, and the second reaches column
    // 640 when the last one is 639.
    for (const TraceEvent refused :
         {TraceEvent{.op = TraceOp::setViewPort, .x1 = 20, .y1 = 0, .x2 = 10, .y2 = 10},
          TraceEvent{.op = TraceOp::setViewPort, .x1 = 0, .y1 = 0, .x2 = 640, .y2 = 10}}) {
        texts_.follow(refused);
    }
    // A clear of the whole screen would take the text at 100,100 with it; one of 0..10 does not
    // reach it.
    texts_.follow({.op = TraceOp::clearViewPort});  // still the 0..10 viewport
    EXPECT_EQ(shown(), (std::vector<std::string>{"100,100 kept"}));
}

// Builds a text as if it had been recorded from a draw. The text must fit in the characters array,
// because the copy does not check its size.
ScreenText piece(std::int32_t x, std::int32_t y, std::string_view text) {
    ScreenText recorded{.x = x, .y = y, .length = text.size()};
    std::copy(text.begin(), text.end(), recorded.characters.begin());
    return recorded;
}

std::vector<std::string> linesOf(const std::vector<ScreenText>& texts) {
    std::vector<std::string> lines;
    for (const ScreenLine& line : screenLines(texts)) {
        lines.push_back(std::to_string(line.x) + "," + std::to_string(line.y) + " " + line.text());
    }
    return lines;
}

// The pieces the chart's panels are written in, and what the PC shows of them.
TEST(ScreenLines, PiecesThatOverlapOrTouchOnARowAreOneLine) {
    // Offsets from the line's left end become character slots: with the label at 1, the "R" at 12
    // lands in slot 1 and the value at 60 in slot 7. Blanks never hide an earlier character, so
    // "R" survives the label drawn over it, but they do bridge a gap: "ab" ends at 15 and "cd"
    // starts at 48, joined by the four blanks between.
    struct Case {
        const char* name;
        std::vector<ScreenText> pieces;  // in drawing order
        std::vector<std::string> lines;
    } const cases[] = {
        {"a letter written into the blanks of a label, off the character grid",
         {piece(12, 80, "R"), piece(1, 80, "   [a]= "), piece(1, 80, "*"),
          piece(60, 80, "  140.0000")},
         {"1,80 *R [a]=  140.0000"}},
        {"a value written inside the blanks of its label",
         {piece(1, 130, "    F =                MHz."), piece(60, 130, "  100.0000")},
         {"1,130     F =  100.0000      MHz."}},
        {"a value just after its label",
         {piece(2, 60, "X  =  "), piece(50, 60, "    0.0000")},
         {"2,60 X  =      0.0000"}},
        {"a later character wins its place",
         {piece(50, 50, "    0.0000"), piece(50, 50, "   25.0000")},
         {"50,50    25.0000"}},
        {"apart on a row, or on other rows: lines of their own, by first drawing",
         {piece(300, 103, "r=0.5"), piece(234, 103, "r=0"), piece(234, 93, "x=0"),
          piece(50, 94, "  -----")},
         {"300,103 r=0.5", "234,103 r=0", "234,93 x=0", "50,94   -----"}},
        {"a blank piece draws nothing but joins its neighbours",
         {piece(0, 0, "ab"), piece(16, 0, "    "), piece(48, 0, "cd")},
         {"0,0 ab    cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linesOf(c.pieces), c.lines);
    }
}

TEST(ScreenLines, EachCharacterKeepsWhereItsGlyphIs) {
    const std::vector<ScreenLine> lines =
        screenLines(std::vector{piece(1, 80, "   [a]= "), piece(12, 80, "R")});
    ASSERT_EQ(lines.size(), 1u);
    // One past the last pixel: the label starts at 1 and has 8 characters of 8 pixels, which gives
    // 65, its final blank included.
    EXPECT_EQ(lines[0].right, 1 + 8 * 8);
    std::vector<std::pair<int, std::int32_t>> places;  // slot, left
    for (const LineCharacter& character : lines[0].characters) {
        places.emplace_back(character.slot, character.left);
    }
    // Blanks are left out, so slots 0, 2 and 7 are missing. "R" keeps its drawn position 12,
    // though slot 1 on the grid would start at 9; "[" in slot 3 is at 1 + 3 * 8 = 25.
    EXPECT_EQ(places, (std::vector<std::pair<int, std::int32_t>>{
                          {1, 12}, {3, 25}, {4, 33}, {5, 41}, {6, 49}}));
}

}  // namespace
}  // namespace smith
