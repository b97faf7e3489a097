/*
 * Checks the whole-number arithmetic that fits a 4:3 picture into a window. fourByThreeRect is
 * tested for the centred rectangle, wholeScaleCovering for the factors that enlarge a screen to at
 * least the target size, and scaleOneWindowSize for the window height that belongs to a screen
 * width.
 */
#if defined(SMITH_WITH_SDL)

#include <gtest/gtest.h>

#include "hosts/sdl/letterbox.h"

namespace smith::sdl {
namespace {

struct RectCase {
    const char* name;
    console_picture::PixelSize area;
    PixelRect expected;
};

// The shorter fit decides, and the computed side is rounded to the nearest pixel. For 1001 x 601,
// 601 * 4 / 3 = 801.3 gives 801 and a left bar of (1001 - 801) / 2 = 100. For 801 x 1000, 801 * 3
// / 4 = 600.75 gives 601, and the upper bar of 199.5 is cut to 199.
constexpr RectCase kRectCases[] = {
    {"exactly 4:3", {640, 480}, {0, 0, 640, 480}},
    {"wide: bars left and right", {1000, 480}, {180, 0, 640, 480}},
    {"tall: bars above and below", {640, 600}, {0, 60, 640, 480}},
    {"wide, width rounds down", {1001, 601}, {100, 0, 801, 601}},
    {"tall, height rounds up", {801, 1000}, {0, 199, 801, 601}},
    {"odd bar splits with the extra pixel right", {641, 480}, {0, 0, 640, 480}},
    {"full HD desktop", {1920, 1080}, {240, 0, 1440, 1080}},
    {"no area", {0, 480}, {0, 0, 0, 0}},
};

TEST(FourByThreeRect, FitsCentredAndRounded) {
    for (const RectCase& c : kRectCases) {
        const PixelRect rect = fourByThreeRect(c.area);
        EXPECT_EQ(rect.x, c.expected.x) << c.name;
        EXPECT_EQ(rect.y, c.expected.y) << c.name;
        EXPECT_EQ(rect.width, c.expected.width) << c.name;
        EXPECT_EQ(rect.height, c.expected.height) << c.name;
        // Rounding up must not push the picture over the edge of the area; this holds whatever the
        // table expects.
        EXPECT_LE(rect.x + rect.width, c.area.width) << c.name;
        EXPECT_LE(rect.y + rect.height, c.area.height) << c.name;
    }
}

struct ScaleCase {
    const char* name;
    console_picture::PixelSize source;
    console_picture::PixelSize target;
    WholeScale expected;
};

// Each axis is divided and rounded up on its own: 480 / 200 = 2.4 gives 3, while 600 / 200 stays
// 3. The factor does not drop below 1, even for a smaller target.
constexpr ScaleCase kScaleCases[] = {
    {"VGA graphics in the scale-1 window", {640, 200}, {640, 480}, {1, 3}},
    {"Hercules in a 640 window", {720, 348}, {640, 480}, {1, 2}},
    {"text page at scale 2", {640, 400}, {1280, 960}, {2, 3}},
    {"an exact multiple stays exact", {640, 200}, {1280, 600}, {2, 3}},
    {"a window smaller than the screen", {720, 348}, {320, 240}, {1, 1}},
};

TEST(WholeScaleCovering, SmallestWholeFactorsAtLeastAsLargeAsTheTarget) {
    for (const ScaleCase& c : kScaleCases) {
        const WholeScale scale = wholeScaleCovering(c.source, c.target);
        EXPECT_EQ(scale.x, c.expected.x) << c.name;
        EXPECT_EQ(scale.y, c.expected.y) << c.name;
    }
}

TEST(ScaleOneWindowSize, IsFourByThreeAtTheScreenWidth) {
    EXPECT_EQ(scaleOneWindowSize(640).height, 480);
    EXPECT_EQ(scaleOneWindowSize(720).height, 540);
}

}  // namespace
}  // namespace smith::sdl

#endif
