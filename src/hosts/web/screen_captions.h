// The words on a graphics screen, for a screen reader: the texts the program wrote with
// OutText that are still to be seen (a bar or a cleared viewport over a text's origin
// covers it), read top to bottom and left to right.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/host.h"

namespace smith::web {

class ScreenCaptions {
  public:
    // Every trace record of the program, in order.
    void record(const TraceEvent& event);
    // One line per text row, the texts of a row in order with two blanks between them.
    std::string text() const;

  private:
    void coverArea(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

    // Keyed by (y, x) of the text's origin: a text written again in its place replaces
    // the one before, as the readouts are.
    std::map<std::pair<std::int32_t, std::int32_t>, std::string> texts_;
    std::int32_t viewportX1_ = 0, viewportY1_ = 0, viewportX2_ = 0, viewportY2_ = 0;
    bool viewportSet_ = false;
};

}  // namespace smith::web
