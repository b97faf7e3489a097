// Drivers, modes, palettes, initialisation and error reporting of the graphics kernel.
// The drivers and their modes are listed in graphics.h.
#include <memory>
#include <span>

#include "console_internal.h"
#include "frame_internal.h"
#include "graphics_internal.h"
#include "platform/console.h"

namespace smith {

namespace {

// The 16 colours of the EGA text and graphics palette, also the text console's colours.
constexpr std::array<Rgb, 16> kStandardPalette{{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

constexpr Rgb kBlack{0, 0, 0};
// Palettes 0 and 1 take the standard entries 2, 4, 6 and 3, 5, 7; palettes 2 and 3 take the same
// entries plus 8, their bright versions.
constexpr std::array<Rgb, 4> kCgaPalette0{
    {kBlack, kStandardPalette[2], kStandardPalette[4], kStandardPalette[6]}};
constexpr std::array<Rgb, 4> kCgaPalette1{
    {kBlack, kStandardPalette[3], kStandardPalette[5], kStandardPalette[7]}};
constexpr std::array<Rgb, 4> kCgaPalette2{
    {kBlack, kStandardPalette[10], kStandardPalette[12], kStandardPalette[14]}};
constexpr std::array<Rgb, 4> kCgaPalette3{
    {kBlack, kStandardPalette[11], kStandardPalette[13], kStandardPalette[15]}};
constexpr std::array<Rgb, 2> kCgaHighPalette{{kBlack, kStandardPalette[15]}};
constexpr std::array<Rgb, 2> kAmberPhosphor{{kBlack, kHerculesPhosphor}};

// One row of a driver's mode table. The palette is not owned and must have maxColor + 1 entries,
// because paletteColor reads every index up to maxColor.
struct ModeFormat {
    std::int16_t width;
    std::int16_t height;
    std::uint8_t maxColor;
    const Rgb* palette;
    bool needsVga;
};

// The position in each table is the mode number, so a row inserted or moved renumbers the modes
// callers ask for. highestMode also expects the best mode last.
constexpr std::array<ModeFormat, 5> kCgaModes{{
    {320, 200, 3, kCgaPalette0.data(), false},
    {320, 200, 3, kCgaPalette1.data(), false},
    {320, 200, 3, kCgaPalette2.data(), false},
    {320, 200, 3, kCgaPalette3.data(), false},
    {640, 200, 1, kCgaHighPalette.data(), false},
}};
constexpr std::array<ModeFormat, 3> kEgaVgaModes{{
    {640, 200, 15, kStandardPalette.data(), false},
    {640, 350, 15, kStandardPalette.data(), false},
    {640, 480, 15, kStandardPalette.data(), true},
}};
constexpr std::array<ModeFormat, 1> kHerculesModes{{
    {720, 348, 1, kAmberPhosphor.data(), false},
}};

// Callers may have cast any 16-bit number to the enum, so this names the three real drivers
// instead of excluding detect. It has to pass before such a number reaches driverIndex.
bool isRealDriver(GraphicsDriver driver) {
    return driver == GraphicsDriver::cga || driver == GraphicsDriver::egaVga ||
           driver == GraphicsDriver::hercules;
}

std::size_t driverIndex(GraphicsDriver driver) {
    return static_cast<std::size_t>(driver);
}

// Detect and unknown numbers give an empty span, which makes findMode answer null for every mode.
std::span<const ModeFormat> modesOf(GraphicsDriver driver) {
    switch (driver) {
        case GraphicsDriver::cga:
            return kCgaModes;
        case GraphicsDriver::egaVga:
            return kEgaVgaModes;
        case GraphicsDriver::hercules:
            return kHerculesModes;
        case GraphicsDriver::detect:
            break;
    }
    return {};
}

// The mode if the driver has it and the installed adapter can show it.
const ModeFormat* findMode(GraphicsDriver driver, std::int16_t mode) {
    const std::span<const ModeFormat> modes = modesOf(driver);
    if (mode < 0 || static_cast<std::size_t>(mode) >= modes.size()) {
        return nullptr;
    }
    const ModeFormat& format = modes[static_cast<std::size_t>(mode)];
    if (format.needsVga && host().adapter() != Adapter::vga) {
        return nullptr;
    }
    return &format;
}

// Steps down from the last row until the adapter can show the mode. EGA/VGA has three rows: on a
// VGA adapter mode 2 stands, on an EGA adapter mode 2 is refused and 1 is returned. Mode 0 comes
// back unchecked, so initGraph still looks the result up with findMode.
std::int16_t highestMode(GraphicsDriver driver) {
    std::int16_t mode = static_cast<std::int16_t>(modesOf(driver).size() - 1);
    while (mode > 0 && findMode(driver, mode) == nullptr) {
        --mode;
    }
    return mode;
}

// EGA and VGA share a driver; findMode tells them apart later. Detect as a result means that there
// is no adapter to drive, which initGraph reports as an error.
GraphicsDriver driverForAdapter(Adapter adapter) {
    switch (adapter) {
        case Adapter::cga:
            return GraphicsDriver::cga;
        case Adapter::ega:
        case Adapter::vga:
            return GraphicsDriver::egaVga;
        case Adapter::hercules:
            return GraphicsDriver::hercules;
        case Adapter::none:
            break;
    }
    return GraphicsDriver::detect;
}

// Only one code is kept: a later failure replaces one not yet read.
void failWith(std::int16_t error) {
    platform::kernel().lastError = error;
}

void enterMode(GraphicsDriver driver, std::int16_t mode, const ModeFormat& format) {
    platform::GraphicsKernel& k = platform::kernel();
    // Only the step from text into graphics saves the text mode. A switch between graphics modes
    // leaves it alone, so restoreCrtMode still finds the mode from before graphics.
    if (!k.active) {
        k.textModeToRestore = consoleState().textMode;
        k.active = true;
    }
    k.screen.driver = driver;
    k.screen.mode = mode;
    k.screen.width = format.width;
    k.screen.height = format.height;
    k.screen.maxColor = format.maxColor;
    k.screen.pixels.fill(0);
    k.palette = format.palette;
    // Must follow the screen fields: viewport and colours are derived from the new size and
    // maxColor.
    platform::applyGraphDefaults();
    platform::graphicsChanged();
}

}  // namespace

namespace platform {

GraphicsKernel& kernel() {
    static GraphicsKernel instance;
    return instance;
}

// Colour 0 is always the background. A colour above the mode's highest wraps round
// the non-zero colours ((c - 1) mod highest) + 1, so no drawing colour ever vanishes
// into the background: on a two-colour screen every non-zero colour is white, on a
// four-colour CGA screen 15 and 12 become 3, 7 becomes 1. Negative numbers count as
// their 16-bit unsigned value.
std::uint8_t mapColor(std::int16_t color) {
    // Going through 16 bits keeps negative numbers out of the modulo: -1 becomes 65535, which
    // lands on 15 in a 16-colour mode and on 3 in a four-colour one.
    const unsigned value = static_cast<std::uint16_t>(color);
    const unsigned highest = kernel().screen.maxColor;
    // Before any mode is set the highest colour is 0, and the modulo below would divide by zero.
    if (value == 0 || highest == 0) {
        return 0;
    }
    if (value <= highest) {
        return static_cast<std::uint8_t>(value);
    }
    return static_cast<std::uint8_t>((value - 1) % highest + 1);
}

void applyGraphDefaults() {
    GraphicsKernel& k = kernel();
    // The corners are inclusive: a 640 x 350 screen gives (0, 0) to (639, 349).
    k.viewport = {0, 0, k.screen.width - 1, k.screen.height - 1};
    k.clipToViewport = true;
    // Comes after the viewport and the clip flag, the settings it has to take up.
    updateClipArea();
    k.positionX = 0;
    k.positionY = 0;
    k.drawColor = k.screen.maxColor;
    k.fillColor = k.screen.maxColor;
    k.fillPattern = kSolidFill;
}

}  // namespace platform

void resetGraphicsKernel() {
    // In place: the framebuffer is far too big for a temporary on the stack.
    std::construct_at(&platform::kernel());
    // The counters live outside the kernel, so rebuilding it does not move them; hosts learn of
    // the emptied screen from this call.
    platform::graphicsChanged();
}

// Success returns the positive driver number and leaves the kept error code as it was. Registering
// a driver twice changes nothing more.
std::int16_t registerDriver(GraphicsDriver driver) {
    if (!isRealDriver(driver)) {
        failWith(kGraphicsInvalidDriver);
        return kGraphicsInvalidDriver;
    }
    platform::kernel().registered[driverIndex(driver)] = true;
    return static_cast<std::int16_t>(driver);
}

// All checks come before the first change, so a failure leaves driver, mode and the current screen
// untouched and only sets the error. With driver 0 on an EGA adapter, driver comes back as 2 and
// mode as 1.
void initGraph(std::int16_t& driver, std::int16_t& mode, std::string_view /*driverPath*/) {
    platform::GraphicsKernel& k = platform::kernel();
    const GraphicsDriver installed = driverForAdapter(host().adapter());
    const auto requested = static_cast<GraphicsDriver>(driver);
    const bool detecting = requested == GraphicsDriver::detect;
    const GraphicsDriver chosen = detecting ? installed : requested;
    if (!detecting && !isRealDriver(requested)) {
        return failWith(kGraphicsInvalidDriver);
    }
    // A driver named outright must match the adapter too: asking for CGA on a VGA adapter ends
    // here.
    if (installed == GraphicsDriver::detect || chosen != installed) {
        return failWith(kGraphicsNotDetected);
    }
    if (!k.registered[driverIndex(chosen)]) {
        return failWith(kGraphicsDriverNotRegistered);
    }
    const std::int16_t chosenMode = detecting ? highestMode(chosen) : mode;
    const ModeFormat* format = findMode(chosen, chosenMode);
    if (format == nullptr) {
        return failWith(kGraphicsInvalidMode);
    }
    // Set only on success and kept when graphics are left, so setGraphMode can enter graphics
    // again without another initGraph.
    k.detectedDriver = chosen;
    enterMode(chosen, chosenMode, *format);
    k.lastError = kGraphicsOk;
    driver = static_cast<std::int16_t>(chosen);
    mode = chosenMode;
}

std::int16_t graphResult() {
    platform::GraphicsKernel& k = platform::kernel();
    const std::int16_t result = k.lastError;
    k.lastError = kGraphicsOk;
    return result;
}

const char* graphErrorMsg(std::int16_t code) {
    switch (code) {
        case kGraphicsOk:
            return "No error";
        case kGraphicsNotInitialised:
            return "Graphics kernel not initialised";
        case kGraphicsNotDetected:
            return "No graphics adapter detected";
        case kGraphicsDriverNotRegistered:
            return "Driver not registered in memory";
        case kGraphicsInvalidDriver:
            return "Unknown graphics driver";
        case kGraphicsInvalidMode:
            return "Mode not offered by this driver";
        case kGraphicsInvalidViewport:
            return "Viewport outside the screen";
        default:
            return "Graphics kernel error";
    }
}

const char* driverName(GraphicsDriver driver) {
    switch (driver) {
        case GraphicsDriver::cga:
            return "CGA";
        case GraphicsDriver::egaVga:
            return "EGA/VGA";
        case GraphicsDriver::hercules:
            return "Herc";
        case GraphicsDriver::detect:
            break;
    }
    return "none";
}

// Works from text or from graphics, and clears the screen even if the mode is the current one.
// Unlike initGraph, success does not reset an error still waiting for graphResult.
void setGraphMode(std::int16_t mode) {
    platform::GraphicsKernel& k = platform::kernel();
    if (k.detectedDriver == GraphicsDriver::detect) {
        return failWith(kGraphicsNotInitialised);
    }
    const ModeFormat* format = findMode(k.detectedDriver, mode);
    if (format == nullptr) {
        return failWith(kGraphicsInvalidMode);
    }
    enterMode(k.detectedDriver, mode, *format);
    if (platform::listening()) {
        platform::emitTrace({.op = TraceOp::graphMode,
                             .x2 = format->width,
                             .y2 = format->height,
                             .value = mode,
                             .text = driverName(k.detectedDriver)});
    }
}

// Outside graphics there is nothing to restore, so nothing happens and nothing is traced.
void restoreCrtMode() {
    platform::GraphicsKernel& k = platform::kernel();
    if (!k.active) {
        return;
    }
    // Only the active flag falls: the framebuffer, its palette and the detected driver stay as
    // they were.
    k.active = false;
    platform::graphicsChanged();
    platform::updateClipArea();
    platform::biosSetTextMode(k.textModeToRestore);
    if (platform::listening()) {
        platform::emitTrace({.op = TraceOp::textMode, .value = k.textModeToRestore});
    }
}

// Pixels are not touched, so the graphics generation does not move.
void graphDefaults() {
    platform::applyGraphDefaults();
    if (platform::listening()) {
        platform::emitTrace({.op = TraceOp::graphDefaults});
    }
}

bool graphicsActive() {
    return platform::kernel().active;
}

const Framebuffer& framebuffer() {
    return platform::kernel().screen;
}

Rgb paletteColor(std::uint8_t index) {
    const platform::GraphicsKernel& k = platform::kernel();
    if (k.palette == nullptr) {
        return textPaletteColor(index);
    }
    // An index that is too high is clamped, not wrapped as in mapColor: in a four-colour mode 4
    // reads entry 3 here, while colour number 4 maps to 1.
    return k.palette[index <= k.screen.maxColor ? index : k.screen.maxColor];
}

std::uint8_t colorIndexOf(std::int16_t color) {
    return platform::mapColor(color);
}

std::uint8_t drawingColorIndex() {
    return platform::kernel().drawColor;
}

Rgb textPaletteColor(std::uint8_t index) {
    // The mask drops the background nibble, so a whole attribute may be passed: 0x1E gives entry
    // 14.
    return kStandardPalette[index & 0x0F];
}

}  // namespace smith
