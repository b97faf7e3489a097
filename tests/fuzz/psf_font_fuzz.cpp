// The PSF console font loader: any bytes give a font that can be drawn from (every pixel
// of every glyph inside its rows) or a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "hosts/console_picture/console_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::optional<smith::console_picture::ConsoleFont> font =
        smith::console_picture::parsePsfFont(std::span<const std::uint8_t>(data, size), error);
    if (!font) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    if (font->width < 1 || font->width > smith::console_picture::kMaxFontWidth ||
        font->height < 1 || font->height > smith::console_picture::kMaxFontHeight ||
        font->bytesPerRow != (font->width + 7) / 8 ||
        font->rows.size() != static_cast<std::size_t>(smith::console_picture::kCodePageSize *
                                                      font->height * font->bytesPerRow)) {
        std::abort();
    }
    int lit = 0;
    for (int code = 0; code < smith::console_picture::kCodePageSize; ++code) {
        for (int y = 0; y < font->height; ++y) {
            for (int x = 0; x < font->width; ++x) {
                lit += font->pixelSet(static_cast<std::uint8_t>(code), x, y) ? 1 : 0;
            }
        }
    }
    return lit >= 0 ? 0 : 1;
}
