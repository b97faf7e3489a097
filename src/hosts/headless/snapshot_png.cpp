// The graphics snapshots: libpng, left out of builds that have no libpng (the browser's).
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "hosts/headless/snapshot.h"

namespace smith {

namespace {

constexpr int kBytesPerRgbPixel = 3;
constexpr int kPngBitDepth = 8;
// Snapshots are many and short-lived: speed over size.
constexpr int kPngCompressionLevel = 1;

// Packs the pixels row by row from the top, three bytes each and no padding, the layout encodePng
// steps through: at a width of 640, row 2 starts at byte 3840.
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

// libpng reports errors by longjmp, so nothing with a destructor lives in here.
// Returns nullptr on success, else what went wrong.
const char* encodePng(std::FILE* file, int width, int height, const std::uint8_t* rgb) {
    // With no error handlers given, libpng uses its own, which jump back to the setjmp below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return "out of memory";
    }
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 at first; an error in a later libpng call returns here with a nonzero
    // value, and the structures are freed. The info test comes first and also covers a failed
    // allocation.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "PNG encoding failed";
    }
    png_init_io(png, file);
    png_set_compression_level(png, kPngCompressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 kPngBitDepth, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // The cast comes before the multiplications, so the offset is computed in the wider type.
        png_write_row(png, rgb + static_cast<std::ptrdiff_t>(y) * width * kBytesPerRgbPixel);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return nullptr;
}

}  // namespace

void writePngSnapshot(const std::filesystem::path& path, const Framebuffer& screen) {
    // Converted before the file is opened, so a failed allocation here leaves no open stream
    // behind.
    std::vector<std::uint8_t> rgb = rgbRows(screen);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        failWritingSnapshot(path, std::strerror(errno));
    }
    const char* failure = encodePng(file, screen.width, screen.height, rgb.data());
    // The file is closed even when encoding failed. A close error counts too, since buffered bytes
    // may be written only then, but it does not replace an earlier encoding error.
    if (std::fclose(file) != 0 && failure == nullptr) {
        failure = std::strerror(errno);
    }
    if (failure != nullptr) {
        failWritingSnapshot(path, failure);
    }
}

}  // namespace smith
