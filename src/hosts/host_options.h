// What the command line says about the PC the tutorial runs on; every host takes it.
#pragma once

#include "platform/host.h"

namespace smith {

struct HostOptions {
    Adapter adapter = Adapter::vga;  // already resolved from --adapter (auto decided by main)
    bool mute = false;
    bool fullscreen = false;
    int scale = 0;  // initial window scale; 0 lets the host choose
};

}  // namespace smith
