// A graphics screen kept as the drawing operations that made it, so that it can be
// written as a vector drawing: dots, lines, rectangles, bars and texts at their screen
// positions. What a later clear covers is dropped, as it is from the screen.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/host.h"

namespace smith {

class ChartDrawing {
  public:
    // Called as a graphics mode is entered: the screen starts empty.
    void clear();
    // Every trace record while graphics are shown; colours are read from the kernel then.
    void record(const TraceEvent& event);
    // The screen as an SVG file: the mode's resolution drawn at 4:3, like a monitor shows
    // it. Called while the mode is still set (its palette gives the colours). What the
    // background colour covers has the class "paper", so a print style can whiten it.
    std::string svg() const;
    // The same drawing as an element to place inside a page.
    std::string svgElement() const;

    std::size_t dotCount() const;

  private:
    enum class Shape : std::uint8_t { dot, line, outline, bar, text };
    static constexpr std::size_t kNoDot = static_cast<std::size_t>(-1);
    struct Item {
        Shape shape;
        int left, top, right, bottom;  // inclusive; a line keeps its two ends here
        std::uint8_t colorIndex;
        std::string text;
        bool hidden = false;            // a dot covered by a newer one at its place
        std::size_t dotBelow = kNoDot;  // the dot of the same colour it lies on
    };
    struct Area {
        int left, top, right, bottom;
    };

    void clearViewport();
    void addDot(const TraceEvent& event);
    void indexDots();
    static Area boundsOf(const Item& item);

    std::vector<Item> items_;
    // The newest dot at each position, by index into items_ (with the dots below it in a
    // chain): a dot of another colour drawn over them hides them, so that a drawing laid
    // over the chart and taken off again, pixel by pixel, leaves no pile of dots behind.
    std::unordered_map<std::int64_t, std::size_t> dotAt_;
    Area viewport_{0, 0, -1, -1};  // -1: the whole screen
    std::uint8_t fillIndex_ = 0;
};

}  // namespace smith
