// Numbers as lesson files and their messages write them.
#pragma once

#include <string>

namespace smith {

// The shortest text that reads back as the same double, a whole number written out:
// "-20", "0.1", "1e+308".
std::string shortestText(double value);
// A computed value for a message, to six significant digits: a sum of steps such as
// 1.4 - 8 * 0.2 reads "-0.2", not "-0.19999999999999996".
std::string messageText(double value);

}  // namespace smith
