// A graphics screen scaled to the pixel size of an image for the terminal, in the
// framebuffer's own colour indices. A pixel shrunk into a smaller image keeps its colour
// over the black around it, so no chart dot is lost.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics.h"

namespace smith::terminal {

using ScreenPalette = std::array<Rgb, 16>;

// The current mode's colours, for the images of its framebuffer.
ScreenPalette paletteOfMode();

// `scaled` becomes widthPx x heightPx indices, rows one after the other.
void scalePicture(const Framebuffer& screen, int widthPx, int heightPx,
                  std::vector<std::uint8_t>& scaled);

}  // namespace smith::terminal
