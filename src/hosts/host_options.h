// What the command line says about the PC the tutorial runs on; every host takes it.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace smith {

// How the terminal host draws graphics screens; automatic asks the terminal and takes
// the first it has of kitty graphics, sixel images and braille.
enum class TerminalGraphics : std::uint8_t { automatic, kitty, sixel, braille };

struct HostOptions {
    Adapter adapter = Adapter::vga;  // already resolved from --adapter (auto decided by main)
    bool mute = false;
    bool fullscreen = false;
    int scale = 0;  // initial window scale; 0 lets the host choose
    TerminalGraphics terminalGraphics = TerminalGraphics::automatic;
};

}  // namespace smith
