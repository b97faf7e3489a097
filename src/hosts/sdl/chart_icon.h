// The window's icon: a small Smith chart, drawn here rather than loaded from a file.
#pragma once

#include <array>
#include <cstdint>

namespace smith::sdl {

inline constexpr int kIconSize = 64;  // pixels a side

// 0xAARRGGBB pixels, rows from the top; transparent outside the chart's disc.
using IconPixels = std::array<std::uint32_t, kIconSize * kIconSize>;

IconPixels drawChartIcon();

}  // namespace smith::sdl
