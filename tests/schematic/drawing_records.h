// The schematic's strokes written out by hand, as the records the kernel's trace must
// show, and the small fixture that puts the kernel into a graphics mode for a test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "scripted_host.h"
#include "startup_state.h"

namespace smith::testing {

// One drawing record, as compared: the fields the trace fills for its op.
struct Drawn {
    TraceOp op;
    // Fields an op does not use stay zero on both sides. The order matters to the braced records
    // in the tests: a sixth item is value, as for a text mode, and a seventh is color, as for a
    // pixel.
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int32_t value = 0, color = 0;
    std::string text{};

    // Compares every field, so a line drawn from the other end is a different record even though
    // it covers the same pixels.
    bool operator==(const Drawn&) const = default;
};

// The test framework uses this to print records when a comparison fails. It must stay in the
// namespace of Drawn to be found.
inline std::ostream& operator<<(std::ostream& out, const Drawn& drawn) {
    return out << "{op " << static_cast<int>(drawn.op) << " (" << drawn.x1 << ", " << drawn.y1
               << ")-(" << drawn.x2 << ", " << drawn.y2 << ") value " << drawn.value << " color "
               << drawn.color << " \"" << drawn.text << "\"}";
}

using Drawing = std::vector<Drawn>;

// Appends in call order. The two arguments must be different objects, because inserting a vector's
// own range into itself is not allowed.
inline Drawing& operator+=(Drawing& drawing, const Drawing& more) {
    drawing.insert(drawing.end(), more.begin(), more.end());
    return drawing;
}

struct Point {
    int x, y;
};

// Needs at least one point; n points give n - 1 line records, and a single point gives none.
inline Drawing polyline(std::initializer_list<Point> points) {
    Drawing lines;
    const Point* from = points.begin();
    // from takes the point that to held before the increment, so each line starts where the last
    // one ended.
    for (const Point* to = from + 1; to != points.end(); from = to++) {
        lines.push_back({TraceOp::line, from->x, from->y, to->x, to->y});
    }
    return lines;
}

inline Drawing box(int x1, int y1, int x2, int y2) {
    return {{TraceOp::rectangle, x1, y1, x2, y2}};
}

// A text record has only a start point, so x2 and y2 remain zero.
inline Drawing text(int x, int y, std::string characters) {
    return {{TraceOp::outText, x, y, 0, 0, 0, 0, std::move(characters)}};
}

// Four lines hang from the given row. For row 100 they are (35,100)-(65,100), (65,100)-(60,105),
// (50,100)-(45,105) and (35,100)-(30,105).
inline Drawing groundAt(int row) {
    Drawing ground = polyline({{35, row}, {65, row}, {60, row + 5}});
    ground += polyline({{50, row}, {45, row + 5}});
    ground += polyline({{35, row}, {30, row + 5}});
    return ground;
}

// Cell coordinates to screen coordinates: the cells stand side by side from row 0.
inline Drawing shiftedRight(Drawing drawing, int columns) {
    // Works on its own copy and changes columns only. Moving box(10, 26, 90, 34) by 300 gives
    // columns 310 and 390 with the same rows.
    for (Drawn& drawn : drawing) {
        drawn.x1 += columns;
        // Texts keep x2 at zero, as in the trace; shifting it would make every caption outside the
        // first cell differ.
        if (drawn.op != TraceOp::outText) {
            drawn.x2 += columns;
        }
    }
    return drawing;
}

// Names the expected picture, which depends on both the kind and the link of a part. The value
// none stands for a slot where no strokes are expected.
enum class Symbol {
    none,
    seriesCapacitor,
    shuntCapacitor,
    seriesInductor,
    shuntInductor,
    seriesResistor,
    shuntResistor,
    line,
    openStub,
    shortedStub,
    seriesReactance,
    shuntReactance,
    wire,
};

// The load fills the leftmost cell, so these coordinates are already screen coordinates. Its
// ground sits at row 130, below the row 100 used by the shunt parts.
inline Drawing loadDrawing() {
    Drawing drawing = polyline({{50, 30}, {100, 30}});
    drawing +=
        polyline({{50, 30}, {50, 50}, {35, 54}, {65, 62}, {35, 70}, {65, 78}, {50, 82}, {50, 100}});
    drawing += box(30, 100, 70, 120);
    drawing += text(46, 107, "X");
    drawing += text(15, 70, "R");
    drawing += polyline({{50, 120}, {50, 130}});
    drawing += groundAt(130);
    drawing += text(30, 10, "LOAD");
    return drawing;
}

// The strokes of one symbol in cell coordinates, in drawing order.
inline Drawing symbolDrawing(Symbol symbol) {
    // The through line comes first in each shunt part, in both stubs and in the wire.
    const Drawing signalLine = polyline({{0, 30}, {100, 30}});
    Drawing drawing;
    switch (symbol) {
        case Symbol::none:
            break;
        case Symbol::seriesCapacitor:
            drawing = polyline({{0, 30}, {45, 30}});
            drawing += polyline({{45, 22}, {45, 38}});
            // The second plate runs upwards while the first runs downwards. The ends must not be
            // swapped, since the comparison covers direction.
            drawing += polyline({{53, 38}, {53, 22}});
            drawing += polyline({{53, 30}, {100, 30}});
            break;
        case Symbol::shuntCapacitor:
            drawing = signalLine;
            drawing += polyline({{50, 30}, {50, 60}});
            drawing += polyline({{40, 60}, {60, 60}});
            // As with the series form, the second plate is recorded in the opposite direction,
            // here from right to left.
            drawing += polyline({{60, 64}, {40, 64}});
            drawing += polyline({{50, 64}, {50, 100}});
            drawing += groundAt(100);
            break;
        case Symbol::seriesInductor:
            // Twenty points give nineteen lines: three equal humps starting at columns 26, 42 and
            // 58, joined by short pieces on the signal row.
            drawing =
                polyline({{0, 30},  {26, 30}, {26, 23}, {30, 21}, {34, 21}, {38, 23}, {38, 30},
                          {42, 30}, {42, 23}, {46, 21}, {50, 21}, {54, 23}, {54, 30}, {58, 30},
                          {58, 23}, {62, 21}, {66, 21}, {70, 23}, {70, 30}, {100, 30}});
            break;
        case Symbol::shuntInductor:
            drawing = signalLine;
            drawing +=
                polyline({{50, 30}, {50, 50}, {62, 50}, {66, 52}, {66, 54}, {62, 56}, {50, 56},
                          {50, 58}, {62, 58}, {66, 60}, {66, 62}, {62, 64}, {50, 64}, {50, 66},
                          {62, 66}, {66, 68}, {66, 70}, {62, 72}, {50, 72}, {50, 74}, {50, 100}});
            drawing += groundAt(100);
            break;
        case Symbol::seriesResistor:
            drawing = polyline(
                {{0, 30}, {26, 30}, {32, 23}, {44, 37}, {56, 23}, {68, 37}, {74, 30}, {100, 30}});
            break;
        case Symbol::shuntResistor:
            drawing = signalLine;
            drawing += polyline(
                {{50, 30}, {50, 50}, {35, 54}, {65, 62}, {35, 70}, {65, 78}, {50, 82}, {50, 100}});
            drawing += groundAt(100);
            break;
        case Symbol::line:
            drawing = polyline({{0, 30}, {10, 30}});
            drawing += polyline({{90, 30}, {100, 30}});
            drawing += box(10, 26, 90, 34);
            break;
        case Symbol::openStub:
        case Symbol::shortedStub:
            drawing = signalLine;
            drawing += polyline({{50, 30}, {50, 40}});
            drawing += box(42, 40, 58, 90);
            // The open stub ends with its box at row 90; only the shorted one goes on to the
            // ground.
            if (symbol == Symbol::shortedStub) {
                drawing += polyline({{50, 90}, {50, 100}});
                drawing += groundAt(100);
            }
            break;
        case Symbol::seriesReactance:
            drawing = polyline({{0, 30}, {25, 30}});
            drawing += polyline({{75, 30}, {100, 30}});
            drawing += box(25, 20, 75, 40);
            drawing += text(49, 27, "X");
            break;
        case Symbol::shuntReactance:
            drawing = signalLine;
            drawing += polyline({{50, 30}, {50, 50}});
            drawing += polyline({{50, 80}, {50, 100}});
            drawing += box(32, 50, 68, 80);
            drawing += groundAt(100);
            // The letter follows the ground here, whereas in the load the letters come before it.
            // The order is part of what is compared.
            drawing += text(49, 60, "X");
            break;
        case Symbol::wire:
            drawing = signalLine;
            drawing += text(30, 35, "(wire)");
            break;
    }
    return drawing;
}

// The records of the ops a drawing consists of, in call order.
inline Drawing recordedDrawing(const ScriptedHost& host, std::initializer_list<TraceOp> ops) {
    // Keeps the order across all the listed ops and drops the rest. Each op should be listed once,
    // because an event is added for every match in the list.
    Drawing drawing;
    for (const RecordedEvent& event : host.events()) {
        for (TraceOp op : ops) {
            if (event.op == op) {
                drawing.push_back({event.op, event.x1, event.y1, event.x2, event.y2, event.value,
                                   event.color, event.text});
            }
        }
    }
    return drawing;
}

// A fresh platform and records, the three drivers registered and the adapter's
// graphics entered, then back in text mode 2 as start-up leaves it.
inline void startInTextMode(ScriptedHost& host) {
    startFresh(host);
    // A failed assertion leaves only this function, which is why it returns void. The calling test
    // is marked as failed but runs on.
    ASSERT_EQ(detectGraphicsAndReturnToText(), kGraphicsOk);
}

}  // namespace smith::testing
