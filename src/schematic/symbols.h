// The schematic's drawing primitives and the symbol of the load and of every part kind.
//
// The schematic is a row of six cells, each 100 columns by 170 rows: the load in cell 0,
// parts A to E in cells 1 to 5. A symbol draws in viewport coordinates of its cell, with
// the cell as the clipping viewport, and joins the signal line at (0, 30) and (100, 30).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/graphics_draw.h"

namespace smith {

inline constexpr std::int16_t kSchematicCellWidth = 100;   // columns
inline constexpr std::int16_t kSchematicCellHeight = 170;  // rows, never scaled

// The pen, in viewport coordinates. Assigning it moves without drawing.
extern std::int16_t penX;
extern std::int16_t penY;

// Line from the pen to (x, y); the pen stays at (x, y).
void drawTo(std::int16_t x, std::int16_t y);
// The cell whose left edge is at screen column `left` as the clipping viewport, while the
// scope it returns lives.
[[nodiscard]] ViewportScope cellViewport(std::int16_t left);
// Dots in colour 7 on every second row from 11 to 157, in the current viewport.
void drawDottedDivider(std::int16_t column);
// A bar from column 35 to 65 at `row`, with three hatch strokes down to the left.
void drawGroundFigure(std::int16_t row);

// Each symbol draws into the current viewport, which the caller has set. The part
// symbols pick their series or shunt form from the link of circuit.currentSlot.
void drawLoadSymbol();
// A measured load: a box on the drop to ground, captioned with the file's name.
void drawMeasuredLoadSymbol(std::string_view fileName);
void drawInductorSymbol();
void drawResistorSymbol();
void drawCapacitorSymbol();
void drawLineSymbol();
void drawStubSymbol();
void drawOpenStubSymbol();
void drawShortedStubSymbol();
void drawReactanceSymbol();
void drawSeriesReactanceSymbol();
void drawShuntReactanceSymbol();
void drawWireSymbol();

// The measured load's box holds this many characters of a caption.
inline constexpr std::size_t kMeasuredLoadCaptionCharacters = 11;

// A caption shortened to fit its box, without allocating: the file's own name without its
// folders; a longer one keeps its start and its extension around a "~".
struct ShortCaption {
    std::array<char, kMeasuredLoadCaptionCharacters> characters{};
    std::size_t length = 0;
    std::string_view view() const { return {characters.data(), length}; }
};
ShortCaption shortenedCaption(std::string_view fileName);

// The symbol of the kind of circuit.currentSlot; a kind without one draws nothing.
// Called by the schematic page for each of parts A to E.
void drawPartSymbol();

}  // namespace smith
