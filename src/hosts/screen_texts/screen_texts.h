// The texts on the current graphics screen, followed from the kernel's trace events, as
// the kernel's calls leave them: a clear blanks the characters it touches. The terminal
// lays them over its braille picture, too coarse to read the 8 x 8 font in; the page
// hands them to screen readers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/host.h"

namespace smith {

// The longest text that fits across the widest screen.
inline constexpr std::size_t kMaxScreenTextLength = 96;

struct ScreenText {
    std::int32_t x = 0;  // top-left corner of the first character, screen pixels
    std::int32_t y = 0;
    std::array<char, kMaxScreenTextLength> characters{};
    std::size_t length = 0;

    std::string_view view() const { return {characters.data(), length}; }
};

class ScreenTexts {
  public:
    // The events the host receives: a text mode or a new graphics mode forgets every
    // text, ClearViewPort the texts it touches, OutText adds one; the rest is ignored.
    void follow(const TraceEvent& event);
    // In the order they were drawn, so a later text wins where two overlap.
    std::span<const ScreenText> texts() const { return {texts_.data(), count_}; }

  private:
    struct Rectangle {
        std::int32_t left = 0, top = 0, right = -1, bottom = -1;  // both corners included
    };

    void add(std::int32_t x, std::int32_t y, std::string_view text);
    void forgetTextsIn(const Rectangle& area);
    Rectangle wholeScreen() const { return {0, 0, width_ - 1, height_ - 1}; }

    // More than any screen of the tutorial draws; past it the oldest text goes.
    static constexpr std::size_t kCapacity = 256;

    std::array<ScreenText, kCapacity> texts_{};
    std::size_t count_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    Rectangle viewport_;
};

}  // namespace smith
