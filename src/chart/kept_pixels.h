// Drawings laid over the chart that can be taken off again: every pixel drawn keeps what
// lay under it, so removing the layer gives the chart back pixel for pixel. The drawings
// of how a match is built (chart/match_drawings.h) are such layers, one above another.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace smith {

class KeptPixels {
  public:
    // A pixel over whatever lies there.
    void put(int x, int y, std::int16_t color);
    // A pixel only where the screen shows its background, so that the chart's dots, its
    // texts and the locus stay in front (the admittance grid lies under them).
    void putUnder(int x, int y, std::int16_t color);
    // A text at (x, y), its top-left corner, in the kernel's drawing colour. Removing it
    // clears its cells, which takes it off the screen's texts too, then puts back what
    // lay under them. Left out where its cells would leave the screen.
    void write(int x, int y, std::string_view text);
    // Everything drawn since the last removal taken off again, newest first.
    void remove();
    // The screen was cleared under the layer (a new mode): nothing left to take off.
    void forget() { count_ = 0; }
    bool empty() const { return count_ == 0; }

  private:
    enum class Kind : std::uint8_t { pixel, textCells };
    struct Entry {
        std::int16_t x;
        std::int16_t y;
        std::uint8_t under;  // a pixel's colour before; the cells: how many characters
        Kind kind;
    };
    bool keep(int x, int y, std::uint8_t under, Kind kind);

    // More than the densest layer draws (a path of five parts that wind round the chart);
    // past it a layer is drawn no further rather than left unremovable.
    static constexpr std::size_t kCapacity = 24576;
    std::array<Entry, kCapacity> entries_{};
    std::size_t count_ = 0;
};

}  // namespace smith
