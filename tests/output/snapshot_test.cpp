// Screen snapshots: the text page as 25 trimmed lines, the framebuffer as a PNG of its
// own size through the mode's palette.
#include "output/snapshot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <string_view>
#include <vector>

#include "file_size_limit.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "scripted_host.h"
#include "temp_folder.h"

namespace smith {
namespace {

// Checks both snapshot writers against the state they read. The text test fills a console cell by
// cell through put and compares the page as one string. The picture tests draw with the graphics
// calls, write a PNG, decode it again with libpng and compare chosen pixels with the same cells of
// the framebuffer. That framebuffer is shared, so a host must be set up before the drawing. put
// stores characters only, leaves the attributes alone and does not wrap, so its text must fit on
// the row.
void put(ConsoleState& console, int row, int column, std::string_view text) {
    for (char c : text) {
        console.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column++)].character =
            c;
    }
}

TEST(TextSnapshot, TwentyFiveLinesWithTrailingBlanksRemoved) {
    ConsoleState console;
    put(console, 0, 2, "Introduction   ");
    put(console, 3, 0, "a  b");
    put(console, 24, 79, "Z");
    // A NUL between characters must come out as a blank. The length is given because a plain
    // literal would end at the NUL.
    put(console, 5, 0, std::string_view("x\0y", 3));
    // Trailing NULs go the way of trailing blanks, so the row shrinks to its q.
    put(console, 6, 0, std::string_view("q\0\0", 3));
    // Rows 0 to 6; rows 1, 2 and 4 were never written and give bare line ends.
    std::string expected = "  Introduction\n\n\na  b\n\nx y\nq\n";
    for (int row = 7; row < 24; ++row) {
        expected += "\n";
    }
    expected += std::string(79, ' ') + "Z\n";
    EXPECT_EQ(textSnapshot(console), expected);
}

struct DecodedPng {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<png_byte> rgb;
    Rgb at(int x, int y) const {
        // Rows follow each other without padding, three bytes a pixel: (15, 5) in a picture 640
        // wide starts at (5 * 640 + 15) * 3 = 9645.
        std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

DecodedPng readPng(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    DecodedPng decoded;
    // On failure the result keeps width 0, so the caller's size check stops the test before at()
    // indexes the empty vector.
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        ADD_FAILURE() << "not a PNG: " << path;
        return decoded;
    }
    // The format must be set before PNG_IMAGE_SIZE, which works out the buffer from it.
    image.format = PNG_FORMAT_RGB;
    decoded.width = image.width;
    decoded.height = image.height;
    decoded.rgb.resize(PNG_IMAGE_SIZE(image));
    EXPECT_NE(png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr), 0);
    return decoded;
}

bool operator==(Rgb a, Rgb b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

using PngSnapshot = testing::TempFolderTest;

TEST_F(PngSnapshot, EveryDriverAtItsOwnSizeThroughItsPalette) {
    struct Case {
        const char* name;
        Adapter adapter;
        std::int16_t mode;
        png_uint_32 width, height;
    } const cases[] = {
        {"CGA mode 4", Adapter::cga, 4, 640, 200},
        {"EGA/VGA mode 0", Adapter::vga, 0, 640, 200},
        {"Hercules", Adapter::hercules, 0, 720, 348},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScriptedHost host(c.adapter);
        testing::enterGraphics(host, c.mode);
        putPixel(0, 0, 15);
        putPixel(static_cast<std::int16_t>(c.width - 1), static_cast<std::int16_t>(c.height - 1),
                 12);
        line(10, 5, 20, 5);

        // Width and mode together keep the files of the three cases apart: 640-4, 640-0 and 720-0.
        std::filesystem::path path =
            folder_ / (std::to_string(c.width) + "-" + std::to_string(c.mode) + ".png");
        writePngSnapshot(path, framebuffer());
        DecodedPng png = readPng(path);
        ASSERT_EQ(png.width, c.width);
        ASSERT_EQ(png.height, c.height);
        const Framebuffer& screen = framebuffer();
        for (auto [x, y] : {std::pair{0, 0},
                            {1, 0},
                            {15, 5},
                            {15, 6},
                            {static_cast<int>(c.width) - 1, static_cast<int>(c.height) - 1}}) {
            // The expected colour comes from the framebuffer, so the test need not know what each
            // mode makes of colours 15 and 12.
            EXPECT_TRUE(png.at(x, y) == paletteColor(screen.at(x, y))) << x << "," << y;
        }
        // The line covers x 10 to 20 on row 5 only. Without this check a screen left blank would
        // match its picture just as well.
        EXPECT_FALSE(png.at(15, 5) == png.at(15, 6)) << "the line is not in the picture";
    }
}

TEST_F(PngSnapshot, AnUnwritablePathIsReported) {
    testing::ScriptedHost host;
    testing::startFresh(host);
    EXPECT_THROW(writePngSnapshot(folder_ / "missing" / "screen.png", framebuffer()),
                 std::runtime_error);
    EXPECT_THROW(writeTextSnapshot(folder_ / "missing" / "screen.txt", consoleState()),
                 std::runtime_error);
}

// A full disk: one line with the system's reason, and nothing from the PNG library.
TEST_F(PngSnapshot, AFullDiskIsReportedWithTheSystemsReasonOnly) {
    testing::ScriptedHost host;
    testing::enterGraphics(host, 0);
    const std::filesystem::path path = folder_ / "screen.png";
    ::testing::internal::CaptureStderr();
    {
        const testing::FileSizeLimit fullDisk(64);
        try {
            writePngSnapshot(path, framebuffer());
            ADD_FAILURE() << "a picture larger than the disk was written";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), "cannot write " + path.string() + ": File too large");
        }
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace smith
