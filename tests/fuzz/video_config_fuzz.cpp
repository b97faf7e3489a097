// vq.cfg's deciding letter: the file's last byte before its end or its first byte 26, if
// within its first kLargestVideoConfigBytes, and the choice that letter names, for any
// contents. The file lives in memory.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "prompts/video_choices.h"
#include "shell/video_config.h"

namespace {

constexpr std::uint8_t kEndOfFileMark = 26;

std::optional<char> modelLetter(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t* end = std::find(data, data + size, kEndOfFileMark);
    if (end == data || static_cast<std::size_t>(end - data) > smith::kLargestVideoConfigBytes) {
        return std::nullopt;
    }
    return static_cast<char>(*(end - 1));
}

bool namesAChoice(std::optional<char> letter) {
    return letter && std::string_view("CEVH").find(*letter) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int file = memfd_create("vq.cfg", MFD_CLOEXEC);
    if (file < 0 || write(file, data, size) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    const std::string path = "/proc/self/fd/" + std::to_string(file);
    const std::optional<char> letter = smith::peekVideoConfigLetter(path.c_str());
    close(file);

    if (letter != modelLetter(data, size)) {
        std::abort();
    }
    const smith::VideoChoice* choice = smith::videoChoiceFor(letter);
    if ((choice != nullptr) != namesAChoice(letter) || (choice && choice->letter != *letter)) {
        std::abort();
    }
    return 0;
}
