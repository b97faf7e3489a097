// The student's name on every report line: from --student, or asked once before the
// first exercise on a host with a person at its keys.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace smith {

inline constexpr std::size_t kLongestStudentName = 40;  // characters

// Why `utf8` cannot be a student's name ("is longer than 40 characters"), or nothing.
std::optional<std::string> studentNameProblem(std::string_view utf8);

// A text page in the tutorial's look that asks for the name and reads it with echo:
// the name in UTF-8, its blanks at either end dropped, or nothing for Enter alone.
std::optional<std::string> askStudentName();

}  // namespace smith
