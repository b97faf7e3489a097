// The path of a match: from the load's point, the arc that each part adds, in ladder
// order, to the input's point. A series reactance moves along its circle of constant r, a
// shunt one (and a stub) along constant g, a series resistor along constant x, a shunt
// one along constant b, a line round the circle about its own Z0's point; each from its
// start node to its end node the way the part moves, the short way round.
#pragma once

#include <array>
#include <cstdint>

#include "calc/network.h"
#include "chart/chart_grid.h"

namespace smith {

class KeptPixels;

// The screen point of every node, indexed as NodeImpedances: 0 the load, k after slot k.
using NodePoints = std::array<ScreenPoint, kLastPartSlot + 1>;
NodePoints nodePoints(const NodeImpedances& nodes, double chartZ0);

// Whether a slot adds a node of its own to the path (a wire adds none).
bool slotHoldsPart(const PartSlot& slot);

// The node's letter: L for the load, a to e after the parts A to E.
char nodeLetter(std::int16_t slot);

// Whether a rectangle of the screen (corners included) touches a text that a letter must
// not cover: the letters leave the chart's labels readable, on the screen and to a
// screen reader.
using TextPlaceTest = bool (*)(int left, int top, int right, int bottom);

// The arcs, then a mark and a letter at every node, into `layer`.
void drawMatchPath(KeptPixels& layer, const Network& network, TextPlaceTest touchesText);

}  // namespace smith
