/*
 * Fills an image with palette indices by giving each target pixel the first non-zero index in its
 * span of the framebuffer, and gathers the mode's sixteen colours that those indices select.
 */
#include "hosts/terminal/scaled_picture.h"

#include "hosts/terminal/pixel_spans.h"

namespace smith::terminal {

namespace {

// The first lit pixel of the span, black when none is.
std::uint8_t spanColour(const Framebuffer& screen, PixelSpan xs, PixelSpan ys) {
    // Rows are searched top down, each from the left, so where several colours share a span the
    // topmost, then leftmost, wins.
    for (int y = ys.begin; y < ys.end; ++y) {
        for (int x = xs.begin; x < xs.end; ++x) {
            if (const std::uint8_t colour = screen.at(x, y); colour != 0) {
                return colour;
            }
        }
    }
    return 0;
}

}  // namespace

ScreenPalette paletteOfMode() {
    ScreenPalette palette{};
    for (std::size_t index = 0; index < palette.size(); ++index) {
        palette[index] = paletteColor(static_cast<std::uint8_t>(index));
    }
    return palette;
}

void scalePicture(const Framebuffer& screen, int widthPx, int heightPx,
                  std::vector<std::uint8_t>& scaled) {
    scaled.resize(static_cast<std::size_t>(widthPx * heightPx));
    for (int y = 0; y < heightPx; ++y) {
        const PixelSpan ys = spanOf(y, heightPx, screen.height);
        for (int x = 0; x < widthPx; ++x) {
            // Halving a width of 640 to 320, target x = 1 covers source columns 2 and 3.
            scaled[static_cast<std::size_t>(y * widthPx + x)] =
                spanColour(screen, spanOf(x, widthPx, screen.width), ys);
        }
    }
}

}  // namespace smith::terminal
