// The Smith chart as a precomputed pattern of single-pixel dots, and the one mapping
// from a reflection coefficient to the screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace smith {

inline constexpr std::int16_t kChartGridCapacity = 1070;
inline constexpr std::int16_t kChartGridDots = 1065;

struct ChartGrid {
    std::array<std::int16_t, kChartGridCapacity + 1> dotX{};  // indices 1 to 1070
    std::array<std::int16_t, kChartGridCapacity + 1> dotY{};  // rows already scaled
    std::int16_t dotCount = 0;
};

extern ChartGrid chartGrid;

struct ScreenPoint {
    std::int16_t x;
    std::int16_t y;
};

// A rectangle of the screen, its corners included.
struct ScreenBox {
    int left;
    int top;
    int right;
    int bottom;

    bool touches(const ScreenBox& other) const {
        return left <= other.right && right >= other.left && top <= other.bottom &&
               bottom >= other.top;
    }
};
// The cells of a text of `characters` characters with its top-left corner at (left, top).
ScreenBox textBox(int left, int top, std::size_t characters);

// Start-up calls this once, after verticalScale is set.
void buildChartGrid();
// The chart screen calls this right after setting the graphics mode.
void drawChartGrid();
ScreenPoint gammaToScreen(double re, double im);
// Whether a rectangle of the screen (corners included) touches one of the grid's labels.
bool touchesGridLabel(int left, int top, int right, int bottom);

// A label of a grid on the chart: its text at a column and a design row.
struct GridLabel {
    std::string_view text;
    std::int16_t column;
    std::int16_t row;  // design row, scaled when drawn
};
// Whether a rectangle of the screen (corners included) touches one of `labels`.
bool touchesLabel(std::span<const GridLabel> labels, int left, int top, int right, int bottom);

}  // namespace smith
