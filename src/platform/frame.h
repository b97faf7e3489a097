// The frame contract between the platform and its hosts: how a host learns that the PC's
// screen changed, and how it hears of every platform call when it needs them.
//
// Changes. The graphics kernel and the console each keep a generation number that every
// operation changing what they show moves on: a mode entered or left, a drawing call
// (pixel, line, rectangle, bar, text, cleared viewport), a console line, a cleared or
// scrolled page, an echoed or erased character, the cursor shown or hidden. A host keeps
// the generation it last showed and, before showing again, asks whether the current one
// differs; equal generations mean an identical screen, so there is nothing to redraw or
// compare. The numbers only grow (a reset moves them on too), so a host that starts from
// a default FrameGeneration redraws once. Only equality carries meaning: how far a
// number moved says nothing about how much changed.
//
// Calls. A host that needs the platform calls themselves (the headless trace, the texts a
// terminal lays over its braille picture) answers Host::traceListener with a listener;
// installHost takes it, and every platform call is then reported to it in call order.
// A host without a listener costs the platform nothing beyond a pointer test.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace smith {

struct FrameGeneration {
    std::uint64_t graphics = 0;  // the framebuffer, its mode, graphics on or off
    std::uint64_t console = 0;   // the cells, the cursor, the text mode

    bool operator==(const FrameGeneration&) const = default;
};

// The generations now. Called by a host when it is about to show the screen.
FrameGeneration frameGeneration();

// Receives every platform call as a trace record, in call order, while installed.
class TraceListener {
  public:
    virtual ~TraceListener() = default;
    // `event.text` lives only for the call.
    virtual void traceEvent(const TraceEvent& event) = 0;
};

}  // namespace smith
