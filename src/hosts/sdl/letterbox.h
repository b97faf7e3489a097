// Where the emulated screen lands in the window. Every picture the PC shows (640 x 200
// graphics, 720 x 348 Hercules, the 80 x 25 text page) filled a 4:3 monitor, so each is
// shown as a 4:3 picture, as large as the window allows, centred between black bars.
#pragma once

#include <algorithm>

#include "hosts/console_picture/pixel_size.h"

namespace smith::sdl {

inline constexpr int kAspectWidth = 4;
inline constexpr int kAspectHeight = 3;

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest 4:3 rectangle inside an area, centred; sides rounded to the nearest pixel.
constexpr PixelRect fourByThreeRect(console_picture::PixelSize area) {
    if (area.width <= 0 || area.height <= 0) {
        return {};
    }
    PixelRect rect;
    if (area.width * kAspectHeight > area.height * kAspectWidth) {  // wider: bars left and right
        rect.height = area.height;
        rect.width = (area.height * kAspectWidth + kAspectHeight / 2) / kAspectHeight;
    } else {  // taller: bars above and below
        rect.width = area.width;
        rect.height = (area.width * kAspectHeight + kAspectWidth / 2) / kAspectWidth;
    }
    rect.x = (area.width - rect.width) / 2;
    rect.y = (area.height - rect.height) / 2;
    return rect;
}

// The window at scale 1: a 4:3 picture as wide as the adapter's widest screen, so
// that no column of it is lost.
constexpr console_picture::PixelSize scaleOneWindowSize(int screenWidth) {
    return {screenWidth, screenWidth * kAspectHeight / kAspectWidth};
}

struct WholeScale {
    int x = 1;
    int y = 1;
};

// The smallest whole factors that make a source picture at least as large as the target
// in each direction, each at least 1. Scaling by these with nearest neighbour keeps every
// source pixel a sharp block; the last, smaller step to the target then blends only the
// block edges.
constexpr WholeScale wholeScaleCovering(console_picture::PixelSize source,
                                        console_picture::PixelSize target) {
    auto covering = [](int from, int to) {
        return from <= 0 ? 1 : std::max(1, (to + from - 1) / from);
    };
    return {covering(source.width, target.width), covering(source.height, target.height)};
}

}  // namespace smith::sdl
