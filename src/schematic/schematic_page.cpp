#include "schematic/schematic_page.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/circuit.h"
#include "calc/readout_text.h"
#include "calc/readouts.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "prompts/prompts.h"
#include "schematic/schematic_words.h"
#include "schematic/symbols.h"
#include "touchstone/measured_load.h"

namespace smith {

namespace {

// Every position below is on the 640 x 200 design screen and is never scaled: on a
// taller screen the page keeps to the top 200 rows.

// Texts inside a part's cell, in cell coordinates.
constexpr std::int16_t kCaptionColumn = 10;
constexpr std::int16_t kNumberColumn = 15;
// A number's caption above it, from the value down: "Value = ", then "Z0 = ".
constexpr std::int16_t kFirstCaptionRow = 120;
constexpr std::int16_t kNumberBelowCaption = 10;
constexpr std::int16_t kCaptionSpacing = 20;
// A number shown only where it is not its default (an air line's velocity factor) stands
// on one line, below the ground figures at 100 to 105.
constexpr std::int16_t kQuietNumberRow = 108;

constexpr std::int16_t kHeadingOffset = 30;  // columns into the cell
constexpr std::int16_t kHeadingRow = 10;

// Where a caption or a number of the page stands.
struct PagePosition {
    std::int16_t column;
    std::int16_t row;
};

// The line above the cells, and the load's values under its symbol in cell 0.
constexpr PagePosition kChartZ0Caption{150, 1};
constexpr PagePosition kChartZ0Number{230, 1};
constexpr PagePosition kFrequencyCaption{350, 1};
constexpr PagePosition kFrequencyNumber{400, 1};
constexpr PagePosition kFrequencyUnit{500, 1};
constexpr PagePosition kLoadRCaption{10, 150};
constexpr PagePosition kLoadRNumber{15, 160};
constexpr PagePosition kLoadXCaption{10, 170};
constexpr PagePosition kLoadXNumber{15, 180};

// The input at the right end of the signal line: an arrow, a leader and its caption.
constexpr PagePosition kInputArrow{602, 27};
constexpr PagePosition kInputCaption{605, 60};
constexpr std::int16_t kInputLeaderColumn = 625;
constexpr std::int16_t kInputLeaderTop = 32;
constexpr std::int16_t kInputLeaderBottom = 57;

// The dividers stand on the cell edges from the load's right edge to the input.
constexpr std::int16_t kFirstDividerColumn = 100;
constexpr std::int16_t kLastDividerColumn = 600;

// The prompt box: a viewport, with the box and text inside it.
constexpr std::int16_t kPromptLeft = 110;
constexpr std::int16_t kPromptTop = 160;
constexpr std::int16_t kPromptRight = 610;
constexpr std::int16_t kPromptBottom = 199;
// The box in prompt-viewport coordinates: screen (111, 161) to (608, 199).
constexpr std::int16_t kPromptBoxInset = 1;
constexpr std::int16_t kPromptBoxRight = 498;
constexpr std::int16_t kPromptBoxBottom = 39;
constexpr PagePosition kPromptText{15, 8};

void writeText(PagePosition at, std::string_view text) {
    writeTextAt(at.column, at.row, text);
}

void writeNumber(PagePosition at, double value) {
    writeReadoutAt(at.column, at.row, value);
}

std::int16_t cellLeft(std::int16_t slot) {
    return static_cast<std::int16_t>(slot * kSchematicCellWidth);
}

// Coax: "VF = 0.6600" on one line between the symbol's ground and "Value = ", the
// number without the blanks that right-align it.
void writeQuietNumber(std::string_view caption, double value) {
    constexpr std::size_t kLongest = 16;
    const ReadoutText readout = formatReadout(value);
    const std::string_view number = readout.digits();
    std::array<char, kLongest> text{};
    std::size_t length = 0;
    for (const std::string_view piece : {caption, std::string_view(" = "), number}) {
        for (const char c : piece) {
            if (length < text.size()) {
                text[length++] = c;
            }
        }
    }
    writeTextAt(kCaptionColumn, kQuietNumberRow, std::string_view(text.data(), length));
}

// The symbol of circuit.currentSlot with its numbers' texts, in its cell: each caption
// with its number below it, a quiet one only where it is not its default.
void drawPartCell() {
    const PartSlot& slot = slotAt(circuit.currentSlot);
    const ViewportScope cell = cellViewport(cellLeft(circuit.currentSlot));
    drawPartSymbol();
    std::int16_t captionRow = kFirstCaptionRow;
    for (const PartField& field : partKindInfo(slot.kind).fields) {
        const double value = slot.*field.member;
        if (field.quietWhenLeftOut) {
            if (value != field.whenLeftOut) {
                writeQuietNumber(field.caption, value);
            }
            continue;
        }
        writeTextAt(kCaptionColumn, captionRow, std::string(field.caption) + " = ");
        writeReadoutAt(kNumberColumn, static_cast<std::int16_t>(captionRow + kNumberBelowCaption),
                       value);
        captionRow = static_cast<std::int16_t>(captionRow + kCaptionSpacing);
    }
}

void drawLoadCell() {
    const ViewportScope cell = cellViewport(0);
    if (const MeasuredLoad* measured = measuredLoadInUse()) {
        drawMeasuredLoadSymbol(measured->name);
    } else {
        drawLoadSymbol();
    }
}

void drawPartHeadings() {
    for (std::int16_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        writeTextAt(static_cast<std::int16_t>(cellLeft(slot) + kHeadingOffset), kHeadingRow,
                    "Part " + std::string(1, slotCapitalLetter(slot)));
    }
}

void drawInputMark() {
    writeText(kInputArrow, " <-");
    line(kInputLeaderColumn, kInputLeaderTop, kInputLeaderColumn, kInputLeaderBottom);
    writeText(kInputCaption, "Z-in");
}

void drawChartAndFrequencyLine() {
    writeText(kChartZ0Caption, "Chart Z0 =");
    writeNumber(kChartZ0Number, circuit.chartZ0);
    writeText(kFrequencyCaption, "F = ");
    writeNumber(kFrequencyNumber, frequencyMHz());
    writeText(kFrequencyUnit, "MHz.");
}

// Under the load symbol, in cell 0.
void drawLoadValues() {
    writeText(kLoadRCaption, "R-Load = ");
    writeNumber(kLoadRNumber, circuit.loadR);
    writeText(kLoadXCaption, "X-Load = ");
    writeNumber(kLoadXNumber, circuit.loadX);
}

void drawCellDividers() {
    for (std::int16_t column = kFirstDividerColumn; column <= kLastDividerColumn;
         column += kSchematicCellWidth) {
        drawDottedDivider(column);
    }
}

void drawPromptBox() {
    rectangle(kPromptBoxInset, kPromptBoxInset, kPromptBoxRight, kPromptBoxBottom);
    writeText(kPromptText, kSchematicPrompt);
}

}  // namespace

void showSchematicPage() {
    setGraphMode(displayOptions.graphMode);

    drawLoadCell();

    forEachSlot(kFirstPartSlot, kLastPartSlot, drawPartCell);

    drawPartHeadings();
    drawInputMark();
    drawChartAndFrequencyLine();
    drawLoadValues();
    drawCellDividers();
    graphDefaults();

    setViewPort(kPromptLeft, kPromptTop, kPromptRight, kPromptBottom, true);
    beep();
    drawPromptBox();
    if (ScreenWords* words = host().screenWords()) {
        words->describeScreen(schematicWords());
    }
    // Exactly one code is taken and dropped: every key, Escape included, continues.
    waitForKey(kAnyKeyGoesOn);
    restoreCrtMode();
}

}  // namespace smith
