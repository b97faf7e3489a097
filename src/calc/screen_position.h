// Conversions of computed positions to screen pixels, shared by the chart and the
// readouts below it.
#pragma once

#include <cmath>
#include <cstdint>

#include "calc/circuit.h"

namespace smith {

// Where the chart's reflection coefficient 0 lies on the 640 x 200 design screen; the
// row is scaled like every other.
inline constexpr std::int16_t kChartCentreColumn = 432;
inline constexpr std::int16_t kChartCentreRow = 100;

// Nearest integer, halves away from zero (not the banker's rounding of lrint). Positions
// far off the screen are pinned to the 16-bit range; the kernel clips them anyway.
inline std::int16_t roundPosition(double value) {
    constexpr double kLowest = -32768.0;
    constexpr double kHighest = 32767.0;
    const double rounded = std::round(value);
    if (!(rounded >= kLowest)) {  // NaN as well
        return static_cast<std::int16_t>(kLowest);
    }
    return static_cast<std::int16_t>(rounded > kHighest ? kHighest : rounded);
}

// A design-screen row on the current video configuration: multiplied by verticalScale.
inline std::int16_t scaledRow(double row) {
    return roundPosition(row * displayOptions.verticalScale);
}

}  // namespace smith
