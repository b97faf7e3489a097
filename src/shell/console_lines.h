// Console lines put together from pieces (an indent or a prefix, and a text that lives
// elsewhere), without allocating.
#pragma once

#include <initializer_list>
#include <string_view>

namespace smith {

// Writes the pieces, one after the other, as one console line; more than a screen
// line of text is cut at the screen's width.
void writeJoinedLine(std::initializer_list<std::string_view> pieces);

}  // namespace smith
