// Numbers as lesson files and their messages write them.
#pragma once

#include <string>

namespace smith {

// The shortest text that reads back as the same double, a whole number written out:
// "-20", "0.1", "1e+308".
std::string shortestText(double value);
// A value rounded to tenths (halves away from zero) as a person reads it: "48.3" for
// 48.25, "50", "0" (shortestText would write 50 as "5e+01").
std::string tenthsText(double value);
// A computed value for a message, to six significant digits: a sum of steps such as
// 1.4 - 8 * 0.2 reads "-0.2", not "-0.19999999999999996".
std::string messageText(double value);

}  // namespace smith
