/*
 * Joins the console's rows into one string, a newline after each, the last included, and hands it
 * to writeNewFile in a single call.
 */
#include "hosts/headless/snapshot.h"

#include <string>

#include "hosts/console_text.h"
#include "hosts/headless/whole_file.h"

namespace smith {

std::string textSnapshot(const ConsoleState& console) {
    std::string text;
    for (int row = 0; row < kConsoleRows; ++row) {
        text += consoleRowText(console, row);
        text += '\n';
    }
    return text;
}

void writeTextSnapshot(const std::filesystem::path& path, const ConsoleState& console) {
    writeNewFile(path, textSnapshot(console));
}

}  // namespace smith
