/*
 * Gathers the pieces in a fixed buffer one console row wide, then hands it to writeLine in a
 * single call.
 */
#include "shell/console_lines.h"

#include <algorithm>
#include <array>

#include "platform/console.h"

namespace smith {

void writeJoinedLine(std::initializer_list<std::string_view> pieces) {
    std::array<char, kConsoleColumns> line{};
    std::size_t length = 0;
    for (std::string_view piece : pieces) {
        // Once the row is full, kept is 0 and later pieces add nothing.
        const std::size_t kept = std::min(piece.size(), line.size() - length);
        std::copy_n(piece.begin(), kept, line.begin() + static_cast<std::ptrdiff_t>(length));
        length += kept;
    }
    writeLine({line.data(), length});
}

}  // namespace smith
