// The product's picture: a small Smith chart with one point of a locus on it. One
// drawing in two forms: pixels at any size (the window's icon, the desktop's PNG icons)
// and SVG (the desktop's scalable icon).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace smith::icon {

// The size the picture is designed at: its line widths and margin are fixed fractions
// of it, so every size shows the same picture.
inline constexpr int kDesignSizePixels = 64;

// 0xAARRGGBB pixels, rows from the top; transparent outside the chart's disc.
using IconPixels = std::vector<std::uint32_t>;

// sizePixels a side (at least 1).
IconPixels drawChartIcon(int sizePixels);

// The same picture as a standalone SVG document, kDesignSizePixels a side.
std::string chartIconSvg();

}  // namespace smith::icon
