// The console as the student reads it, one row at a time: for the headless snapshots
// and for the lines a terminal run leaves on stderr when it fails.
#pragma once

#include <cstddef>
#include <string>

#include "platform/console.h"

namespace smith {

// The row's characters with its trailing blanks removed; a NUL shows as a blank.
inline std::string consoleRowText(const ConsoleState& console, int row) {
    std::string text;
    for (const ConsoleCell& cell : console.cells[static_cast<std::size_t>(row)]) {
        text += cell.character == '\0' ? ' ' : cell.character;
    }
    text.erase(text.find_last_not_of(' ') + 1);  // npos + 1 == 0: a blank row goes
    return text;
}

}  // namespace smith
