// A graphics screen as a sixel image, for terminals that draw them: the framebuffer
// scaled to the image's pixel size, in the mode's own palette.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/terminal/scaled_picture.h"
#include "platform/graphics.h"

namespace smith::terminal {

#ifdef SMITH_WITH_SIXEL
inline constexpr bool kSixelBuiltIn = true;
#else
inline constexpr bool kSixelBuiltIn = false;
#endif

class SixelEncoder {
  public:
    SixelEncoder();
    ~SixelEncoder();
    SixelEncoder(const SixelEncoder&) = delete;
    SixelEncoder& operator=(const SixelEncoder&) = delete;

    // Appends the image (a whole DCS sequence) of `screen` scaled to widthPx x heightPx;
    // a pixel shrunk into a smaller image keeps its colour over the black around it, so
    // no dot is lost. False when this build has no sixel encoder or encoding failed.
    bool encode(const Framebuffer& screen, const ScreenPalette& palette, int widthPx, int heightPx,
                std::string& out);

  private:
    struct Library;  // the encoder library's objects, when it is built in

    std::vector<std::uint8_t> scaled_;
    Library* library_ = nullptr;
};

}  // namespace smith::terminal
