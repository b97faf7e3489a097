// The platform's side of the frame contract (platform/frame.h): moving the generations on
// and reporting calls to the installed listener. Not part of the platform API.
#pragma once

#include "platform/frame.h"

namespace smith::platform {

// Every operation that changes what the kernel or the console shows calls one of these.
void graphicsChanged();
void consoleChanged();

// installHost sets the host's listener, or none.
void setTraceListener(TraceListener* listener);
TraceListener* traceListener();

// Every public platform call tests `listening()` first, so that without a listener no
// event is built.
inline bool listening() {
    return traceListener() != nullptr;
}
// Out of line, so that the browser build can tell Asyncify once that no listener
// waits, and the drawing calls that report here need no instrumentation for a wait.
void emitTrace(const TraceEvent& event);

}  // namespace smith::platform
