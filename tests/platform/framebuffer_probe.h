// Small readers of the framebuffer for the kernel tests, and a fixture that has the
// emulated PC in graphics.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "platform/graphics.h"
#include "scripted_host.h"

namespace smith::testing {

using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

// Names a parameterised case by its `name` field.
struct CaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return info.param.name;
    }
};

// Every pixel that is not background, in screen coordinates.
inline PixelSet litPixels() {
    const Framebuffer& screen = framebuffer();
    PixelSet lit;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            if (screen.at(x, y) != 0) {
                lit.insert({x, y});
            }
        }
    }
    return lit;
}

// The inclusive box around a set of pixels; left > right when the set is empty.
struct Box {
    int left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

inline Box boundingBox(const PixelSet& pixels) {
    Box box{1, 1, 0, 0};
    for (const auto& [x, y] : pixels) {
        if (box.left > box.right) {
            box = {x, y, x, y};
        }
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
               std::max(box.bottom, y)};
    }
    return box;
}

inline std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom
               << ")";
}

// EGA/VGA mode 0, the tutorial's 640 x 200 screen in 16 colours.
class GraphicsScreen : public ::testing::Test {
  protected:
    void SetUp() override { enterGraphics(host, 0); }
    ScriptedHost host{Adapter::vga};
};

}  // namespace smith::testing
