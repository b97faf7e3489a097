#include "hosts/terminal/kitty_image.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>

namespace smith::terminal {

namespace {

constexpr int kPngBitDepth = 8;
// Images go out many times a second during a sweep: speed over size.
constexpr int kPngCompressionLevel = 1;

void appendToPng(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

void flushNothing(png_structp /*png*/) {}

// libpng reports errors by longjmp, so nothing with a destructor lives in here; the
// vectors it fills are the caller's. True when `png` holds the whole file.
bool encodePalettePng(const std::uint8_t* indices, int width, int height,
                      const ScreenPalette& palette, std::vector<std::uint8_t>& png) {
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (writer == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(writer);
    if (info == nullptr || setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        return false;
    }
    std::array<png_color, std::tuple_size_v<ScreenPalette>> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    }
    png_set_write_fn(writer, &png, appendToPng, flushNothing);
    png_set_compression_level(writer, kPngCompressionLevel);
    png_set_IHDR(writer, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 kPngBitDepth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(writer, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(writer, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(writer, indices + static_cast<std::ptrdiff_t>(y) * width);
    }
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    return true;
}

}  // namespace

bool KittyEncoder::encode(const Framebuffer& screen, const ScreenPalette& palette, int widthPx,
                          int heightPx, std::string& out) {
    if (widthPx <= 0 || heightPx <= 0 || screen.width <= 0 || screen.height <= 0) {
        return false;
    }
    scalePicture(screen, widthPx, heightPx, scaled_);
    png_.clear();
    if (!encodePalettePng(scaled_.data(), widthPx, heightPx, palette, png_)) {
        return false;
    }
    base64_.clear();
    appendBase64(png_, base64_);
    // The first command says what the image is and where it goes: a PNG (f=100),
    // transmitted and placed (a=T) at the cursor, which stays (C=1), no replies (q=2).
    const std::string first = "a=T,f=100,i=" + std::to_string(kKittyImageId) +
                              ",p=1,q=2,C=1,s=" + std::to_string(widthPx) +
                              ",v=" + std::to_string(heightPx) + ",";
    for (std::size_t at = 0; at < base64_.size(); at += kKittyChunkBytes) {
        const bool last = at + kKittyChunkBytes >= base64_.size();
        out += "\x1b_G";
        if (at == 0) {
            out += first;
        }
        out += last ? "m=0;" : "m=1;";
        out.append(base64_, at, kKittyChunkBytes);
        out += "\x1b\\";
    }
    return true;
}

}  // namespace smith::terminal
