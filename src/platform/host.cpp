/*
 * Holds a non-owning pointer to the installed host, which must therefore outlive the platform
 * calls that reach it.
 */
#include "platform/host.h"

#include <cassert>

#include "frame_internal.h"

namespace smith {

namespace {
Host* installedHost = nullptr;
}

void installHost(Host& newHost) {
    installedHost = &newHost;
    platform::setTraceListener(newHost.traceListener());
}

Host& host() {
    assert(installedHost != nullptr && "installHost must run before the program");
    return *installedHost;
}

}  // namespace smith
