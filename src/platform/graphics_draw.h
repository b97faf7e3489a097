// The graphics kernel's drawing calls: viewport, pixels, lines, rectangles, bars and
// text. Every coordinate is relative to the viewport origin; every pixel is clipped.
#pragma once

#include <cstdint>
#include <string_view>

namespace smith {

// --- Called by every graphics screen, after setGraphMode (platform/graphics.h) -------

// Corners in screen coordinates; clip keeps drawing inside the viewport (the tutorial
// always asks for it; without it only the screen's edge clips). Position moves to the
// new origin. Corners out of order or off the screen change nothing and set
// kGraphicsInvalidViewport.
void setViewPort(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool clip);
// Fills the viewport with colour 0; position (0, 0).
void clearViewPort();
void moveTo(std::int16_t x, std::int16_t y);
// Draws text with its top-left corner at the current position; only the pixels of the
// glyphs are set. The position advances by 8 columns a character.
void outText(std::string_view text);
void line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void putPixel(std::int16_t x, std::int16_t y, std::int16_t color);
void setFillStyle(std::int16_t pattern, std::int16_t color);
void bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);

// A clipping viewport for as long as it lives. When it goes, GraphDefaults gives back the
// full screen and every default: the state the tutorial draws in outside such a scope,
// on every path out of it.
class ViewportScope {
  public:
    ViewportScope(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
    ~ViewportScope();
    ViewportScope(const ViewportScope&) = delete;
    ViewportScope& operator=(const ViewportScope&) = delete;
};

}  // namespace smith
