/*
 * Keeps the two change counters and the single listener pointer that the kernel and the console
 * share.
 */
#include "platform/frame.h"

#include "frame_internal.h"

namespace smith {

namespace {
FrameGeneration generation;
TraceListener* listener = nullptr;
}  // namespace

FrameGeneration frameGeneration() {
    return generation;
}

namespace platform {

void graphicsChanged() {
    ++generation.graphics;
}

void consoleChanged() {
    ++generation.console;
}

void setTraceListener(TraceListener* newListener) {
    listener = newListener;
}

TraceListener* traceListener() {
    return listener;
}

// The pointer is used untested, so call this only when listening() is true.
void emitTrace(const TraceEvent& event) {
    listener->traceEvent(event);
}

}  // namespace platform

}  // namespace smith
