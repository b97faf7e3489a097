/*
 * Draws pixels and text over the screen while recording what was there, so that remove can take it
 * all off again. Records form a stack: the drawing methods push before they draw, and remove pops
 * from the newest back. What has no room in the stack is not drawn, so nothing is left behind.
 */
#include "chart/kept_pixels.h"

#include "calc/readouts.h"
#include "chart/sweep_plot.h"
#include "platform/font8x8.h"
#include "platform/graphics.h"

namespace smith {

namespace {

constexpr std::uint8_t kBackground = 0;

bool onScreen(int x, int y) {
    const Framebuffer& screen = framebuffer();
    return x >= 0 && y >= 0 && x < screen.width && y < screen.height;
}

}  // namespace

bool KeptPixels::keep(int x, int y, std::uint8_t under, Kind kind) {
    if (count_ == kCapacity) {
        return false;
    }
    entries_[count_++] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), under, kind};
    return true;
}

void KeptPixels::put(int x, int y, std::int16_t color) {
    // The order matters: the position is checked before the screen is read, and the old colour is
    // recorded before it is overwritten.
    if (onScreen(x, y) && keep(x, y, framebuffer().at(x, y), Kind::pixel)) {
        putPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), color);
    }
}

void KeptPixels::putUnder(int x, int y, std::int16_t color) {
    if (onScreen(x, y) && framebuffer().at(x, y) == kBackground) {
        put(x, y, color);
    }
}

void KeptPixels::write(int x, int y, std::string_view text) {
    const int width = kGlyphWidth * static_cast<int>(text.size());
    const int right = x + width - 1;
    const int bottom = y + kGlyphHeight - 1;
    // One entry for each pixel of the cells plus one for the text itself. Room for the worst case
    // is required up front, so a text is drawn whole or not at all.
    const std::size_t mostKept = static_cast<std::size_t>(width * kGlyphHeight) + 1;
    if (text.empty() || !onScreen(x, y) || !onScreen(right, bottom) ||
        kCapacity - count_ < mostKept) {
        return;
    }
    // Only what is not background: clearing the cells puts the background back.
    const Framebuffer& screen = framebuffer();
    for (int row = y; row <= bottom; ++row) {
        for (int column = x; column <= right; ++column) {
            if (const std::uint8_t under = screen.at(column, row); under != kBackground) {
                keep(column, row, under, Kind::pixel);
            }
        }
    }
    // Pushed after the pixels so that remove clears the cells first and then puts the pixels back.
    // `under` holds the number of characters here, not a colour.
    keep(x, y, static_cast<std::uint8_t>(text.size()), Kind::textCells);
    writeTextAt(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), text);
}

void KeptPixels::remove() {
    while (count_ > 0) {
        // Newest first: a pixel drawn twice gets its second record, then its first, and ends with
        // its original colour.
        const Entry& entry = entries_[--count_];
        switch (entry.kind) {
            case Kind::pixel:
                putPixel(entry.x, entry.y, entry.under);
                break;
            case Kind::textCells:
                clearArea(entry.x, entry.y,
                          static_cast<std::int16_t>(entry.x + kGlyphWidth * entry.under - 1),
                          static_cast<std::int16_t>(entry.y + kGlyphHeight - 1));
                break;
        }
    }
}

}  // namespace smith
