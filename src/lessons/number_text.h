// Numbers as lesson files and their messages write them.
#pragma once

#include <string>

namespace smith {

// The shortest text that reads back as the same double: "-2", "0.1", "1e+308".
std::string shortestText(double value);

}  // namespace smith
