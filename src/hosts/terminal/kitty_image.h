// A graphics screen as a kitty graphics image, for the terminals that speak that
// protocol: the framebuffer scaled to the image's pixel size, sent as a PNG with the
// mode's palette, base64 in chunks. Every image has the same id and placement, so a
// new one replaces the last where it stands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/base64.h"
#include "hosts/terminal/scaled_picture.h"
#include "platform/graphics.h"

namespace smith::terminal {

// The id of the start-up query's image (its answer names it) and of every image shown.
inline constexpr int kKittyQueryImageId = 31;
inline constexpr int kKittyImageId = 1;

// Does the terminal speak the protocol? A one-pixel image to check, not keep; a terminal
// that does answers with the query's id and OK.
inline constexpr std::string_view kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
// Takes every image of ours off the screen.
inline constexpr std::string_view kKittyDeleteImages = "\x1b_Ga=d,d=A,q=2\x1b\\";

// The most base64 bytes one command may carry.
inline constexpr std::size_t kKittyChunkBytes = 4096;

class KittyEncoder {
  public:
    // Appends the commands that show `screen` scaled to widthPx x heightPx at the cursor,
    // without moving it. False when the PNG could not be made.
    bool encode(const Framebuffer& screen, const ScreenPalette& palette, int widthPx, int heightPx,
                std::string& out);

  private:
    std::vector<std::uint8_t> scaled_;
    std::vector<std::uint8_t> png_;
    std::string base64_;
};

}  // namespace smith::terminal
