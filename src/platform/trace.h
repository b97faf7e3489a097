// Emitting trace records. Every public platform call checks `tracing()` first, so a
// host that does not trace costs one virtual call and no event building.
#pragma once

#include "platform/host.h"

namespace smith::platform {

// Counts every public platform call (each one asks tracing() first), so that the key
// wait can tell a bare polling loop, which may sleep until an event, from one that
// draws, sounds or delays between its polls.
inline unsigned platformCalls = 0;

inline bool tracing() {
    ++platformCalls;
    return host().tracing();
}
inline void emitTrace(const TraceEvent& event) {
    host().trace(event);
}

}  // namespace smith::platform
