/*
 * Draws the way from the load to the input as one arc per part, then a mark and a letter at each
 * node. The impedances at the nodes come from the network's evaluation; between two of them each
 * arc is followed by changing a single part gradually and turning every intermediate value into a
 * reflection coefficient. All pixels and letters go into the layer passed in, so the caller can
 * take the whole path off again. Arcs are finished before the first mark, and the letters already
 * placed steer where the next one goes.
 */
#include "chart/match_path.h"

#include <cmath>
#include <cstddef>
#include <string_view>

#include "calc/part_kinds.h"
#include "chart/kept_pixels.h"
#include "chart/pixel_walk.h"
#include "platform/graphics.h"

namespace smith {

namespace {

constexpr std::int16_t kArcColor = 14;   // yellow, apart from the grid and the bars
constexpr std::int16_t kMarkColor = 15;  // the nodes as the texts are: white
constexpr int kMarkArmColumns = 2;       // a small plus: two columns either side
constexpr int kMarkArmRows = 1;          // and a row above and below
constexpr char kLoadLetter = 'L';

// A letter's cell beside its node: right of it and above, else the other three corners,
// clear of the mark's arms and the input's bar.
struct Offset {
    int x;
    int y;
};
// Added to the node to give the cell's top-left corner, in order of preference: a node at (100,
// 50) tries (104, 41), (89, 41), (104, 52), then (89, 52).
constexpr Offset kLetterOffsets[] = {{4, -9}, {-11, -9}, {4, 2}, {-11, 2}};

Reflection gammaOf(Impedance z, double chartZ0) {
    return reflectionOf(z, chartZ0);
}

// How far along a line the path goes: its length less the whole half waves in it, each
// of which takes the point once round its circle and back to where it was.
double drawnLineLength(const PartSlot& line, const AnalysisFrequency& at) {
    const double halfWaveInches = at.speedOfLight * line.velocityFactor / (2 * at.frequencyMHz);
    // With a half wave of 100 inches, a line of 250 is drawn as 50, sparing two full turns over
    // the same pixels. A half wave of 0 would make fmod return NaN, so the length is then left as
    // it is.
    return halfWaveInches > 0 ? std::fmod(line.value, halfWaveInches) : line.value;
}

// Visits the pixels of one part's arc, with t running from 0 at the node before the part to 1 at
// the node after it. What grows with t depends on the part: a line's length, a shunt part's
// admittance or a series part's impedance.
template <typename Visit>
void walkArc(const PartSlot& part, Impedance from, Impedance to, double chartZ0,
             const AnalysisFrequency& at, Visit&& visit) {
    const Reflection start = gammaOf(from, chartZ0);
    const Reflection end = gammaOf(to, chartZ0);
    // The ends are the nodes' own values, not recomputed ones, so neighbouring arcs meet exactly
    // where the marks are put.
    const auto ends = [&](double t, auto&& between) {
        return t <= 0 ? start : (t >= 1 ? end : between(t));
    };
    if (part.kind == PartKind::line) {
        const double length = drawnLineLength(part, at);
        walkPixels(
            [&](double t) {
                return ends(t, [&](double along) {
                    // A copy with only its length changed, so the line's other properties still
                    // count: halfway along a drawn length of 50 it is evaluated as a line of 25.
                    PartSlot shorter = part;
                    shorter.value = along * length;
                    return gammaOf(throughPart(from, shorter, at), chartZ0);
                });
            },
            visit);
        return;
    }
    // A stub hangs across the line whatever its link says. Admittances in parallel add, so a shunt
    // part moves the admittance in a straight line from one node's value to the other's.
    const bool shunt = part.kind == PartKind::stub || part.link == kLinkShunt;
    if (shunt) {
        const Admittance a = admittanceOf(from);
        const Admittance b = admittanceOf(to);
        walkPixels(
            [&](double t) {
                return ends(t, [&](double along) {
                    return reflectionOfAdmittance(
                        {a.conductanceSiemens +
                             along * (b.conductanceSiemens - a.conductanceSiemens),
                         a.susceptanceSiemens +
                             along * (b.susceptanceSiemens - a.susceptanceSiemens)},
                        chartZ0);
                });
            },
            visit);
        return;
    }
    walkPixels(
        [&](double t) {
            // In series the impedances add: from 50+j0 to 50+j40 ohms, t = 0.5 gives 50+j20.
            // Resistance is interpolated as well, so a part with loss is followed too.
            return ends(t, [&](double along) {
                return gammaOf(
                    {from.resistanceOhms + along * (to.resistanceOhms - from.resistanceOhms),
                     from.reactanceOhms + along * (to.reactanceOhms - from.reactanceOhms)},
                    chartZ0);
            });
        },
        visit);
}

void drawMark(KeptPixels& layer, ScreenPoint node) {
    for (int dx = -kMarkArmColumns; dx <= kMarkArmColumns; ++dx) {
        layer.put(node.x + dx, node.y, kMarkColor);
    }
    // The step visits only -1 and +1, as the row above has already drawn the centre; this holds
    // while the arm is one row long.
    for (int dy = -kMarkArmRows; dy <= kMarkArmRows; dy += 2 * kMarkArmRows) {
        layer.put(node.x, node.y + dy, kMarkColor);
    }
}

struct Cell {
    int left;
    int top;
};

ScreenBox boxOf(Cell cell) {
    return textBox(cell.left, cell.top, 1);
}

bool cellOnScreen(Cell cell) {
    const Framebuffer& screen = framebuffer();
    const ScreenBox box = boxOf(cell);
    return box.left >= 0 && box.top >= 0 && box.right < screen.width && box.bottom < screen.height;
}

// The first corner clear of the letters placed and of the chart's texts; else clear of
// the letters; else the first on the screen.
Cell letterCell(ScreenPoint node, std::span<const Cell> placed, TextPlaceTest touchesText) {
    const auto clearOfLetters = [&](Cell cell) {
        for (const Cell& other : placed) {
            if (boxOf(cell).touches(boxOf(other))) {
                return false;
            }
        }
        return true;
    };
    const auto clearOfTexts = [&](Cell cell) {
        const ScreenBox box = boxOf(cell);
        // Without a test there are no texts to avoid.
        return touchesText == nullptr || !touchesText(box.left, box.top, box.right, box.bottom);
    };
    // A left of -1 means nothing found yet. Each fallback is set once, so the earliest corner in
    // the table wins; if no corner is on the screen, -1 is returned and the caller leaves the
    // letter out.
    Cell fallback{-1, -1};
    Cell lettersOnly{-1, -1};
    for (const Offset& offset : kLetterOffsets) {
        const Cell cell{node.x + offset.x, node.y + offset.y};
        if (!cellOnScreen(cell)) {
            continue;
        }
        if (clearOfLetters(cell) && clearOfTexts(cell)) {
            return cell;
        }
        if (lettersOnly.left < 0 && clearOfLetters(cell)) {
            lettersOnly = cell;
        }
        if (fallback.left < 0) {
            fallback = cell;
        }
    }
    return lettersOnly.left >= 0 ? lettersOnly : fallback;
}

}  // namespace

NodePoints nodePoints(const NodeImpedances& nodes, double chartZ0) {
    NodePoints points{};
    // Node 0 is the load and node n lies behind slot n, so a part's arc runs from node n - 1 to
    // node n.
    for (std::size_t node = 0; node < nodes.size(); ++node) {
        const Reflection gamma = gammaOf(nodes[node], chartZ0);
        points[node] = gammaToScreen(gamma.re, gamma.im);
    }
    return points;
}

bool slotHoldsPart(const PartSlot& slot) {
    // A kind with no evaluate function changes nothing on the way, so its slot gets no arc, mark
    // or letter.
    return partKindInfo(slot.kind).evaluate != nullptr;
}

char nodeLetter(std::int16_t slot) {
    return slot == 0 ? kLoadLetter : slotLetter(slot);
}

void drawMatchPath(KeptPixels& layer, const Network& network, TextPlaceTest touchesText) {
    const NodeImpedances nodes = nodeImpedances(network);
    const AnalysisFrequency at = analysisFrequency(network);
    for (std::int16_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        const PartSlot& part = network.slots[static_cast<std::size_t>(slot)];
        if (slotHoldsPart(part)) {
            walkArc(part, nodes[static_cast<std::size_t>(slot - 1)],
                    nodes[static_cast<std::size_t>(slot)], network.chartZ0, at,
                    [&](ScreenPoint pixel) { layer.put(pixel.x, pixel.y, kArcColor); });
        }
    }
    // A second pass, since an arc drawn later would run over the marks and letters of earlier
    // nodes.
    const NodePoints points = nodePoints(nodes, network.chartZ0);
    // Room for one letter per node, the load's included, so the count cannot pass the end.
    std::array<Cell, kLastPartSlot + 1> placed{};
    std::size_t placedCount = 0;
    for (std::int16_t slot = 0; slot <= kLastPartSlot; ++slot) {
        const auto node = static_cast<std::size_t>(slot);
        if (slot != 0 && !slotHoldsPart(network.slots[node])) {
            continue;
        }
        drawMark(layer, points[node]);
        const Cell cell =
            letterCell(points[node], std::span(placed.data(), placedCount), touchesText);
        if (cell.left >= 0) {
            // A local is enough: the layer's entries record how many characters were written, not
            // the text.
            const char letter = nodeLetter(slot);
            layer.write(cell.left, cell.top, std::string_view(&letter, 1));
            placed[placedCount++] = cell;
        }
    }
}

}  // namespace smith
