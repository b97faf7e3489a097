// The size of a picture in pixels: a text page, a screen, a window's area.
#pragma once

namespace smith::console_picture {

struct PixelSize {
    int width = 0;
    int height = 0;
};

}  // namespace smith::console_picture
