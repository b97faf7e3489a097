// The text of lesson pages and titles: from UTF-8 to the console's code page 437 and
// back, split into lines, and filled to the tutorial's layout.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace smith {

// A fault at a line and a column of a text as it was written, both counted from 0,
// the column in characters.
struct TextFault {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;
};

// The code page 437 bytes of a UTF-8 text, or nothing with a fault for every character
// the console cannot show (a control character, a tab, or one the code page does not
// have). Line ends are kept only when allowLineEnds is set; a carriage return is one
// only before a line feed.
std::optional<std::string> codePage437FromUtf8(std::string_view utf8, bool allowLineEnds,
                                               std::vector<TextFault>& faults);
// How a message names a character: U+001B, U+00E9, U+1F600 (four to six hex digits).
std::string characterName(char32_t character);
std::string utf8FromCodePage437(std::string_view codePage437);

// A page's lines: a line end closes a line, so a final one adds no empty line; a
// carriage return before a line end is dropped.
std::vector<std::string> splitPageLines(std::string_view text);

// Fills the paragraphs (runs of lines between blank lines) to the page width by widening
// word gaps to two or three blanks; the last line of a paragraph stays short. Blank
// lines above the first paragraph are kept; any other run of blank lines becomes one.
// A word longer than a line, or a line that cannot be widened to the page width, is a
// fault at its place in the text as written.
std::vector<std::string> fillPage(const std::vector<std::string>& lines,
                                  std::vector<TextFault>& faults);

}  // namespace smith
