#include "hosts/headless/snapshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "hosts/console_text.h"

namespace smith {

void failWritingSnapshot(const std::filesystem::path& path, const char* reason) {
    throw std::runtime_error("cannot write " + path.string() + ": " + reason);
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
    std::string text = textSnapshot(console);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        failWritingSnapshot(path, std::strerror(errno));
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) {
        failWritingSnapshot(path, std::strerror(errno));
    }
}

}  // namespace smith
