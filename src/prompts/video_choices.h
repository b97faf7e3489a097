// vq.cfg, the one-letter video configuration that the installer writes and the tutorial
// reads: every fact about its letters lives in this table.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/host.h"

namespace smith {

inline constexpr const char* kVideoConfigFile = "vq.cfg";

struct VideoChoice {
    char letter;                         // the deciding letter of vq.cfg
    Adapter adapter;                     // the card that --adapter auto gives the emulated PC
    std::int16_t graphMode;              // the mode every graphics screen enters
    double verticalScale;                // stretches the 200-row design over the screen's rows
    std::string_view installerArgument;  // dirovo's command-line name
    std::string_view displayName;        // dirovo's menu and messages
};

// In the installer's menu order. An EGA configuration runs on the VGA card: the kernel's
// EGA/VGA driver serves both with the same mode.
inline constexpr std::array<VideoChoice, 4> kVideoChoices{{
    {'C', Adapter::cga, 4, 1.0, "cga", "CGA"},
    {'E', Adapter::vga, 0, 1.0, "ega", "EGA"},
    {'V', Adapter::vga, 0, 1.0, "vga", "VGA"},
    {'H', Adapter::hercules, 0, 1.544, "hercules", "Hercules"},
}};

// --adapter auto without a usable vq.cfg.
inline constexpr Adapter kAdapterWithoutVideoConfig = Adapter::vga;

// The choice a deciding letter names; nullptr for no letter or one the table lacks.
constexpr const VideoChoice* videoChoiceFor(std::optional<char> letter) {
    const auto* choice = std::find_if(kVideoChoices.begin(), kVideoChoices.end(),
                                      [&](const VideoChoice& c) { return c.letter == letter; });
    return choice == kVideoChoices.end() ? nullptr : choice;
}

}  // namespace smith
