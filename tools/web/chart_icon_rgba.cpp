// chart-icon-rgba: writes the chart picture as raw RGBA bytes (rows from the top) for
// the site's PNG icons, which tools/web/png_icons.mjs encodes.
//
//   chart-icon-rgba SIZE plain|padded FILE
//
// plain: the chart's disc on transparency. padded: on opaque black with the disc in the
// middle 80%, the safe zone of a maskable icon, which a phone may crop to any shape.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

#include "icon/chart_icon.h"

namespace {

constexpr int kUsageExitCode = 2;
constexpr int kLargestSizePixels = 1024;
constexpr int kSafeZonePercent = 80;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;

// Over black: the icon's transparency edges blended to black.
std::uint32_t overBlack(std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    const auto scaled = [alpha](std::uint32_t channel) { return channel * alpha / 0xFF; };
    return kOpaqueBlack | scaled((argb >> 16) & 0xFF) << 16 | scaled((argb >> 8) & 0xFF) << 8 |
           scaled(argb & 0xFF);
}

smith::icon::IconPixels padded(int size) {
    const int inner = size * kSafeZonePercent / 100;
    const int offset = (size - inner) / 2;
    const smith::icon::IconPixels disc = smith::icon::drawChartIcon(inner);
    smith::icon::IconPixels pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size),
                                   kOpaqueBlack);
    for (int y = 0; y < inner; ++y) {
        for (int x = 0; x < inner; ++x) {
            pixels[static_cast<std::size_t>((y + offset) * size + x + offset)] =
                overBlack(disc[static_cast<std::size_t>(y * inner + x)]);
        }
    }
    return pixels;
}

bool writeRgba(const smith::icon::IconPixels& pixels, const char* path) {
    std::vector<char> bytes;
    bytes.reserve(pixels.size() * 4);
    for (const std::uint32_t argb : pixels) {
        for (const int shift : {16, 8, 0, 24}) {
            bytes.push_back(static_cast<char>((argb >> shift) & 0xFF));
        }
    }
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}

}  // namespace

int main(int argc, char** argv) {
    int size = 0;
    const std::string_view sizeText = argc == 4 ? argv[1] : "";
    const std::string_view form = argc == 4 ? argv[2] : "";
    const auto [end, error] =
        std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (error != std::errc{} || end != sizeText.data() + sizeText.size() || size < 1 ||
        size > kLargestSizePixels || (form != "plain" && form != "padded")) {
        std::fputs("usage: chart-icon-rgba SIZE plain|padded FILE\n", stderr);
        return kUsageExitCode;
    }
    const smith::icon::IconPixels pixels =
        form == "padded" ? padded(size) : smith::icon::drawChartIcon(size);
    return writeRgba(pixels, argv[3]) ? 0 : 1;
}
