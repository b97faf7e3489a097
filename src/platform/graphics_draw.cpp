// The drawing operations: viewport, pixels, lines, rectangles, bars and text. Every
// coordinate is relative to the viewport origin; every pixel is clipped.
#include "platform/graphics_draw.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "frame_internal.h"
#include "graphics_internal.h"
#include "platform/font8x8.h"
#include "platform/graphics.h"

namespace smith {

namespace {

using platform::GraphicsKernel;
using platform::kernel;
using platform::ScreenRect;

// Edges are inclusive, so rectangles that miss each other come out with left > right or top >
// bottom, which contains and fillArea both treat as empty. Columns 0..99 against 200..299 give
// left 200, right 99.
ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The -1 turns a size into inclusive edges: 640 x 350 gives 0, 0, 639, 349. The default screen, 0
// wide and 0 high, gives right and bottom -1, an empty area.
ScreenRect wholeScreen() {
    const Framebuffer& screen = kernel().screen;
    return {0, 0, screen.width - 1, screen.height - 1};
}

bool contains(const ScreenRect& area, int x, int y) {
    return x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
}

// The only bounds test before the pixel write. It relies on clipArea lying within the screen,
// which updateClipArea ensures; a stale clip area after a mode change could put the index in the
// wrong row or beyond the array.
void plot(int x, int y, std::uint8_t color) {
    GraphicsKernel& k = kernel();
    if (contains(k.clipArea, x, y)) {
        k.screen.pixels[static_cast<std::size_t>(y * k.screen.width + x)] = color;
    }
}

// Does no clipping itself: callers pass an area already cut to the screen.
void fillArea(const ScreenRect& area, std::uint8_t color) {
    // With left beyond right, std::fill would get a reversed range and run on past it. Rows need
    // no such test, since the loop doesn't start when top > bottom.
    if (area.left > area.right) {
        return;
    }
    GraphicsKernel& k = kernel();
    for (int y = area.top; y <= area.bottom; ++y) {
        const auto rowStart = k.screen.pixels.begin() + y * k.screen.width;
        std::fill(rowStart + area.left, rowStart + area.right + 1, color);
    }
}

// Bresenham in screen coordinates. The ends are put in a fixed order first, so a line
// and its reverse set the same pixels.
void drawLine(int x1, int y1, int x2, int y2, std::uint8_t color) {
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const bool xMajor = dx >= dy;
    // Ties in the error term make direction matter. From (0,0) to (4,2) the pixels are (0,0),
    // (1,0), (2,1), (3,1), (4,2); walked from the other end unswapped, they would include (3,2)
    // and (1,1) instead.
    if ((xMajor && x1 > x2) || (!xMajor && y1 > y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int major = xMajor ? dx : dy;
    const int minor = xMajor ? dy : dx;
    // Taken after the swap, when the major axis can only increase; the minor axis alone still
    // needs a sign.
    const int minorStep = xMajor ? (y2 >= y1 ? 1 : -1) : (x2 >= x1 ? 1 : -1);
    int x = x1;
    int y = y1;
    int error = 2 * minor - major;
    // Runs major + 1 times so both ends are set; a line whose ends coincide sets one pixel.
    for (int i = 0; i <= major; ++i) {
        plot(x, y, color);
        if (error > 0) {
            (xMajor ? y : x) += minorStep;
            error -= 2 * major;
        }
        error += 2 * minor;
        ++(xMajor ? x : y);
    }
}

int absoluteX(int x) {
    return kernel().viewport.left + x;
}
int absoluteY(int y) {
    return kernel().viewport.top + y;
}

// Callers test listening() first. Corners are recorded in the order given, with the viewport
// origin added but before clipping.
void traceCorners(TraceOp op, int x1, int y1, int x2, int y2) {
    platform::emitTrace({.op = op,
                         .x1 = absoluteX(x1),
                         .y1 = absoluteY(y1),
                         .x2 = absoluteX(x2),
                         .y2 = absoluteY(y2)});
}

// Text is most of what a sweep step draws, so a glyph that lies wholly inside the clip
// area is written straight into its rows, without a clip test per pixel.
void drawGlyph(char character, int left, int top, std::uint8_t color) {
    const Glyph8x8& rows = glyph8x8(character);
    GraphicsKernel& k = kernel();
    // Two opposite corners suffice because the clip area is a rectangle. With graphics off it is
    // empty, so the glyph goes through plot, which rejects every pixel.
    const bool whollyInside = contains(k.clipArea, left, top) &&
                              contains(k.clipArea, left + kGlyphWidth - 1, top + kGlyphHeight - 1);
    for (int row = 0; row < kGlyphHeight; ++row) {
        const std::uint8_t bits = rows[static_cast<std::size_t>(row)];
        if (bits == 0) {
            continue;
        }
        for (int column = 0; column < kGlyphWidth; ++column) {
            // Bit 7 is column 0, so a row byte of 0x18 sets columns 3 and 4.
            if ((bits & (0x80u >> column)) == 0) {
                continue;
            }
            if (whollyInside) {
                k.screen.pixels[static_cast<std::size_t>((top + row) * k.screen.width + left +
                                                         column)] = color;
            } else {
                plot(left + column, top + row, color);
            }
        }
    }
}

}  // namespace

namespace platform {

void updateClipArea() {
    GraphicsKernel& k = kernel();
    if (!k.active) {
        // The default ScreenRect has right and bottom -1, so it contains no point.
        k.clipArea = {};
        return;
    }
    k.clipArea = k.clipToViewport ? intersect(k.viewport, wholeScreen()) : wholeScreen();
}

}  // namespace platform

void setViewPort(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool clip) {
    if (platform::listening()) {
        // Corners are already screen coordinates, so no origin is added. The record is made before
        // the check, so a rejected viewport is traced too.
        platform::emitTrace({.op = TraceOp::setViewPort, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2});
    }
    GraphicsKernel& k = kernel();
    const ScreenRect requested{x1, y1, x2, y2};
    const ScreenRect screen = wholeScreen();
    if (x1 > x2 || y1 > y2 || !contains(screen, x1, y1) || !contains(screen, x2, y2)) {
        k.lastError = kGraphicsInvalidViewport;
        return;
    }
    k.viewport = requested;
    k.clipToViewport = clip;
    platform::updateClipArea();
    k.positionX = 0;
    k.positionY = 0;
}

void clearViewPort() {
    if (platform::listening()) {
        platform::emitTrace({.op = TraceOp::clearViewPort});
    }
    GraphicsKernel& k = kernel();
    if (k.active) {
        // Uses the viewport rather than clipArea, which is the whole screen when clipping is off.
        // That bypasses the empty clip area of text mode, hence the test of active.
        fillArea(intersect(k.viewport, wholeScreen()), 0);
        platform::graphicsChanged();
    }
    k.positionX = 0;
    k.positionY = 0;
}

void moveTo(std::int16_t x, std::int16_t y) {
    kernel().positionX = x;
    kernel().positionY = y;
}

void outText(std::string_view text) {
    GraphicsKernel& k = kernel();
    const int left = absoluteX(k.positionX);
    const int top = absoluteY(k.positionY);
    if (platform::listening()) {
        platform::emitTrace({.op = TraceOp::outText, .x1 = left, .y1 = top, .text = text});
    }
    int glyphLeft = left;
    for (char character : text) {
        drawGlyph(character, glyphLeft, top, k.drawColor);
        glyphLeft += kGlyphWidth;
    }
    platform::graphicsChanged();
    // Characters without a glyph advance too. With the viewport's left at 100 and position 10,
    // "AB" lands at columns 110 and 118 and leaves the position at 26.
    k.positionX += static_cast<int>(text.size()) * kGlyphWidth;
}

void line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    if (platform::listening()) {
        traceCorners(TraceOp::line, x1, y1, x2, y2);
    }
    drawLine(absoluteX(x1), absoluteY(y1), absoluteX(x2), absoluteY(y2), kernel().drawColor);
    platform::graphicsChanged();
}

void rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    if (platform::listening()) {
        traceCorners(TraceOp::rectangle, x1, y1, x2, y2);
    }
    const int left = absoluteX(x1);
    const int top = absoluteY(y1);
    const int right = absoluteX(x2);
    const int bottom = absoluteY(y2);
    const std::uint8_t color = kernel().drawColor;
    // Sides go through drawLine, so corners may come in any order, and a side outside the clip
    // area simply sets nothing.
    drawLine(left, top, right, top, color);
    drawLine(right, top, right, bottom, color);
    drawLine(right, bottom, left, bottom, color);
    drawLine(left, bottom, left, top, color);
    platform::graphicsChanged();
}

void putPixel(std::int16_t x, std::int16_t y, std::int16_t color) {
    if (platform::listening()) {
        platform::emitTrace(
            {.op = TraceOp::putPixel, .x1 = absoluteX(x), .y1 = absoluteY(y), .color = color});
    }
    // The trace keeps the colour number as requested; the framebuffer gets the index it maps to in
    // the current mode.
    plot(absoluteX(x), absoluteY(y), platform::mapColor(color));
    platform::graphicsChanged();
}

// Any pattern other than empty fills solid: the kernel has no hatched patterns.
void setFillStyle(std::int16_t pattern, std::int16_t color) {
    if (platform::listening()) {
        platform::emitTrace({.op = TraceOp::setFillStyle, .value = pattern, .color = color});
    }
    kernel().fillPattern = pattern;
    // Mapped here, once, so bar uses the index that was right for the mode in force at this call.
    kernel().fillColor = platform::mapColor(color);
}

void bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    if (platform::listening()) {
        traceCorners(TraceOp::bar, x1, y1, x2, y2);
    }
    const GraphicsKernel& k = kernel();
    // Sorted because fillArea takes left > right as empty. Both edges are filled: x from 0 to 9
    // covers 10 columns.
    const ScreenRect corners{absoluteX(std::min(x1, x2)), absoluteY(std::min(y1, y2)),
                             absoluteX(std::max(x1, x2)), absoluteY(std::max(y1, y2))};
    fillArea(intersect(corners, k.clipArea), k.fillPattern == kEmptyFill ? 0 : k.fillColor);
    platform::graphicsChanged();
}

ViewportScope::ViewportScope(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    // Rejected corners leave the previous viewport in place, and the destructor still applies the
    // defaults.
    setViewPort(x1, y1, x2, y2, true);
}

ViewportScope::~ViewportScope() {
    // Nothing is saved on entry, so an inner scope's end gives the full screen, not the outer
    // scope's viewport, and a fill style set inside is lost.
    graphDefaults();
}

}  // namespace smith
