/*
 * Checks the schematic symbols in two ways: the strokes recorded by the scripted host, in order,
 * and the pixels that end up lit in the framebuffer. Each test enters graphics mode through the
 * fixture, opens a cell viewport where the symbol needs one, draws, and then reads either record.
 * Drawing uses cell coordinates while both records use screen coordinates, so expectations are
 * shifted by the left edge of the cell. The part symbols are covered by a table crossing each
 * listed kind with four link letters.
 */
#include "schematic/symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/circuit.h"
#include "drawing_records.h"
#include "platform/graphics.h"

namespace smith::testing {
namespace {

constexpr std::int16_t kEgaVgaMode = 0;

// The lit pixels of the whole framebuffer: how many, and the box around them.
struct LitPixels {
    // With a count of 0 the box is all zeros and says nothing about position, so callers expecting
    // an empty screen must look at the count.
    int count = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
};

// Scans the framebuffer pixel by pixel, counting any colour other than 0 as lit. The edges of the
// box are inclusive.
LitPixels litPixels() {
    const Framebuffer& screen = framebuffer();
    LitPixels lit;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            if (screen.at(x, y) == 0) {
                continue;
            }
            // The first lit pixel sets all four edges. Without this, left and top would stay at
            // their initial 0, as no coordinate is smaller.
            if (lit.count == 0) {
                lit.left = lit.right = x;
                lit.top = lit.bottom = y;
            }
            ++lit.count;
            lit.left = std::min(lit.left, x);
            lit.right = std::max(lit.right, x);
            lit.top = std::min(lit.top, y);
            lit.bottom = std::max(lit.bottom, y);
        }
    }
    return lit;
}

// Enters graphics mode and then clears the events, so a test sees only its own drawing. The host
// is a member and so lives as long as the test.
class SchematicDrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        startInTextMode(host);
        setGraphMode(kEgaVgaMode);
        host.clearEvents();
    }

    ScriptedHost host;
};

TEST_F(SchematicDrawingTest, DrawToStrokesFromThePenAndLeavesItAtTheEnd) {
    // The scope needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before anything is drawn.
    const ViewportScope cell = cellViewport(200);
    penX = 5;
    penY = 6;
    drawTo(20, 30);
    drawTo(20, 40);
    // The pen at 5 in the cell at 200 is recorded as column 205. The second stroke begins at 220,
    // 30, where the first one ended.
    EXPECT_EQ(recordedDrawing(host, {TraceOp::line}),
              (Drawing{{TraceOp::line, 205, 6, 220, 30}, {TraceOp::line, 220, 30, 220, 40}}));
    // The pen stays in cell coordinates, so it reads 20 and not 220.
    EXPECT_EQ(penX, 20);
    EXPECT_EQ(penY, 40);
}

TEST_F(SchematicDrawingTest, DottedDividerPutsColourSevenOnEveryOtherRowFrom11To157) {
    drawDottedDivider(300);
    Drawing expected;
    for (int row = 11; row <= 157; row += 2) {
        expected.push_back({TraceOp::putPixel, 300, row, 0, 0, 0, 7});
    }
    EXPECT_EQ(recordedDrawing(host, {TraceOp::putPixel}), expected);
    EXPECT_EQ(framebuffer().at(300, 157), 7);
    // Row 156 lies between two dots and must stay dark. The count is (157 - 11) / 2 + 1 = 74.
    EXPECT_EQ(framebuffer().at(300, 156), 0);
    EXPECT_EQ(litPixels().count, 74);
}

TEST_F(SchematicDrawingTest, LoadStartsAtColumn50AndReachesRow135) {
    const ViewportScope cell = cellViewport(0);
    drawLoadSymbol();

    EXPECT_EQ(recordedDrawing(host, {TraceOp::setViewPort}),
              (Drawing{{TraceOp::setViewPort, 0, 0, 100, 170}}));
    EXPECT_EQ(recordedDrawing(host, {TraceOp::line, TraceOp::rectangle, TraceOp::outText}),
              loadDrawing());
    EXPECT_NE(framebuffer().at(50, 30), 0);
    // Column 100 is the edge shared with the cell of part A, so the load must reach it for the
    // wire to look unbroken.
    EXPECT_NE(framebuffer().at(100, 30), 0);
    // The load ends the ladder: no wire may run on to the left of column 50 at row 30.
    for (int column = 0; column < 50; ++column) {
        EXPECT_EQ(framebuffer().at(column, 30), 0) << "left of the load at column " << column;
    }
    const LitPixels lit = litPixels();
    EXPECT_LE(lit.right, 100);
    EXPECT_EQ(lit.bottom, 135);
}

// A measured load: a box on the drop captioned with the file's name, where the plain
// load has its resistor and reactance.
TEST_F(SchematicDrawingTest, MeasuredLoadIsABoxNamedAfterItsFile) {
    const ViewportScope cell = cellViewport(0);
    drawMeasuredLoadSymbol("data/dipole.s1p");

    std::vector<std::string> texts;
    for (const RecordedEvent& event : host.events()) {
        if (event.op == TraceOp::outText) {
            texts.push_back(event.text);
        }
    }
    // The texts are compared in drawing order, and the directory is dropped from the caption.
    EXPECT_EQ(texts, (std::vector<std::string>{"dipole.s1p", "measured", "LOAD"}));
    EXPECT_EQ(recordedDrawing(host, {TraceOp::rectangle}).size(), 1u);
    EXPECT_NE(framebuffer().at(100, 30), 0) << "joins the line to part A";
    for (int column = 0; column < 50; ++column) {
        EXPECT_EQ(framebuffer().at(column, 30), 0) << "left of the load at column " << column;
    }
    const LitPixels lit = litPixels();
    EXPECT_LE(lit.right, 100);
    EXPECT_EQ(lit.bottom, 135) << "on the same ground as the plain load";
}

TEST(MeasuredLoadCaption, KeepsTheNameOrItsStartAndExtensionWithinTheBox) {
    // The captions stop at eleven characters, which "eleven.char" just fills. A longer name keeps
    // its extension if there is room: six characters, "~" and ".s1p" make eleven. Without an
    // extension, or with one as long as ".touchstone", the first ten characters and "~" remain.
    // Each byte outside ASCII becomes one "?", so a two-byte letter gives two.
    const struct {
        const char* fileName;
        const char* caption;
    } cases[] = {
        {"dipole.s1p", "dipole.s1p"},         {"measurements/2m/ant.s1p", "ant.s1p"},
        {"eleven.char", "eleven.char"},       {"myantenna2024.s1p", "myante~.s1p"},
        {"averyverylongname", "averyveryl~"}, {"antenna.touchstone", "antenna.to~"},
        {"ant\xC3\xA9.s1p", "ant??.s1p"},
    };
    for (const auto& c : cases) {
        const ShortCaption caption = shortenedCaption(c.fileName);
        EXPECT_EQ(caption.view(), c.caption) << c.fileName;
        EXPECT_LE(caption.view().size(), kMeasuredLoadCaptionCharacters);
    }
}

// A letter no part kind has; only a cast can put it in a slot.
constexpr auto kNoSuchKind = static_cast<PartKind>('Q');

// What a kind draws for the link letters "S", "P", "O" and any other. A switch over
// every kind, so that a new one has no symbol test until it has its row here.
struct KindRow {
    Symbol series, shunt, open, other;
};
// There is no default label, so a compiler that warns about unhandled enumerators points at a new
// kind. The frequency kind leaves the switch and shares the empty row at the end with values that
// match no label.
KindRow symbolsOf(PartKind kind) {
    switch (kind) {
        case PartKind::capacitor:
            return {Symbol::seriesCapacitor, Symbol::shuntCapacitor, Symbol::shuntCapacitor,
                    Symbol::shuntCapacitor};
        case PartKind::inductor:
            return {Symbol::seriesInductor, Symbol::shuntInductor, Symbol::shuntInductor,
                    Symbol::shuntInductor};
        case PartKind::resistor:
            return {Symbol::seriesResistor, Symbol::shuntResistor, Symbol::shuntResistor,
                    Symbol::shuntResistor};
        case PartKind::reactance:
            // Unlike the three kinds above, a reactance has no fallback to its shunt symbol: "O"
            // and unknown letters draw nothing.
            return {Symbol::seriesReactance, Symbol::shuntReactance, Symbol::none, Symbol::none};
        case PartKind::stub:
            // For a stub the letter "S" means shorted, not series, and "P" draws nothing.
            return {Symbol::shortedStub, Symbol::none, Symbol::openStub, Symbol::none};
        case PartKind::line:
            return {Symbol::line, Symbol::line, Symbol::line, Symbol::line};
        case PartKind::wire:
            return {Symbol::wire, Symbol::wire, Symbol::wire, Symbol::wire};
        case PartKind::frequency:
            break;
    }
    return {Symbol::none, Symbol::none, Symbol::none, Symbol::none};
}

std::vector<PartKind> kindsToDraw() {
    std::vector<PartKind> kinds(kLessonPartKinds.begin(), kLessonPartKinds.end());
    kinds.insert(kinds.end(), {PartKind::wire, PartKind::frequency, kNoSuchKind});
    return kinds;
}
// Stands for any letter other than "S", "P" and "O".
constexpr char kOtherLink = 'Z';

struct SymbolCase {
    std::string name;
    PartKind kind;
    char link;
    Symbol expected;
};

void PrintTo(const SymbolCase& symbolCase, std::ostream* out) {
    *out << symbolCase.name;
}

// Crosses each kind with four links. The name is built from both letters, because GoogleTest needs
// names that are unique and made of letters, digits and underscores.
std::vector<SymbolCase> symbolCases() {
    std::vector<SymbolCase> cases;
    for (PartKind kind : kindsToDraw()) {
        const KindRow row = symbolsOf(kind);
        const std::pair<char, Symbol> links[] = {
            {'S', row.series}, {'P', row.shunt}, {'O', row.open}, {kOtherLink, row.other}};
        for (const auto& [link, symbol] : links) {
            cases.push_back(
                {std::string("kind_") + letterOf(kind) + "_link_" + link, kind, link, symbol});
        }
    }
    return cases;
}

// Draws the part under test in slot 3, whose cell runs from column 300 to 400, so a symbol drawn
// at the wrong offset shows on either side.
class PartSymbolTest : public SchematicDrawingTest,
                       public ::testing::WithParamInterface<SymbolCase> {
  protected:
    static constexpr std::int16_t kSlot = 3;
    static constexpr int kCellLeft = 300;
    static constexpr int kCellRight = 400;
    static constexpr int kLowestSymbolRow = 105;  // the value texts begin at row 120

    void drawCase() {
        PartSlot& slot = slotAt(kSlot);
        slot.kind = GetParam().kind;
        slot.link = GetParam().link;
        // drawPartSymbol takes no argument and finds its part through currentSlot, so this must be
        // set before the call.
        circuit.currentSlot = kSlot;
        // The viewport ends when drawCase returns. The tests then read the framebuffer in screen
        // coordinates.
        const ViewportScope cell = cellViewport(kCellLeft);
        drawPartSymbol();
    }
};

TEST_P(PartSymbolTest, DrawsItsStrokesInOrderInsideItsCell) {
    drawCase();
    EXPECT_EQ(recordedDrawing(host, {TraceOp::setViewPort}),
              (Drawing{{TraceOp::setViewPort, kCellLeft, 0, kCellRight, 170}}));
    EXPECT_EQ(recordedDrawing(host, {TraceOp::line, TraceOp::rectangle, TraceOp::outText}),
              shiftedRight(symbolDrawing(GetParam().expected), kCellLeft));
}

TEST_P(PartSymbolTest, JoinsBothNeighboursAndStaysAboveTheValueTexts) {
    drawCase();
    const LitPixels lit = litPixels();
    // An empty screen has a box of zeros, which would fail the limits below, so the case ends
    // here.
    if (GetParam().expected == Symbol::none) {
        EXPECT_EQ(lit.count, 0);
        return;
    }
    // Row 30 is the height at which neighbouring cells meet. A symbol must light both edges there,
    // or the ladder would show a gap.
    EXPECT_NE(framebuffer().at(kCellLeft, 30), 0);
    EXPECT_NE(framebuffer().at(kCellRight, 30), 0);
    EXPECT_GE(lit.left, kCellLeft);
    EXPECT_LE(lit.right, kCellRight);
    EXPECT_GE(lit.top, 0);
    EXPECT_LE(lit.bottom, kLowestSymbolRow);
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndLink, PartSymbolTest, ::testing::ValuesIn(symbolCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

}  // namespace
}  // namespace smith::testing
