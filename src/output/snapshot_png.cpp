// The graphics snapshots: libpng, left out of builds that have none (the browser's;
// snapshot_without_png.cpp stands in there).
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "output/new_file.h"
#include "output/snapshot.h"
#include "output/whole_file.h"

namespace smith {

namespace {

constexpr int kBytesPerRgbPixel = 3;
constexpr int kPngBitDepth = 8;
// Snapshots are many and short-lived: speed over size.
constexpr int kPngCompressionLevel = 1;

std::vector<std::uint8_t> rgbRows(const Framebuffer& screen) {
    std::vector<std::uint8_t> rgb(
        static_cast<std::size_t>(screen.width * screen.height * kBytesPerRgbPixel));
    std::size_t next = 0;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            Rgb colour = paletteColor(screen.at(x, y));
            rgb[next++] = colour.r;
            rgb[next++] = colour.g;
            rgb[next++] = colour.b;
        }
    }
    return rgb;
}

// Where libpng's output goes, and why it stopped: libpng's own handler would print its
// message on stderr.
struct PngOutput {
    std::string image;
    const char* libraryError = nullptr;
};

void onPngError(png_structp png, png_const_charp message) {
    auto* output = static_cast<PngOutput*>(png_get_error_ptr(png));
    if (output->libraryError == nullptr) {
        output->libraryError = message;  // libpng's messages are string literals
    }
    png_longjmp(png, 1);
}

void onPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    output->image.append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp /*png*/) {}

// libpng reports errors by longjmp, so nothing with a destructor lives in here.
// Returns false when it failed; `output` then says why.
bool encodePng(PngOutput& output, int width, int height, const std::uint8_t* rgb) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, onPngError, onPngWarning);
    if (png == nullptr) {
        output.libraryError = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, appendPngBytes, flushNothing);
    png_set_compression_level(png, kPngCompressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 kPngBitDepth, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, rgb + static_cast<std::ptrdiff_t>(y) * width * kBytesPerRgbPixel);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string pngImage(int width, int height, std::span<const std::uint8_t> rgb) {
    PngOutput output;
    if (!encodePng(output, width, height, rgb.data())) {
        throw std::runtime_error(output.libraryError);
    }
    return std::move(output.image);
}

std::string pngSnapshot(const Framebuffer& screen) {
    return pngImage(screen.width, screen.height, rgbRows(screen));
}

void writePngSnapshot(const std::filesystem::path& path, const Framebuffer& screen) {
    std::string image;
    try {
        image = pngSnapshot(screen);
    } catch (const std::runtime_error& error) {
        failWriting(path, error.what());
    }
    writeNewFile(path, image);
}

}  // namespace smith
