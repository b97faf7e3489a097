// How deeply a lesson file nests its tables and arrays, measured on the text before the
// TOML parser sees it: the parser builds and frees nested tables recursively, so a key
// of some thousand dotted parts would exhaust the stack (the browser's first) before
// the parser could say what is wrong.
#pragma once

#include <optional>
#include <string_view>

#include "lessons/lesson_file.h"

namespace smith {

// Each dotted part of a key or a table header is one level, and so is each array or
// inline table around a value. The format needs six ([[section.example.part]] holding
// an inline table); a thousand levels are too many for the browser's stack.
inline constexpr int kMostNestingLevels = 64;

// The first place where the text nests deeper than kMostNestingLevels, as a problem
// there; nothing when it never does. Strings and comments are skipped as the parser
// skips them; text that is no TOML at all is left for the parser to report.
std::optional<LessonProblem> firstTooDeepNesting(std::string_view text);

}  // namespace smith
