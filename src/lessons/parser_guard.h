// What is found on a lesson file's text before the TOML parser sees it:
//
// - Nesting without bound, which the parser must never be given. It builds and frees
//   nested tables recursively, so a key of some thousand dotted parts would exhaust the
//   stack (the browser's first) before the parser could say what is wrong.
// - A character outside ASCII outside strings and comments, or in a quoted key: no
//   lesson file holds one there, and the parser's own words for it ("expected digit,
//   saw '°'") would puzzle a teacher who typed 25°.
#pragma once

#include <optional>
#include <string_view>

#include "lessons/lesson_file.h"

namespace smith {

// Each dotted part of a key or a table header is one level, and so is each array or
// inline table around a value. The format needs six ([[section.example.part]] holding
// an inline table); a thousand levels are too many for the browser's stack. A header's
// part that names an array of tables adds one more level uncounted, so the parsed
// tables nest at most twice as deep.
inline constexpr int kMostNestingLevels = 64;

// The first place in the text, valid UTF-8, of nesting deeper than kMostNestingLevels
// or a character outside ASCII where a lesson file takes none, as a problem there;
// nothing when there is none. Text that is no TOML at all is left for the parser to
// report.
std::optional<LessonProblem> firstParserHazard(std::string_view text);

}  // namespace smith
