// Kitty graphics images of a graphics screen, read back: the commands' chunking, the
// PNG they carry (decoded by libpng) at the size asked for, in the mode's colours.
#include <gtest/gtest.h>
#include <png.h>

#include <memory>
#include <string>
#include <vector>

#include "hosts/terminal/kitty_image.h"

namespace smith::terminal {
namespace {

// Takes the encoder's output apart again to check that the picture survives the trip.
// splitCommands separates each command's controls from its payload, fromBase64 turns the joined
// payload into bytes, and decodePng lets libpng expand them to RGB for comparison with the palette
// colours of the source pixels. The chunks have to be joined before decoding, since one PNG runs
// through them all. A second test compares appendBase64 with fixed strings, so it does not depend
// on the decoder here.
std::vector<std::uint8_t> fromBase64(const std::string& text) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::uint8_t> bytes;
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=') {
            break;
        }
        // Bits already used move up and out of the unsigned value, and the cast below keeps the
        // low eight of what is left. In "Zg==" the digits 25 and 32 make the 12 bits 1632; shifted
        // right by 4 that is 102, 'f', and the 4 spare bits are never emitted.
        group = group << 6 | static_cast<std::uint32_t>(digits.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(group >> bits));
        }
    }
    return bytes;
}

// The same index in controls and chunkSizes means the same command.
struct Commands {
    std::vector<std::string> controls;  // before the ';' of each command
    std::string payload;                // the chunks joined
    std::vector<std::size_t> chunkSizes;
};

Commands splitCommands(const std::string& out) {
    Commands commands;
    for (std::size_t at = out.find("\x1b_G"); at != std::string::npos;
         at = out.find("\x1b_G", at + 1)) {
        const std::size_t end = out.find("\x1b\\", at);
        const std::size_t separator = out.find(';', at);
        // A separator beyond the end would belong to a later command, and the lengths computed
        // below would then be wrong.
        EXPECT_LT(separator, end);
        // The 3 skips ESC, _ and G. In "\x1b_Ga=T;QUJD\x1b\\" the separator is at 6 and the end at
        // 11, which gives the controls "a=T" and 4 payload bytes.
        commands.controls.push_back(out.substr(at + 3, separator - at - 3));
        commands.payload += out.substr(separator + 1, end - separator - 1);
        commands.chunkSizes.push_back(end - separator - 1);
    }
    return commands;
}

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

DecodedPng decodePng(const std::vector<std::uint8_t>& file) {
    // libpng's simplified API needs the structure zeroed and its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    DecodedPng decoded;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        ADD_FAILURE() << "not a PNG: " << image.message;
        return decoded;
    }
    // The format must be set between the two libpng calls: the size macro depends on it, and the
    // final read converts the stored pixels to it, three bytes each.
    image.format = PNG_FORMAT_RGB;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    decoded.rgb.resize(PNG_IMAGE_SIZE(image));
    EXPECT_NE(png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr), 0);
    return decoded;
}

TEST(TerminalKitty, SendsThePictureAsAPngInChunksThatReplaceTheLastImage) {
    auto screen = std::make_unique<Framebuffer>();
    screen->width = 320;
    screen->height = 200;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Noise, so that the PNG is large enough to need several chunks.
            screen->pixels[static_cast<std::size_t>(y * 320 + x)] =
                static_cast<std::uint8_t>((x * 7 + y * 13 + x * y) % 16);
        }
    }
    ScreenPalette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 9),
                      static_cast<std::uint8_t>(i * 3)};
    }
    KittyEncoder encoder;
    std::string out = "kept";
    ASSERT_TRUE(encoder.encode(*screen, palette, 640, 400, out));
    ASSERT_TRUE(out.starts_with("kept")) << "the image is appended";

    const Commands commands = splitCommands(out);
    ASSERT_GE(commands.controls.size(), 2u) << "several chunks";
    EXPECT_TRUE(commands.controls.front().starts_with("a=T,f=100,i=1,p=1,q=2,C=1,"))
        << commands.controls.front();
    // Every command but the last announces another with m=1. Chunks of whole groups of four keep
    // padding out of the middle of the joined payload.
    for (std::size_t i = 0; i < commands.controls.size(); ++i) {
        const bool last = i + 1 == commands.controls.size();
        EXPECT_TRUE(commands.controls[i].ends_with(last ? "m=0" : "m=1")) << "command " << i;
        EXPECT_LE(commands.chunkSizes[i], kKittyChunkBytes) << "command " << i;
        EXPECT_EQ(commands.chunkSizes[i] % 4, 0u) << "whole base64 groups, command " << i;
    }

    const DecodedPng png = decodePng(fromBase64(commands.payload));
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 400);
    // Odd steps sample both the even and the odd pixels of the doubled picture.
    for (int y = 0; y < 400; y += 7) {
        for (int x = 0; x < 640; x += 5) {
            // The image is twice the screen's size each way, so pixel 5,7 must have the colour of
            // screen pixel 2,3.
            const Rgb wanted = palette[screen->at(x / 2, y / 2)];
            const std::size_t at = static_cast<std::size_t>((y * 640 + x) * 3);
            ASSERT_EQ(png.rgb[at], wanted.r) << "pixel " << x << "," << y;
            ASSERT_EQ(png.rgb[at + 1], wanted.g) << "pixel " << x << "," << y;
            ASSERT_EQ(png.rgb[at + 2], wanted.b) << "pixel " << x << "," << y;
        }
    }
}

TEST(TerminalKitty, Base64OfEveryTailLength) {
    // Lengths 0 to 4 cover each kind of tail, and the last row also has bytes above 0x7F and the
    // digit '/'.
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* text;
    } const cases[] = {
        {{}, ""},
        {{'f'}, "Zg=="},
        {{'f', 'o'}, "Zm8="},
        {{'f', 'o', 'o'}, "Zm9v"},
        {{0xFF, 0xFE, 0xFD, 0x00}, "//79AA=="},
    };
    for (const Case& c : cases) {
        std::string out;
        appendBase64(c.bytes, out);
        EXPECT_EQ(out, c.text);
    }
}

}  // namespace
}  // namespace smith::terminal
