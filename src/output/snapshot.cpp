/*
 * Turns the console's cells into UTF-8 text, row by row, and can write the result as a new file.
 */
#include "output/snapshot.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "output/whole_file.h"
#include "platform/code_page.h"

namespace smith {

std::string consoleRowText(const ConsoleState& console, int row) {
    std::string text;
    for (const ConsoleCell& cell : console.cells[static_cast<std::size_t>(row)]) {
        // The cast yields a code from 0 to 255, even where the stored character is signed and
        // negative.
        appendUtf8(unicodeOfCodePage437(static_cast<std::uint8_t>(cell.character)), text);
    }
    text.erase(text.find_last_not_of(' ') + 1);  // npos + 1 == 0: a blank row goes
    return text;
}

std::string textSnapshot(const ConsoleState& console) {
    std::string text;
    for (int row = 0; row < kConsoleRows; ++row) {
        text += consoleRowText(console, row);
        text += '\n';
    }
    return text;
}

void writeTextSnapshot(const std::filesystem::path& path, const ConsoleState& console) {
    // Throws when the path already exists, so each snapshot needs its own name.
    writeNewFile(path, textSnapshot(console));
}

}  // namespace smith
