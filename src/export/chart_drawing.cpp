/*
 * Keeps a graphics screen as a list of items in drawing order and writes it as SVG. record turns
 * trace events into items, or into state (fill colour, viewport) that later events use. Dots are
 * also indexed by position in dotAt_, whose values are places in items_, so the index must be
 * rebuilt when items are removed from the middle of the list. svgElement walks the list from first
 * to last, so later items are painted over earlier ones, and svg puts the XML header before it.
 */
#include "export/chart_drawing.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "export/markup_text.h"
#include "platform/graphics.h"

namespace smith {

namespace {

constexpr int kGlyphSize = 8;           // the kernel's 8 x 8 font, in pixels
constexpr int kGlyphBaseline = 7;       // rows from a text's top to its baseline
constexpr int kDisplayAspectWidth = 4;  // every monitor shows the screen at 4:3
constexpr int kDisplayAspectHeight = 3;
constexpr std::uint8_t kBackgroundIndex = 0;  // what a clear leaves

// Looked up when the SVG is written, since an item keeps a palette index and no colour: a palette
// changed after drawing recolours the items already recorded, as it would on the screen.
std::string colorOf(std::uint8_t index) {
    return colourText(paletteColor(index));
}

// Blanks as no-break spaces: a viewer would fold runs of ordinary ones, and every
// character must keep its 8-pixel cell.
void appendScreenText(std::string& out, std::string_view text) {
    for (std::size_t start = 0; start < text.size();) {
        // Without a further blank, find gives npos and min makes it the end of the text; start
        // then passes the end and the loop stops.
        const std::size_t blank = std::min(text.find(' ', start), text.size());
        appendMarkupText(out, text.substr(start, blank - start));
        if (blank < text.size()) {
            out += "&#160;";
        }
        start = blank + 1;
    }
}

void appendAttribute(std::string& out, const char* name, double value) {
    std::array<char, 32> text;
    std::snprintf(text.data(), text.size(), " %s=\"%g\"", name, value);
    out += text.data();
}

// Puts y in the upper 32 bits and x in the lower ones, so different positions never share a key: x
// 5, y 2 gives 2 * 2^32 + 5. The cast to unsigned matters for a negative x, whose sign bits would
// otherwise spread into the half that holds y.
std::int64_t positionKey(int x, int y) {
    constexpr int kRowBits = 32;
    return (static_cast<std::int64_t>(y) << kRowBits) ^ static_cast<std::uint32_t>(x);
}

}  // namespace

void ChartDrawing::clear() {
    items_.clear();
    dotAt_.clear();
    viewport_ = {0, 0, -1, -1};
    fillIndex_ = 0;
}

void ChartDrawing::record(const TraceEvent& event) {
    const auto corners = [&](Shape shape, std::uint8_t colorIndex) {
        // A line keeps its ends as given, because sorting each axis would change its slope:
        // (0,10)-(10,0) would become (0,0)-(10,10). The other shapes are sorted so that widths and
        // heights come out non-negative.
        if (shape == Shape::line) {
            items_.push_back({shape, event.x1, event.y1, event.x2, event.y2, colorIndex, {}});
            return;
        }
        items_.push_back({shape,
                          std::min(event.x1, event.x2),
                          std::min(event.y1, event.y2),
                          std::max(event.x1, event.x2),
                          std::max(event.y1, event.y2),
                          colorIndex,
                          {}});
    };
    switch (event.op) {
        case TraceOp::putPixel:
            addDot(event);
            break;
        case TraceOp::line:
            corners(Shape::line, drawingColorIndex());
            break;
        case TraceOp::rectangle:
            corners(Shape::outline, drawingColorIndex());
            break;
        case TraceOp::bar:
            corners(Shape::bar, fillIndex_);
            break;
        case TraceOp::setFillStyle:
            // An empty fill paints bars in the background colour, whatever colour the event
            // carries.
            fillIndex_ = event.value == kEmptyFill
                             ? kBackgroundIndex
                             : colorIndexOf(static_cast<std::int16_t>(event.color));
            break;
        case TraceOp::outText: {
            // The right and bottom edges are inclusive, hence the - 1: five characters at x 10 are
            // 40 pixels wide and end at x 49.
            const int width = kGlyphSize * static_cast<int>(event.text.size());
            items_.push_back({Shape::text, event.x1, event.y1, event.x1 + width - 1,
                              event.y1 + kGlyphSize - 1, drawingColorIndex(),
                              std::string(event.text)});
            break;
        }
        case TraceOp::setViewPort:
            viewport_ = {event.x1, event.y1, event.x2, event.y2};
            break;
        case TraceOp::graphDefaults:
            viewport_ = {0, 0, -1, -1};
            break;
        case TraceOp::clearViewPort:
            clearViewport();
            break;
        default:
            break;
    }
}

// A dot of another colour hides the dots it covers; one of the same colour leaves them,
// as the screen would show either. One of the background that covers dots puts back the
// background that lay there (a layer drawn over the chart and taken off again restores
// each pixel), so it is left out too.
void ChartDrawing::addDot(const TraceEvent& event) {
    const std::uint8_t colorIndex = colorIndexOf(static_cast<std::int16_t>(event.color));
    const std::int64_t key = positionKey(event.x1, event.y1);
    std::size_t below = kNoDot;
    if (const auto covered = dotAt_.find(key); covered != dotAt_.end()) {
        below = covered->second;
        if (items_[below].colorIndex != colorIndex) {
            // The chain holds dots of one colour, since a dot of another colour starts a new
            // chain, so all of it is hidden together. Two red dots, then a blue one, then one of
            // the background leave nothing: blue hides both reds, and the background dot hides
            // blue and is not stored.
            for (std::size_t dot = below; dot != kNoDot; dot = items_[dot].dotBelow) {
                items_[dot].hidden = true;
            }
            below = kNoDot;
            if (colorIndex == kBackgroundIndex) {
                // The entry must go with its hidden dots, or the next dot here would be compared
                // with one that no longer shows.
                dotAt_.erase(covered);
                return;
            }
        }
    }
    // The size before push_back is the index the new dot is about to get, so this must stay ahead
    // of it.
    dotAt_[key] = items_.size();
    items_.push_back({Shape::dot, event.x1, event.y1, event.x1, event.y1, colorIndex, {}});
    items_.back().dotBelow = below;
}

// Builds dotAt_ and the chains anew from the order of items_. Hidden dots must have been erased
// first, as they would be linked in like visible ones. With dots at one place in items 2 and 5,
// item 5 gets dotBelow 2 and the map ends at 5.
void ChartDrawing::indexDots() {
    dotAt_.clear();
    for (std::size_t at = 0; at < items_.size(); ++at) {
        Item& item = items_[at];
        if (item.shape != Shape::dot) {
            continue;
        }
        const auto [place, first] = dotAt_.try_emplace(positionKey(item.left, item.top), at);
        item.dotBelow = first ? kNoDot : place->second;
        place->second = at;
    }
}

// The sorting is for lines, whose ends may come in either order.
ChartDrawing::Area ChartDrawing::boundsOf(const Item& item) {
    return {std::min(item.left, item.right), std::min(item.top, item.bottom),
            std::max(item.left, item.right), std::max(item.top, item.bottom)};
}

// Whatever lies wholly inside the cleared area is gone; something only partly inside
// keeps its visible rest under a background bar.
void ChartDrawing::clearViewport() {
    // A negative right edge stands for the whole screen, so nothing can be left partly visible and
    // no covering bar is needed.
    if (viewport_.right < 0) {
        items_.clear();
        dotAt_.clear();
        return;
    }
    const Area area = viewport_;
    const auto inside = [&](const Item& item) {
        const Area bounds = boundsOf(item);
        return bounds.left >= area.left && bounds.right <= area.right && bounds.top >= area.top &&
               bounds.bottom <= area.bottom;
    };
    // Erasing shifts the items behind, which makes the indexes in dotAt_ and dotBelow stale until
    // indexDots has run.
    std::erase_if(items_, [&](const Item& item) { return item.hidden || inside(item); });
    indexDots();
    const bool overlapped = std::any_of(items_.begin(), items_.end(), [&](const Item& item) {
        const Area bounds = boundsOf(item);
        return bounds.left <= area.right && bounds.right >= area.left &&
               bounds.top <= area.bottom && bounds.bottom >= area.top;
    });
    // The bar goes last in the list so that it paints over what remains. Clearing x 10 to 20 keeps
    // a bar that spans 15 to 30 and covers its part from 15 to 20. A single dot never calls for
    // this: it is either inside, and erased, or outside.
    if (overlapped) {
        items_.push_back(
            {Shape::bar, area.left, area.top, area.right, area.bottom, kBackgroundIndex, {}});
    }
}

std::size_t ChartDrawing::dotCount() const {
    return static_cast<std::size_t>(
        std::count_if(items_.begin(), items_.end(),
                      [](const Item& item) { return item.shape == Shape::dot && !item.hidden; }));
}

std::string ChartDrawing::svg() const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + svgElement();
}

std::string ChartDrawing::svgElement() const {
    const Framebuffer& screen = framebuffer();
    // The height follows from the width at 4:3, so a 640 x 350 mode is shown at 640 x 480. The
    // viewBox keeps screen pixels as units, and preserveAspectRatio "none" lets them stretch to
    // that shape.
    const int displayHeight = screen.width * kDisplayAspectHeight / kDisplayAspectWidth;
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    appendAttribute(out, "width", screen.width);
    appendAttribute(out, "height", displayHeight);
    out += " viewBox=\"0 0 " + std::to_string(screen.width) + ' ' + std::to_string(screen.height) +
           "\" preserveAspectRatio=\"none\" font-family=\"monospace\" font-size=\"" +
           std::to_string(kGlyphSize) + "\">\n";
    out += "<rect class=\"paper\" width=\"100%\" height=\"100%\" fill=\"" +
           colorOf(kBackgroundIndex) + "\"/>\n";
    for (const Item& item : items_) {
        if (item.hidden) {
            continue;
        }
        const std::string color = colorOf(item.colorIndex);
        switch (item.shape) {
            case Shape::dot:
            case Shape::bar:
                out += item.shape == Shape::dot ? "<rect class=\"dot" : "<rect class=\"bar";
                out += item.colorIndex == kBackgroundIndex ? " paper\"" : "\"";
                appendAttribute(out, "x", item.left);
                appendAttribute(out, "y", item.top);
                // Edges are inclusive, so a dot, whose left and right are equal, gets width 1.
                appendAttribute(out, "width", item.right - item.left + 1);
                appendAttribute(out, "height", item.bottom - item.top + 1);
                out += " fill=\"" + color + "\"/>\n";
                break;
            case Shape::outline:
                out += "<rect class=\"box\"";
                // A stroke is centred on its path, so half a pixel moves it onto the pixel row or
                // column. A box from 10 to 20 runs from 10.5 to 20.5 and its stroke covers pixels
                // 10 to 20, which is why the width has no + 1.
                appendAttribute(out, "x", item.left + 0.5);
                appendAttribute(out, "y", item.top + 0.5);
                appendAttribute(out, "width", item.right - item.left);
                appendAttribute(out, "height", item.bottom - item.top);
                out += " fill=\"none\" stroke=\"" + color + "\" stroke-width=\"1\"/>\n";
                break;
            case Shape::line:
                out += "<line";
                appendAttribute(out, "x1", item.left + 0.5);
                appendAttribute(out, "y1", item.top + 0.5);
                appendAttribute(out, "x2", item.right + 0.5);
                appendAttribute(out, "y2", item.bottom + 0.5);
                // The square cap adds half a pixel beyond each end, so a level line from 10 to 20
                // covers both end pixels in full.
                out += " stroke=\"" + color + "\" stroke-width=\"1\" stroke-linecap=\"square\"/>\n";
                break;
            case Shape::text:
                out += "<text";
                appendAttribute(out, "x", item.left);
                appendAttribute(out, "y", item.top + kGlyphBaseline);
                // Makes the viewer fit its own monospace font to the 8-pixel cells, whatever its
                // natural width.
                appendAttribute(out, "textLength", item.right - item.left + 1);
                out += " lengthAdjust=\"spacingAndGlyphs\" fill=\"" + color + "\">";
                appendScreenText(out, item.text);
                out += "</text>\n";
                break;
        }
    }
    out += "</svg>\n";
    return out;
}

}  // namespace smith
