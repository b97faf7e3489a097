// TOML's syntax errors in the words of the slips a teacher makes: a string without its
// closing quote, a number with a unit, a decimal comma, a key given twice. Any other
// error keeps the parser's own text.
#pragma once

#include <toml++/toml.h>

#include <optional>
#include <string>
#include <string_view>

#include "lessons/lesson_file.h"

namespace smith {

// The problem a parse error of `text` stands for.
LessonProblem syntaxProblem(std::string_view text, const toml::parse_error& error);

// What to say of a string where a number goes when it begins like one: "10pF" is a
// number written with a unit (`unitAdvice` says which, when known), "10" one in quotes.
std::optional<std::string> adviceOnNumberAsText(std::string_view text, std::string_view unitAdvice);

}  // namespace smith
