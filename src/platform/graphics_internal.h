// The graphics kernel's state, shared by the mode handling (graphics.cpp) and the
// drawing operations (graphics_draw.cpp). Not part of the platform API.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics.h"

namespace smith::platform {

// An inclusive rectangle in screen coordinates; empty when left > right.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
};

inline constexpr std::size_t kDriverCount = 4;  // index 0 (detect) stays unused

struct GraphicsKernel {
    std::array<bool, kDriverCount> registered{};
    GraphicsDriver detectedDriver = GraphicsDriver::detect;
    bool active = false;
    std::int16_t textModeToRestore = 3;
    std::int16_t lastError = kGraphicsOk;
    Framebuffer screen;
    ScreenRect viewport;  // as set, the origin of every drawing coordinate
    bool clipToViewport = true;
    ScreenRect clipArea;  // where pixels may land: the viewport (or screen) within the screen
    int positionX = 0;    // current position, relative to the viewport
    int positionY = 0;
    std::uint8_t drawColor = 0;
    std::uint8_t fillColor = 0;
    std::int16_t fillPattern = kSolidFill;
    const Rgb* palette = nullptr;  // the current mode's colours, maxColor + 1 of them
};

GraphicsKernel& kernel();

// The colour a requested colour number becomes in the current mode.
std::uint8_t mapColor(std::int16_t color);
// GraphDefaults without its trace record: what setGraphMode and initGraph apply.
void applyGraphDefaults();
// Recomputes the clip area after a mode change or a new viewport; empty while graphics
// are off, so drawing in text mode touches nothing.
void updateClipArea();

}  // namespace smith::platform
