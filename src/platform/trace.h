// Emitting trace records. Every public platform call checks `tracing()` first, so a
// host that does not trace costs one virtual call and no event building.
#pragma once

#include "platform/host.h"

namespace smith::platform {

inline bool tracing() {
    return host().tracing();
}
inline void emitTrace(const TraceEvent& event) {
    host().trace(event);
}

}  // namespace smith::platform
