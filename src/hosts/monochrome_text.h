// A Hercules card has only the monochrome text mode: whatever text mode the program asks
// for, its text pages show in the one phosphor colour of its graphics, with the
// monochrome display attributes in place of colours. Shared by the hosts that draw the
// console (the window in amber, the terminal in its own colours).
#pragma once

#include <cstdint>

#include "platform/graphics.h"
#include "platform/host.h"

namespace smith {

// How the monitor shows attributes: in the 16 text colours, or, a Hercules card's, with
// the monochrome attributes.
enum class TextDisplay : std::uint8_t { colour, monochrome };

constexpr TextDisplay textDisplayOf(Adapter adapter) {
    return adapter == Adapter::hercules ? TextDisplay::monochrome : TextDisplay::colour;
}

enum class PhosphorLevel : std::uint8_t { dark, normal, intense };

struct MonochromeLook {
    PhosphorLevel foreground = PhosphorLevel::normal;
    PhosphorLevel background = PhosphorLevel::dark;
    bool underline = false;

    friend bool operator==(const MonochromeLook&, const MonochromeLook&) = default;
};

// The monochrome adapter's reading of an attribute: no colours on the screen (0x00) hide
// the text, dark on lit (0x70) is reverse video, foreground 1 is underlined, and the
// intensity bit (0x08) brightens the text; every other colour is plain text.
constexpr MonochromeLook monochromeLookOf(std::uint8_t attribute) {
    constexpr std::uint8_t kColourBits = 0x77;
    constexpr std::uint8_t kHidden = 0x00;
    constexpr std::uint8_t kReverse = 0x70;
    constexpr std::uint8_t kForegroundBits = 0x07;
    constexpr std::uint8_t kUnderlined = 0x01;
    constexpr std::uint8_t kIntensityBit = 0x08;
    switch (attribute & kColourBits) {
        case kHidden:
            return {PhosphorLevel::dark, PhosphorLevel::dark, false};
        case kReverse:
            return {PhosphorLevel::dark, PhosphorLevel::normal, false};
        default:
            return {
                (attribute & kIntensityBit) != 0 ? PhosphorLevel::intense : PhosphorLevel::normal,
                PhosphorLevel::dark, (attribute & kForegroundBits) == kUnderlined};
    }
}

// The screen's colour at a level: intense text glows as brightly as the graphics, plain
// text at two thirds of it.
constexpr Rgb phosphorColour(PhosphorLevel level) {
    constexpr int kNormalThirds = 2;
    constexpr int kThirds = 3;
    const auto dimmed = [](std::uint8_t channel) {
        return static_cast<std::uint8_t>(channel * kNormalThirds / kThirds);
    };
    switch (level) {
        case PhosphorLevel::dark:
            return {0, 0, 0};
        case PhosphorLevel::normal:
            return {dimmed(kHerculesPhosphor.r), dimmed(kHerculesPhosphor.g),
                    dimmed(kHerculesPhosphor.b)};
        case PhosphorLevel::intense:
            return kHerculesPhosphor;
    }
    return kHerculesPhosphor;
}

}  // namespace smith
