// What the TOML parser must never be given, found on the text before it sees it:
//
// - Nesting without bound. The parser builds and frees nested tables recursively, so a
//   key of some thousand dotted parts would exhaust the stack (the browser's first)
//   before the parser could say what is wrong.
// - A character outside ASCII where the parser asks whether it is a blank: outside
//   strings and comments, in a quoted key, and after a backslash in a multi-line string.
//   Its test of such characters runs into undefined behaviour for many of them (the
//   Latin-1 and Greek letters among them). Only the last of these places can hold such a
//   character in valid TOML, and no lesson file needs it there.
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

// The first place in the text, valid UTF-8, that the parser must not be given: nesting
// deeper than kMostNestingLevels, or a character outside ASCII where it is not taken,
// as a problem there; nothing when there is none. Text that is no TOML at all is left
// for the parser to report.
std::optional<LessonProblem> firstParserHazard(std::string_view text);

}  // namespace smith
