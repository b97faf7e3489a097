#include "schematic/symbols.h"

#include <array>
#include <initializer_list>

#include "calc/circuit.h"
#include "calc/readouts.h"
#include "platform/graphics.h"

namespace smith {

std::int16_t penX = 0;
std::int16_t penY = 0;

namespace {

struct PenPoint {
    std::int16_t x;
    std::int16_t y;
};

// Where every symbol meets its neighbours, in cell coordinates.
constexpr std::int16_t kSignalRow = 30;
constexpr std::int16_t kCellRight = kSchematicCellWidth;
// The drop of a shunt form leaves the line here and ends on the ground figure.
constexpr std::int16_t kDropColumn = 50;
constexpr std::int16_t kShuntGroundRow = 100;
constexpr std::int16_t kLoadGroundRow = 130;
constexpr std::int16_t kGroundHatchDrop = 5;  // rows, and as many columns to the left

constexpr std::int16_t kDividerColor = 7;
constexpr std::int16_t kDividerTopRow = 11;
constexpr std::int16_t kDividerBottomRow = 157;
constexpr std::int16_t kDividerRowStep = 2;

// A coil is three identical turns, each the next one pitch further along the wire.
constexpr int kCoilTurns = 3;
using CoilTurn = std::array<PenPoint, 6>;
// A hump above the line, rising to row 21.
constexpr CoilTurn kSeriesCoilTurn{{{26, 30}, {26, 23}, {30, 21}, {34, 21}, {38, 23}, {38, 30}}};
constexpr std::int16_t kSeriesCoilPitch = 16;  // columns
// A loop bulging to the right of the drop, as far as column 66.
constexpr CoilTurn kShuntCoilTurn{{{50, 50}, {62, 50}, {66, 52}, {66, 54}, {62, 56}, {50, 56}}};
constexpr std::int16_t kShuntCoilPitch = 8;  // rows

void movePen(PenPoint point) {
    penX = point.x;
    penY = point.y;
}

// The pen to the first point, then a stroke to each of the others in turn.
void drawPolyline(std::initializer_list<PenPoint> points) {
    const PenPoint* point = points.begin();
    movePen(*point);
    for (++point; point != points.end(); ++point) {
        drawTo(point->x, point->y);
    }
}

void drawSignalLine() {
    drawPolyline({{0, kSignalRow}, {kCellRight, kSignalRow}});
}

// Shared by the load and the shunt resistor: from the line down to row 100.
void drawZigzagDrop() {
    drawPolyline({{kDropColumn, kSignalRow},
                  {kDropColumn, 50},
                  {35, 54},
                  {65, 62},
                  {35, 70},
                  {65, 78},
                  {kDropColumn, 82},
                  {kDropColumn, kShuntGroundRow}});
}

// Continues the polyline from the pen through the coil's turns.
void drawCoilTurns(const CoilTurn& turn, std::int16_t pitchX, std::int16_t pitchY) {
    for (int turnIndex = 0; turnIndex < kCoilTurns; ++turnIndex) {
        for (const PenPoint& point : turn) {
            drawTo(static_cast<std::int16_t>(point.x + turnIndex * pitchX),
                   static_cast<std::int16_t>(point.y + turnIndex * pitchY));
        }
    }
}

char currentLink() {
    return slotAt(circuit.currentSlot).link;
}

void drawSeriesCapacitor() {
    drawPolyline({{0, kSignalRow}, {45, kSignalRow}});
    drawPolyline({{45, 22}, {45, 38}});
    drawPolyline({{53, 38}, {53, 22}});
    drawPolyline({{53, kSignalRow}, {kCellRight, kSignalRow}});
}

void drawShuntCapacitor() {
    drawSignalLine();
    drawPolyline({{kDropColumn, kSignalRow}, {kDropColumn, 60}});
    drawPolyline({{40, 60}, {60, 60}});
    drawPolyline({{60, 64}, {40, 64}});
    drawPolyline({{kDropColumn, 64}, {kDropColumn, kShuntGroundRow}});
    drawGroundFigure(kShuntGroundRow);
}

void drawSeriesInductor() {
    movePen({0, kSignalRow});
    drawCoilTurns(kSeriesCoilTurn, kSeriesCoilPitch, 0);
    drawTo(kCellRight, kSignalRow);
}

void drawShuntInductor() {
    drawSignalLine();
    movePen({kDropColumn, kSignalRow});
    drawCoilTurns(kShuntCoilTurn, 0, kShuntCoilPitch);
    drawTo(kDropColumn, 74);
    drawTo(kDropColumn, kShuntGroundRow);
    drawGroundFigure(kShuntGroundRow);
}

void drawSeriesResistor() {
    drawPolyline({{0, kSignalRow},
                  {26, kSignalRow},
                  {32, 23},
                  {44, 37},
                  {56, 23},
                  {68, 37},
                  {74, kSignalRow},
                  {kCellRight, kSignalRow}});
}

void drawShuntResistor() {
    drawSignalLine();
    drawZigzagDrop();
    drawGroundFigure(kShuntGroundRow);
}

}  // namespace

void drawTo(std::int16_t x, std::int16_t y) {
    line(penX, penY, x, y);
    penX = x;
    penY = y;
}

ViewportScope cellViewport(std::int16_t left) {
    return {left, 0, static_cast<std::int16_t>(left + kSchematicCellWidth), kSchematicCellHeight};
}

void drawDottedDivider(std::int16_t column) {
    for (std::int16_t row = kDividerTopRow; row <= kDividerBottomRow; row += kDividerRowStep) {
        putPixel(column, row, kDividerColor);
    }
}

void drawGroundFigure(std::int16_t row) {
    const auto hatchEnd = static_cast<std::int16_t>(row + kGroundHatchDrop);
    drawPolyline({{35, row}, {65, row}, {65 - kGroundHatchDrop, hatchEnd}});
    drawPolyline({{50, row}, {50 - kGroundHatchDrop, hatchEnd}});
    drawPolyline({{35, row}, {35 - kGroundHatchDrop, hatchEnd}});
}

namespace {
void writeLoadHeading() {
    writeTextAt(30, 10, "LOAD");
}
}  // namespace

void drawLoadSymbol() {
    drawPolyline({{kDropColumn, kSignalRow}, {kCellRight, kSignalRow}});
    drawZigzagDrop();
    rectangle(30, 100, 70, 120);
    writeTextAt(46, 107, "X");
    writeTextAt(15, 70, "R");
    drawPolyline({{kDropColumn, 120}, {kDropColumn, kLoadGroundRow}});
    drawGroundFigure(kLoadGroundRow);
    writeLoadHeading();
}

ShortCaption shortenedCaption(std::string_view fileName) {
    constexpr std::size_t kLongestExtension = 4;  // ".s1p"
    constexpr std::string_view kCut = "~";
    const std::size_t slash = fileName.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    ShortCaption caption;
    // The console font's letters are code page 437: a byte beyond ASCII shows as "?".
    const auto append = [&caption](std::string_view piece) {
        constexpr char kFirstPrintable = ' ';
        constexpr char kLastPrintable = '~';
        for (const char c : piece) {
            caption.characters[caption.length++] =
                c >= kFirstPrintable && c <= kLastPrintable ? c : '?';
        }
    };
    if (name.size() <= kMeasuredLoadCaptionCharacters) {
        append(name);
        return caption;
    }
    const std::size_t dot = name.find_last_of('.');
    const std::string_view extension =
        dot != std::string_view::npos && name.size() - dot <= kLongestExtension
            ? name.substr(dot)
            : std::string_view{};
    append(name.substr(0, kMeasuredLoadCaptionCharacters - kCut.size() - extension.size()));
    append(kCut);
    append(extension);
    return caption;
}

// Two lines in a box between the line and the ground: the file's name, and what it is.
void drawMeasuredLoadSymbol(std::string_view fileName) {
    constexpr std::int16_t kBoxLeft = 4;
    constexpr std::int16_t kBoxRight = 96;
    constexpr std::int16_t kBoxTop = 60;
    constexpr std::int16_t kBoxBottom = 96;
    constexpr std::int16_t kNameRow = 67;
    constexpr std::int16_t kKindRow = 81;
    constexpr std::int16_t kCharacterWidth = 8;
    constexpr std::string_view kKindCaption = "measured";
    const auto centredColumn = [](std::string_view text) {
        return static_cast<std::int16_t>(kDropColumn - static_cast<std::int16_t>(text.size()) *
                                                           kCharacterWidth / 2);
    };
    drawPolyline({{kCellRight, kSignalRow}, {kDropColumn, kSignalRow}, {kDropColumn, kBoxTop}});
    rectangle(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom);
    const ShortCaption caption = shortenedCaption(fileName);
    writeTextAt(centredColumn(caption.view()), kNameRow, caption.view());
    writeTextAt(centredColumn(kKindCaption), kKindRow, kKindCaption);
    drawPolyline({{kDropColumn, kBoxBottom}, {kDropColumn, kLoadGroundRow}});
    drawGroundFigure(kLoadGroundRow);
    writeLoadHeading();
}

// Capacitors, inductors and resistors: any link but series is drawn in shunt.
void drawCapacitorSymbol() {
    if (currentLink() == kLinkSeries) {
        drawSeriesCapacitor();
    } else {
        drawShuntCapacitor();
    }
}

void drawInductorSymbol() {
    if (currentLink() == kLinkSeries) {
        drawSeriesInductor();
    } else {
        drawShuntInductor();
    }
}

void drawResistorSymbol() {
    if (currentLink() == kLinkSeries) {
        drawSeriesResistor();
    } else {
        drawShuntResistor();
    }
}

void drawLineSymbol() {
    drawPolyline({{0, kSignalRow}, {10, kSignalRow}});
    drawPolyline({{90, kSignalRow}, {kCellRight, kSignalRow}});
    rectangle(10, 26, 90, 34);
}

// A stub with a link letter other than shorted or open draws nothing.
void drawStubSymbol() {
    switch (currentLink()) {
        case kLinkShortedStub:
            drawShortedStubSymbol();
            break;
        case kLinkOpenStub:
            drawOpenStubSymbol();
            break;
        default:
            break;
    }
}

void drawOpenStubSymbol() {
    drawSignalLine();
    drawPolyline({{kDropColumn, kSignalRow}, {kDropColumn, 40}});
    rectangle(42, 40, 58, 90);
}

void drawShortedStubSymbol() {
    drawOpenStubSymbol();
    drawPolyline({{kDropColumn, 90}, {kDropColumn, kShuntGroundRow}});
    drawGroundFigure(kShuntGroundRow);
}

// A reactance with a link letter other than series or shunt draws nothing.
void drawReactanceSymbol() {
    switch (currentLink()) {
        case kLinkSeries:
            drawSeriesReactanceSymbol();
            break;
        case kLinkShunt:
            drawShuntReactanceSymbol();
            break;
        default:
            break;
    }
}

void drawSeriesReactanceSymbol() {
    drawPolyline({{0, kSignalRow}, {25, kSignalRow}});
    drawPolyline({{75, kSignalRow}, {kCellRight, kSignalRow}});
    rectangle(25, 20, 75, 40);
    writeTextAt(49, 27, "X");
}

void drawShuntReactanceSymbol() {
    drawSignalLine();
    drawPolyline({{kDropColumn, kSignalRow}, {kDropColumn, 50}});
    drawPolyline({{kDropColumn, 80}, {kDropColumn, kShuntGroundRow}});
    rectangle(32, 50, 68, 80);
    drawGroundFigure(kShuntGroundRow);
    writeTextAt(49, 60, "X");
}

void drawWireSymbol() {
    drawSignalLine();
    writeTextAt(30, 35, "(wire)");
}

// Every kind has its case, so a new kind without a symbol does not compile.
void drawPartSymbol() {
    switch (slotAt(circuit.currentSlot).kind) {
        case PartKind::inductor:
            drawInductorSymbol();
            return;
        case PartKind::resistor:
            drawResistorSymbol();
            return;
        case PartKind::capacitor:
            drawCapacitorSymbol();
            return;
        case PartKind::line:
            drawLineSymbol();
            return;
        case PartKind::stub:
            drawStubSymbol();
            return;
        case PartKind::reactance:
            drawReactanceSymbol();
            return;
        case PartKind::wire:
            drawWireSymbol();
            return;
        case PartKind::frequency:
            return;  // not a part: no symbol
    }
    // A letter no kind has draws nothing either.
}

}  // namespace smith
