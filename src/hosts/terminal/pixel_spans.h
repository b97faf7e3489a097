// Scaling a picture by any factor without losing a pixel: each target pixel (a braille
// dot, a sixel pixel) covers the source pixels of its span. Shrinking, the spans
// partition the source, so every source pixel lies in exactly one; growing, each span
// is the one source pixel under the target pixel.
#pragma once

namespace smith::terminal {

struct PixelSpan {
    int begin;  // first source pixel
    int end;    // one past the last
};

// The span of target pixel `target` of `targetCount`, over `sourceCount` source pixels.
constexpr PixelSpan spanOf(int target, int targetCount, int sourceCount) {
    const int begin = target * sourceCount / targetCount;
    const int end = (target + 1) * sourceCount / targetCount;
    return {begin, end > begin ? end : begin + 1};
}

}  // namespace smith::terminal
