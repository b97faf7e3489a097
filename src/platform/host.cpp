#include "platform/host.h"

#include <cassert>

namespace smith {

namespace {
Host* installedHost = nullptr;
}

void installHost(Host& newHost) {
    installedHost = &newHost;
}

Host& host() {
    assert(installedHost != nullptr && "installHost must run before the program");
    return *installedHost;
}

}  // namespace smith
