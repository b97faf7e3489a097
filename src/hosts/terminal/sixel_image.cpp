/*
 * Turns a framebuffer into sixel data through libsixel, or refuses every request when
 * SMITH_WITH_SIXEL is not defined. The library's output and dither objects are created once with
 * the encoder, reused by each encode and released with it. Each encode loads the palette, scales
 * the picture into indices and lets a callback append the result to the caller's string.
 */
#include "hosts/terminal/sixel_image.h"

#ifdef SMITH_WITH_SIXEL
#include <sixel.h>
#endif

namespace smith::terminal {

#ifdef SMITH_WITH_SIXEL

namespace {

constexpr int kRgbBytes = 3;
constexpr std::size_t kPaletteColours = std::tuple_size_v<ScreenPalette>;

}  // namespace

struct SixelEncoder::Library {
    sixel_output_t* output = nullptr;
    sixel_dither_t* dither = nullptr;
    // The output object is given this field's address, not its value, so encode can switch strings
    // without making a new output.
    std::string* sink = nullptr;  // where the output callback appends, during encode
};

namespace {

// `sink` points at the Library's sink: the string that encode is appending to.
int appendToSink(char* data, int size, void* sink) {
    (*static_cast<std::string**>(sink))->append(data, static_cast<std::size_t>(size));
    return size;
}

}  // namespace

SixelEncoder::SixelEncoder() : library_(new Library) {
    if (sixel_output_new(&library_->output, appendToSink, &library_->sink, nullptr) != SIXEL_OK ||
        sixel_dither_new(&library_->dither, static_cast<int>(kPaletteColours), nullptr) !=
            SIXEL_OK) {
        // Either pointer may still be null here; encode and the destructor check both.
        return;  // encode reports the failure
    }
    // One byte per pixel, a palette index, which is the layout scalePicture produces.
    sixel_dither_set_pixelformat(library_->dither, SIXEL_PIXELFORMAT_PAL8);
}

SixelEncoder::~SixelEncoder() {
    if (library_->dither != nullptr) {
        sixel_dither_unref(library_->dither);
    }
    if (library_->output != nullptr) {
        sixel_output_unref(library_->output);
    }
    delete library_;
}

bool SixelEncoder::encode(const Framebuffer& screen, const ScreenPalette& palette, int widthPx,
                          int heightPx, std::string& out) {
    if (library_->output == nullptr || library_->dither == nullptr || widthPx <= 0 ||
        heightPx <= 0 || screen.width <= 0 || screen.height <= 0) {
        return false;
    }
    std::array<unsigned char, kPaletteColours * kRgbBytes> paletteBytes{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Packed as R, G, B: colour 2 fills bytes 6 to 8.
        paletteBytes[i * kRgbBytes] = palette[i].r;
        paletteBytes[i * kRgbBytes + 1] = palette[i].g;
        paletteBytes[i * kRgbBytes + 2] = palette[i].b;
    }
    sixel_dither_set_palette(library_->dither, paletteBytes.data());
    scalePicture(screen, widthPx, heightPx, scaled_);
    // Must be set before sixel_encode, whose callback dereferences it. On failure, `out` may
    // already hold part of the image.
    library_->sink = &out;
    const SIXELSTATUS status =
        sixel_encode(scaled_.data(), widthPx, heightPx, 0, library_->dither, library_->output);
    library_->sink = nullptr;
    return SIXEL_SUCCEEDED(status);
}

#else

struct SixelEncoder::Library {};

// The library pointer stays null in this build, so there is nothing to release.
SixelEncoder::SixelEncoder() = default;
SixelEncoder::~SixelEncoder() = default;

bool SixelEncoder::encode(const Framebuffer& /*screen*/, const ScreenPalette& /*palette*/,
                          int /*widthPx*/, int /*heightPx*/, std::string& /*out*/) {
    return false;
}

#endif

}  // namespace smith::terminal
