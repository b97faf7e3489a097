#include "hosts/headless/snapshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "hosts/console_text.h"
#include "hosts/headless/new_file.h"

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
    std::string text = textSnapshot(console);
    std::FILE* file = createNewFileStream(path);
    int failure = std::fwrite(text.data(), 1, text.size(), file) == text.size() ? 0 : errno;
    if (std::fclose(file) != 0 && failure == 0) {
        failure = errno;
    }
    if (failure != 0) {
        failWriting(path, std::strerror(failure));
    }
}

}  // namespace smith
