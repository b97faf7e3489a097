#include "hosts/sdl/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "hosts/headless/snapshot.h"

namespace smith::sdl {

namespace {

constexpr int kHighestNumber = 999;
constexpr mode_t kNewFilePermissions = 0666;  // narrowed by the umask

std::string numberedName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "smith-tutor-%03d.png", number);
    return name;
}

[[noreturn]] void failSaving(const std::string& name, int error) {
    throw std::runtime_error("cannot save " + name + ": " + std::strerror(error));
}

void writeAll(int file, std::string_view bytes, const std::string& name) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            close(file);
            unlink(name.c_str());  // ours, just created: no half picture is left behind
            failSaving(name, error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

std::string pngOfPicture(std::span<const std::uint32_t> pixels, PixelSize size) {
    constexpr int kRedShift = 16;
    constexpr int kGreenShift = 8;
    constexpr std::uint32_t kChannel = 0xFF;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (std::uint32_t pixel : pixels) {
        rgb.push_back(static_cast<std::uint8_t>((pixel >> kRedShift) & kChannel));
        rgb.push_back(static_cast<std::uint8_t>((pixel >> kGreenShift) & kChannel));
        rgb.push_back(static_cast<std::uint8_t>(pixel & kChannel));
    }
    return pngImage(size.width, size.height, rgb);
}

std::string saveNumberedScreenshot(std::string_view png) {
    for (int number = 1; number <= kHighestNumber; ++number) {
        const std::string name = numberedName(number);
        const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              kNewFilePermissions);
        if (file < 0) {
            if (errno == EEXIST) {
                continue;
            }
            failSaving(name, errno);
        }
        writeAll(file, png, name);
        if (close(file) != 0) {
            failSaving(name, errno);
        }
        return name;
    }
    throw std::runtime_error("cannot save a screenshot: smith-tutor-001.png to " +
                             numberedName(kHighestNumber) + " are all taken");
}

}  // namespace smith::sdl
