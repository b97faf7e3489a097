// The graphics kernel: one indexed-colour framebuffer per driver, a viewport with
// clipping, lines, rectangles, bars, pixels and an 8x8 bitmap font.
//
// The tutorial draws only through these calls. Hosts read the framebuffer to show
// it; they never draw into it. The drawing calls themselves are in
// platform/graphics_draw.h, which this header brings along: one include is the kernel.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/graphics_draw.h"

namespace smith {

// Driver numbers, in the order the tutorial registers them. 0 asks InitGraph to detect.
// Their modes (InitGraph picks the highest the adapter offers):
//   CGA      modes 0-3: 320 x 200, four colours (the four CGA palettes on black)
//            mode 4:    640 x 200, two colours (black, white)
//   EGA/VGA  mode 0:    640 x 200, 16 colours
//            mode 1:    640 x 350, 16 colours
//            mode 2:    640 x 480, 16 colours, only on a VGA adapter
//   Herc     mode 0:    720 x 348, monochrome: black and amber phosphor
// A colour above the mode's highest wraps round its non-zero colours,
// ((colour - 1) mod highest) + 1, so no drawing colour falls into the background.
enum class GraphicsDriver : std::int16_t {
    detect = 0,
    cga = 1,
    egaVga = 2,
    hercules = 3,
};

// The drivers built into the kernel, in the order start-up registers them.
inline constexpr std::array<GraphicsDriver, 3> kBuiltInDrivers{
    GraphicsDriver::cga,
    GraphicsDriver::egaVga,
    GraphicsDriver::hercules,
};

// Error codes kept by the kernel until graphResult() reads them.
enum GraphicsError : std::int16_t {
    kGraphicsOk = 0,
    kGraphicsNotInitialised = -1,
    kGraphicsNotDetected = -2,
    kGraphicsDriverNotRegistered = -3,
    kGraphicsInvalidDriver = -4,
    kGraphicsInvalidMode = -10,
    kGraphicsInvalidViewport = -11,
};

enum FillPattern : std::int16_t {
    kEmptyFill = 0,
    kSolidFill = 1,
};

// The largest screen any driver offers (Hercules 720 wide, VGA high mode 480 rows).
inline constexpr int kMaxScreenWidth = 720;
inline constexpr int kMaxScreenHeight = 480;

struct Framebuffer {
    GraphicsDriver driver = GraphicsDriver::detect;
    std::int16_t mode = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::uint8_t maxColor = 0;  // 1 for the two-colour modes, 3 for CGA's four, 15 for EGA/VGA
    std::array<std::uint8_t, kMaxScreenWidth * kMaxScreenHeight> pixels{};  // stride = width

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

struct Rgb {
    std::uint8_t r, g, b;
};

// The Hercules monitor's amber phosphor: its graphics' one colour.
inline constexpr Rgb kHerculesPhosphor{255, 176, 0};

// --- Called by the start-up sequence -------------------------------------------------

// Puts the kernel into its power-on state: nothing registered, no graphics, result 0.
void resetGraphicsKernel();
// Makes a driver available without a driver file. Returns the driver number, or a
// negative error code (also kept for graphResult).
std::int16_t registerDriver(GraphicsDriver driver);
// driver 0 detects the adapter the host reports among the registered drivers; mode is
// set to the driver's best mode. Enters graphics, or leaves an error for graphResult.
void initGraph(std::int16_t& driver, std::int16_t& mode, std::string_view driverPath);
// The last error code; reading it resets it to kGraphicsOk.
std::int16_t graphResult();
const char* graphErrorMsg(std::int16_t code);
// Display name of a driver as the start-up failure lines write it ("CGA", "EGA/VGA", "Herc").
const char* driverName(GraphicsDriver driver);

// --- Called by every graphics screen -------------------------------------------------

// Enters `mode` of the detected driver: screen cleared, graphDefaults applied. A mode
// the driver lacks changes nothing and sets kGraphicsInvalidMode.
void setGraphMode(std::int16_t mode);
// Back to the text mode that was active when graphics were last entered.
void restoreCrtMode();
// Full-screen viewport with clipping, position (0, 0), drawing and fill colour the
// mode's highest, solid fill, background 0.
void graphDefaults();

// --- Read by hosts and tests ---------------------------------------------------------

bool graphicsActive();
const Framebuffer& framebuffer();
// Colour of a framebuffer index in the current mode's palette (before any mode was
// set: the text palette).
Rgb paletteColor(std::uint8_t index);
// For hosts that redraw the drawing operations rather than copy the pixels: the index
// a colour number lands on in the current mode, and the index that texts, lines and
// rectangles are drawn in now.
std::uint8_t colorIndexOf(std::int16_t color);
std::uint8_t drawingColorIndex();
// The 16 colours of the text console's attributes (low 4 bits of index).
Rgb textPaletteColor(std::uint8_t index);

}  // namespace smith
