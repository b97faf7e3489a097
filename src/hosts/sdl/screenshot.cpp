/*
 * Packs the window's picture into a PNG and stores it under the first free number from 1 to 999.
 * The two steps are separate: pngOfPicture only makes bytes, and saveNumberedScreenshot writes
 * whatever bytes it is given into the folder its caller passes.
 */
#include "hosts/sdl/screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "output/snapshot.h"
#include "output/whole_file.h"

namespace smith::sdl {

namespace {

constexpr int kHighestNumber = 999;
constexpr const char* kFolderVariable = "SMITH_TUTOR_PICTURES";

std::string numberedName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "smith-tutor-%03d.png", number);
    return name;
}

}  // namespace

std::string pngOfPicture(std::span<const std::uint32_t> pixels, console_picture::PixelSize size) {
    constexpr int kRedShift = 16;
    constexpr int kGreenShift = 8;
    constexpr std::uint32_t kChannel = 0xFF;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (std::uint32_t pixel : pixels) {
        // The alpha byte is dropped: 0xFF182460 becomes the three bytes 18, 24, 60.
        rgb.push_back(static_cast<std::uint8_t>((pixel >> kRedShift) & kChannel));
        rgb.push_back(static_cast<std::uint8_t>((pixel >> kGreenShift) & kChannel));
        rgb.push_back(static_cast<std::uint8_t>(pixel & kChannel));
    }
    return pngImage(size.width, size.height, rgb);
}

std::filesystem::path screenshotFolder() {
    const char* folder = std::getenv(kFolderVariable);
    // A null pointer must not become a path, so an unset variable gives the same empty path as an
    // empty one.
    return folder != nullptr ? folder : "";
}

// A name taken meanwhile (by another program) fails the save rather than be written over.
std::string saveNumberedScreenshot(std::string_view png, const std::filesystem::path& folder) {
    for (int number = 1; number <= kHighestNumber; ++number) {
        const std::filesystem::path path = folder / numberedName(number);
        std::error_code error;
        // Looks at the link itself, not its target, so a dangling link counts as taken. A status
        // that cannot be read counts as free, and the write is then tried.
        if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
            continue;
        }
        writeNewFile(path, png);
        return path.string();
    }
    throw std::runtime_error("cannot save a screenshot: smith-tutor-001.png to " +
                             numberedName(kHighestNumber) + " are all taken" +
                             (folder.empty() ? "" : " in " + folder.string()));
}

}  // namespace smith::sdl
