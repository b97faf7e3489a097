// The bound that keeps the calculator's reactances placeable: shared by the lumped parts
// and the lines.
#pragma once

namespace smith {

// The largest reactance the evaluation keeps, in ohms: beyond it a point is on the rim.
inline constexpr double kLargeReactanceOhms = 1e12;

}  // namespace smith
