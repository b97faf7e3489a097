// chart-icon-files: writes the desktop's icon files for the chart picture, laid out as
// an icon theme folder (the build installs that folder under share/icons/hicolor).
//
//   chart-icon-files DIR NAME SIZE...
//
// writes DIR/SIZExSIZE/apps/NAME.png for every SIZE and DIR/scalable/apps/NAME.svg.

#include <png.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "icon/chart_icon.h"

namespace {

namespace fs = std::filesystem;

constexpr int kUsageExitCode = 2;
constexpr int kFailureExitCode = 1;
// The limit also bounds memory: at 1024 pixels a side and 4 bytes a pixel, the RGBA copy takes 4
// MiB.
constexpr int kLargestSizePixels = 1024;
constexpr int kBytesPerRgbaPixel = 4;

// Reads a size only if the whole argument is a number in range. "48px" stops at the p and is
// refused, "-5" parses but is below 1, and an empty or overflowing number comes back as an error.
std::optional<int> sizeNamed(std::string_view text) {
    int size = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc() || end != text.data() + text.size() || size < 1 ||
        size > kLargestSizePixels) {
        return std::nullopt;
    }
    return size;
}

// 0xAARRGGBB words to R, G, B, A bytes, whatever the machine's byte order.
std::vector<std::uint8_t> rgbaBytes(const smith::icon::IconPixels& pixels) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels.size() * kBytesPerRgbaPixel);
    for (std::uint32_t pixel : pixels) {
        // The shifts pick red, green, blue and then alpha, and the cast keeps the low eight bits.
        // The word 0x80FF4020 becomes the bytes FF, 40, 20, 80.
        for (int shift : {16, 8, 0, 24}) {
            bytes.push_back(static_cast<std::uint8_t>(pixel >> shift));
        }
    }
    return bytes;
}

void writePng(const fs::path& path, int sizePixels) {
    std::vector<std::uint8_t> rgba = rgbaBytes(smith::icon::drawChartIcon(sizePixels));
    // The braces zero the structure, which libpng's simplified interface needs before the version
    // and the picture's layout are filled in.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(sizePixels);
    image.height = static_cast<png_uint_32>(sizePixels);
    image.format = PNG_FORMAT_RGBA;
    // The zero stride tells libpng that the rows follow one another without gaps, and an RGBA
    // picture needs no colour map. A result of 0 means failure, with the reason left in
    // image.message.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
        throw std::runtime_error("cannot write " + path.string() + ": " + image.message);
    }
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing comes before the check because buffered text may reach the disk only now. A failure
    // in the destructor would go unnoticed.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Creates the folder and its parents as needed; one that already exists is no error. A failure
// throws, and main reports it.
fs::path appsFolder(const fs::path& themeFolder, const std::string& sizeName) {
    fs::path folder = themeFolder / sizeName / "apps";
    fs::create_directories(folder);
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "Usage: chart-icon-files DIR NAME SIZE...\n";
        return kUsageExitCode;
    }
    const fs::path themeFolder = argv[1];
    const std::string name = argv[2];
    // Every size is checked before anything is written, so a bad one among good ones leaves no
    // files behind.
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) {
        std::optional<int> size = sizeNamed(argv[i]);
        if (!size) {
            std::cerr << "chart-icon-files: a size is 1 to " << kLargestSizePixels
                      << " pixels, not \"" << argv[i] << "\"\n";
            return kUsageExitCode;
        }
        sizes.push_back(*size);
    }
    // A failure ends the run at that file. Icons written before it stay in place, and the SVG,
    // which comes last, is then not written.
    try {
        for (int size : sizes) {
            const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
            writePng(appsFolder(themeFolder, sizeName) / (name + ".png"), size);
        }
        writeText(appsFolder(themeFolder, "scalable") / (name + ".svg"),
                  smith::icon::chartIconSvg());
    } catch (const std::exception& error) {
        std::cerr << "chart-icon-files: " << error.what() << "\n";
        return kFailureExitCode;
    }
    return 0;
}
