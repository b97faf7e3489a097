// Driver registration, adapter detection, modes, the return to text and the colours.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framebuffer_probe.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "scripted_host.h"

namespace smith::testing {
namespace {

// The detection rows pick from this array by index; with the three entries registered, the adapter
// alone decides which driver is found.
constexpr GraphicsDriver kAllDrivers[] = {GraphicsDriver::cga, GraphicsDriver::egaVga,
                                          GraphicsDriver::hercules};

// On success registerDriver returns the driver's own number and on failure an error code, the same
// one that graphResult then reports.
TEST(RegisterDriver, RealDriversRegisterAndOthersAreRefused) {
    ScriptedHost host;
    startFresh(host);
    for (GraphicsDriver driver : kAllDrivers) {
        EXPECT_EQ(registerDriver(driver), static_cast<std::int16_t>(driver));
        EXPECT_EQ(graphResult(), kGraphicsOk);
    }
    // Values outside the range of real drivers on both sides; 0 is what the tests pass to
    // initGraph to ask for detection, so it names no driver that could be registered.
    for (int bad : {0, 4, -1}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(registerDriver(static_cast<GraphicsDriver>(bad)), kGraphicsInvalidDriver);
        EXPECT_EQ(graphResult(), kGraphicsInvalidDriver);
        EXPECT_EQ(graphResult(), kGraphicsOk) << "reading the result resets it";
    }
}

// The fields after error have defaults because they are read only when detection succeeds; failing
// rows leave them out.
struct DetectCase {
    const char* name;
    Adapter adapter;
    std::vector<GraphicsDriver> registered;
    std::int16_t error;
    GraphicsDriver driver = GraphicsDriver::detect;  // when detection succeeds
    std::int16_t mode = 0;
    int width = 0;
    int height = 0;
};

// Detection takes the highest mode the adapter has, not the driver's highest: EGA and VGA share a
// driver but end in mode 1 with 350 rows and mode 2 with 480. The failing rows tell two causes
// apart: no adapter at all, and an adapter whose driver wasn't registered.
const DetectCase kDetectCases[] = {
    {"cga_highest_is_two_colour_mode_4",
     Adapter::cga,
     {kAllDrivers[0], kAllDrivers[1], kAllDrivers[2]},
     kGraphicsOk,
     GraphicsDriver::cga,
     4,
     640,
     200},
    {"ega_has_no_480_row_mode",
     Adapter::ega,
     {kAllDrivers[0], kAllDrivers[1], kAllDrivers[2]},
     kGraphicsOk,
     GraphicsDriver::egaVga,
     1,
     640,
     350},
    {"vga_highest_is_480_rows",
     Adapter::vga,
     {kAllDrivers[0], kAllDrivers[1], kAllDrivers[2]},
     kGraphicsOk,
     GraphicsDriver::egaVga,
     2,
     640,
     480},
    {"hercules",
     Adapter::hercules,
     {kAllDrivers[0], kAllDrivers[1], kAllDrivers[2]},
     kGraphicsOk,
     GraphicsDriver::hercules,
     0,
     720,
     348},
    {"no_adapter",
     Adapter::none,
     {kAllDrivers[0], kAllDrivers[1], kAllDrivers[2]},
     kGraphicsNotDetected},
    {"adapter_driver_not_registered",
     Adapter::vga,
     {GraphicsDriver::cga, GraphicsDriver::hercules},
     kGraphicsDriverNotRegistered},
    {"nothing_registered", Adapter::hercules, {}, kGraphicsDriverNotRegistered},
};

class InitGraphDetection : public ::testing::TestWithParam<DetectCase> {};

TEST_P(InitGraphDetection, FindsTheAdapterAmongTheRegisteredDrivers) {
    const DetectCase& c = GetParam();
    ScriptedHost host(c.adapter);
    startFresh(host);
    for (GraphicsDriver driver : c.registered) {
        registerDriver(driver);
    }
    // Driver 0 asks for detection; initGraph takes both variables by reference and writes back
    // what it chose.
    std::int16_t driver = 0;
    std::int16_t mode = 0;
    initGraph(driver, mode, "");
    // Read once, because reading resets the result. The test stops on a mismatch, since the checks
    // below depend on which outcome the row expects.
    ASSERT_EQ(graphResult(), c.error);
    EXPECT_EQ(graphicsActive(), c.error == kGraphicsOk);
    if (c.error != kGraphicsOk) {
        // A failed start leaves the width at 0, so loops over the framebuffer have nothing to
        // visit.
        EXPECT_EQ(framebuffer().width, 0);
        return;
    }
    EXPECT_EQ(driver, static_cast<std::int16_t>(c.driver));
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(framebuffer().driver, c.driver);
    EXPECT_EQ(framebuffer().mode, c.mode);
    EXPECT_EQ(framebuffer().width, c.width);
    EXPECT_EQ(framebuffer().height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Adapters, InitGraphDetection, ::testing::ValuesIn(kDetectCases),
                         CaseName{});

TEST(InitGraph, AnExplicitDriverMustMatchTheAdapterAndHaveTheMode) {
    struct Case {
        const char* name;
        std::int16_t driver, mode, error;
    };
    // The host is a VGA, whose driver has number 2 and modes 0 to 2. Driver 3 is registered but
    // belongs to another adapter, 9 is no driver at all, and mode 3 is one past the last.
    const Case cases[] = {
        {"matching_driver_and_mode", 2, 0, kGraphicsOk},
        {"driver_of_another_adapter", 3, 0, kGraphicsNotDetected},
        {"unknown_driver_number", 9, 0, kGraphicsInvalidDriver},
        {"mode_the_driver_lacks", 2, 3, kGraphicsInvalidMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host and a fresh start for each row, so that graphics entered by one case can't
        // make the next look successful.
        ScriptedHost host(Adapter::vga);
        startFresh(host);
        for (GraphicsDriver driver : kAllDrivers) {
            registerDriver(driver);
        }
        // Copied because initGraph needs variables it can write to, and the table is constant.
        std::int16_t driver = c.driver;
        std::int16_t mode = c.mode;
        initGraph(driver, mode, "");
        EXPECT_EQ(graphResult(), c.error);
        EXPECT_EQ(graphicsActive(), c.error == kGraphicsOk);
        if (c.error == kGraphicsOk) {
            EXPECT_EQ(framebuffer().mode, c.mode);
        }
    }
}

// Sizes and colours stay 0 for modes that aren't offered, where the test compares with the state
// before the call instead.
struct ModeCase {
    const char* name;
    Adapter adapter;
    std::int16_t mode;
    bool offered;
    int width = 0;
    int height = 0;
    int maxColor = 0;
};

// What is offered depends on the adapter as well as the driver: mode 2 is refused on an EGA and
// accepted on a VGA. Refused rows include the number just past the last mode and a negative one.
const ModeCase kModeCases[] = {
    {"cga_mode_0_four_colours", Adapter::cga, 0, true, 320, 200, 3},
    {"cga_mode_3_four_colours", Adapter::cga, 3, true, 320, 200, 3},
    {"cga_mode_4_two_colours", Adapter::cga, 4, true, 640, 200, 1},
    {"cga_mode_5", Adapter::cga, 5, false},
    {"cga_negative_mode", Adapter::cga, -1, false},
    {"ega_mode_0", Adapter::ega, 0, true, 640, 200, 15},
    {"ega_mode_1", Adapter::ega, 1, true, 640, 350, 15},
    {"ega_lacks_mode_2", Adapter::ega, 2, false},
    {"vga_mode_0", Adapter::vga, 0, true, 640, 200, 15},
    {"vga_mode_2", Adapter::vga, 2, true, 640, 480, 15},
    {"vga_mode_4", Adapter::vga, 4, false},
    {"hercules_mode_0", Adapter::hercules, 0, true, 720, 348, 1},
    {"hercules_mode_4", Adapter::hercules, 4, false},
};

class SetGraphModePerDriver : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SetGraphModePerDriver, EntersOfferedModesAndLeavesEverythingForOthers) {
    const ModeCase& c = GetParam();
    ScriptedHost host(c.adapter);
    enterGraphics(host, 0);
    // A witness pixel: it must survive a refused mode and vanish in an accepted one. Colour 1
    // exists even in the two-colour modes, so it is visible on each adapter.
    putPixel(5, 5, 1);
    // A copy, because framebuffer() returns the live screen, which setGraphMode may change.
    const Framebuffer before = framebuffer();

    setGraphMode(c.mode);

    const Framebuffer& after = framebuffer();
    if (!c.offered) {
        EXPECT_EQ(graphResult(), kGraphicsInvalidMode);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.at(5, 5), 1) << "a refused mode must not clear the screen";
        EXPECT_TRUE(host.eventsOf(TraceOp::graphMode).empty());
        return;
    }
    EXPECT_EQ(graphResult(), kGraphicsOk);
    EXPECT_EQ(after.mode, c.mode);
    EXPECT_EQ(after.width, c.width);
    EXPECT_EQ(after.height, c.height);
    EXPECT_EQ(after.maxColor, c.maxColor);
    EXPECT_TRUE(litPixels().empty()) << "entering a mode clears the screen";
    const auto records = host.eventsOf(TraceOp::graphMode);
    // The record of the first mode entry is not among them, so this one belongs to the
    // setGraphMode call under test.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, driverName(after.driver));
    EXPECT_EQ(records[0].value, c.mode);
    // These two hold the width and height, not the last column and row: 640 rather than 639.
    EXPECT_EQ(records[0].x2, c.width);
    EXPECT_EQ(records[0].y2, c.height);
    EXPECT_EQ(host.events().size(), 2u) << "putPixel and graphMode only: defaults are not traced";
}

INSTANTIATE_TEST_SUITE_P(Drivers, SetGraphModePerDriver, ::testing::ValuesIn(kModeCases),
                         CaseName{});

// The failure shows in graphResult alone; a trace record would tell a listener of a mode that was
// never entered.
TEST(SetGraphMode, BeforeInitGraphOnlyReportsAnError) {
    ScriptedHost host;
    startFresh(host);
    setGraphMode(0);
    EXPECT_EQ(graphResult(), kGraphicsNotInitialised);
    EXPECT_FALSE(graphicsActive());
    EXPECT_TRUE(host.events().empty());
}

// The names also appear as the text of the graphMode trace record, so changing one changes the
// trace.
TEST(DriverNames, AreTheStartUpFailureNames) {
    EXPECT_STREQ(driverName(GraphicsDriver::cga), "CGA");
    EXPECT_STREQ(driverName(GraphicsDriver::egaVga), "EGA/VGA");
    EXPECT_STREQ(driverName(GraphicsDriver::hercules), "Herc");
}

// The messages are gathered in a set, which drops duplicates: seven codes must leave seven
// entries, so two codes sharing a message fail the size check.
TEST(GraphErrorMsg, EveryCodeHasItsOwnMessageAndUnknownCodesAGenericOne) {
    const std::int16_t codes[] = {kGraphicsOk,
                                  kGraphicsNotInitialised,
                                  kGraphicsNotDetected,
                                  kGraphicsDriverNotRegistered,
                                  kGraphicsInvalidDriver,
                                  kGraphicsInvalidMode,
                                  kGraphicsInvalidViewport};
    std::set<std::string> messages;
    for (std::int16_t code : codes) {
        const std::string message = graphErrorMsg(code);
        EXPECT_FALSE(message.empty()) << code;
        messages.insert(message);
    }
    EXPECT_EQ(messages.size(), std::size(codes));
    const std::string unknown = graphErrorMsg(-99);
    EXPECT_FALSE(unknown.empty());
    EXPECT_EQ(messages.count(unknown), 0u);
    // Two unknown codes, one negative and one positive, must get the same text, so the generic
    // message can't contain the number.
    EXPECT_EQ(unknown, graphErrorMsg(42));
}

// Starts in text with the drivers registered but graphics not entered, so each test can set up the
// text screen first and then choose when to call enter().
class RestoreCrtMode : public ::testing::Test {
  protected:
    void SetUp() override {
        startFresh(host);
        initConsole();
        for (GraphicsDriver driver : kAllDrivers) {
            registerDriver(driver);
        }
    }
    // Detection on the VGA host, which ends in mode 2.
    void enter() {
        std::int16_t driver = 0;
        std::int16_t mode = 0;
        initGraph(driver, mode, "");
    }
    ScriptedHost host{Adapter::vga};
};

TEST_F(RestoreCrtMode, ReturnsToTheTextModeGraphicsWereEnteredFrom) {
    enter();  // from the power-on text mode 3
    setGraphMode(0);
    restoreCrtMode();
    EXPECT_FALSE(graphicsActive());
    EXPECT_EQ(consoleState().textMode, 3);

    // After the return to text, graphics stay initialised: setGraphMode goes back in without
    // another initGraph. That entry must note text mode 2 in place of the 3 remembered before.
    setTextMode(2);
    setGraphMode(0);
    setGraphMode(1);  // a mode change inside graphics keeps the mode to return to
    // Removes the records of the mode changes above, so the single event counted below is the one
    // restoreCrtMode leaves.
    host.clearEvents();
    restoreCrtMode();
    EXPECT_EQ(consoleState().textMode, 2);
    const auto records = host.eventsOf(TraceOp::textMode);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].value, 2);
    EXPECT_EQ(host.events().size(), 1u);
}

TEST_F(RestoreCrtMode, ClearsTheCellsInTheNormalAttributeAndKeepsTheCurrentOne) {
    writeLine("before graphics");
    // Makes the current attribute differ from the normal one, so the test can tell which of them
    // the cleared cells receive.
    setTextColor(14);
    enter();
    restoreCrtMode();
    const ConsoleState& console = consoleState();
    EXPECT_EQ(console.cursorRow, 0);
    EXPECT_EQ(console.cursorColumn, 0);
    for (const auto& row : console.cells) {
        for (const ConsoleCell& cell : row) {
            ASSERT_EQ(cell.character, ' ');
            ASSERT_EQ(cell.attribute, console.normalAttribute);
        }
    }
    // Colour 14 on background 0 gives 0x0E. It is kept for later writing although the cells were
    // cleared in the normal attribute.
    EXPECT_EQ(console.currentAttribute, 0x0E);
}

// The text must stay and no textMode record may appear, so a caller can use restoreCrtMode without
// checking graphicsActive first.
TEST_F(RestoreCrtMode, OutsideGraphicsDoesNothing) {
    writeLine("kept");
    host.clearEvents();
    restoreCrtMode();
    EXPECT_EQ(consoleState().cells[0][0].character, 'k');
    EXPECT_TRUE(host.events().empty());
}

// Entering a mode leaves the screen blank, so a lit pixel at the end could come only from the
// drawing calls made after the return to text.
TEST_F(RestoreCrtMode, DrawingAfterwardsLeavesTheFramebufferAlone) {
    enter();
    restoreCrtMode();
    putPixel(1, 1, 15);
    bar(0, 0, 10, 10);
    line(0, 0, 20, 0);
    moveTo(0, 0);
    outText("X");
    EXPECT_TRUE(litPixels().empty());
}

// The stored colour is ((requested - 1) mod highest) + 1 for requests above the highest. With 3 as
// the highest, 4 gives 1, 7 gives 1, and 12 and 15 give 3; with 15 as the highest, 16 gives 1.
// Colour 0 stays background. The requested value is signed because negative colours can be asked
// for too.
struct ColorCase {
    const char* name;
    Adapter adapter;
    std::int16_t mode;
    std::int16_t requested;
    std::uint8_t stored;
};

// Colours above a mode's highest wrap round its non-zero colours, so none of them
// vanishes into the background.
const ColorCase kColorCases[] = {
    {"two_colour_background", Adapter::cga, 4, 0, 0},
    {"two_colour_white", Adapter::cga, 4, 1, 1},
    {"two_colour_grey_divider", Adapter::cga, 4, 7, 1},
    {"two_colour_marker", Adapter::cga, 4, 12, 1},
    {"two_colour_dot", Adapter::cga, 4, 15, 1},
    {"four_colour_highest", Adapter::cga, 0, 3, 3},
    {"four_colour_wraps_4", Adapter::cga, 0, 4, 1},
    {"four_colour_divider", Adapter::cga, 0, 7, 1},
    {"four_colour_marker", Adapter::cga, 0, 12, 3},
    {"four_colour_dot", Adapter::cga, 0, 15, 3},
    {"sixteen_colour_marker", Adapter::vga, 0, 12, 12},
    {"sixteen_colour_dot", Adapter::vga, 0, 15, 15},
    {"sixteen_colour_wraps_16", Adapter::vga, 0, 16, 1},
    {"hercules_marker", Adapter::hercules, 0, 12, 1},
    {"hercules_negative", Adapter::hercules, 0, -1, 1},
};

class ColorMapping : public ::testing::TestWithParam<ColorCase> {};

// Pixels and fills take their colour by different calls, so both are checked against the same
// expectation.
TEST_P(ColorMapping, PutPixelAndFillsStoreTheMappedColour) {
    const ColorCase& c = GetParam();
    ScriptedHost host(c.adapter);
    enterGraphics(host, c.mode);
    putPixel(3, 4, c.requested);
    setFillStyle(kSolidFill, c.requested);
    bar(10, 10, 11, 11);
    EXPECT_EQ(framebuffer().at(3, 4), c.stored);
    EXPECT_EQ(framebuffer().at(11, 11), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Modes, ColorMapping, ::testing::ValuesIn(kColorCases), CaseName{});

TEST(Palettes, BackgroundIsBlackAndEveryOtherColourOfEveryModeIsVisible) {
    // Picks rows by their place in kModeCases, so a row inserted there shifts these indexes. A
    // refused row picked by mistake has a maxColor of 0, and the loop below would then check no
    // colour at all.
    const ModeCase offered[] = {kModeCases[0], kModeCases[1], kModeCases[2],
                                kModeCases[6], kModeCases[9], kModeCases[11]};
    for (const ModeCase& c : offered) {
        SCOPED_TRACE(c.name);
        ScriptedHost host(c.adapter);
        enterGraphics(host, c.mode);
        const Rgb background = paletteColor(0);
        EXPECT_EQ(background.r + background.g + background.b, 0);
        for (int index = 1; index <= c.maxColor; ++index) {
            const Rgb colour = paletteColor(static_cast<std::uint8_t>(index));
            EXPECT_GT(colour.r + colour.g + colour.b, 0) << index;
        }
    }
}

TEST(Palettes, TheFourCgaPalettesDiffer) {
    ScriptedHost host(Adapter::cga);
    std::set<std::tuple<int, int, int>> firstColours;
    // CGA modes 0 to 3 share size and colour count and differ in palette. Colour 1 alone is
    // compared, so it has to be different in each of the four.
    for (std::int16_t mode = 0; mode <= 3; ++mode) {
        enterGraphics(host, mode);
        const Rgb colour = paletteColor(1);
        firstColours.insert({colour.r, colour.g, colour.b});
    }
    EXPECT_EQ(firstColours.size(), 4u);
}

TEST(Palettes, BeforeAnyModeTheTextColoursServe) {
    ScriptedHost host;
    startFresh(host);
    const Rgb yellow = paletteColor(14);
    const Rgb text = textPaletteColor(14);
    EXPECT_EQ(yellow.r, text.r);
    EXPECT_EQ(yellow.g, text.g);
    EXPECT_EQ(yellow.b, text.b);
    // The comparisons above would also hold if both tables were wrong in the same way; yellow
    // needs more red than blue, which ties them to a real colour.
    EXPECT_GT(text.r, text.b) << "colour 14 is yellow";
}

}  // namespace
}  // namespace smith::testing
