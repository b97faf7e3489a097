#include "hosts/screen_texts/screen_texts.h"

#include <algorithm>

#include "platform/font8x8.h"

namespace smith {

void ScreenTexts::follow(const TraceEvent& event) {
    switch (event.op) {
        case TraceOp::graphMode:
            width_ = event.x2;
            height_ = event.y2;
            viewport_ = wholeScreen();
            count_ = 0;
            return;
        case TraceOp::textMode:
            count_ = 0;
            return;
        case TraceOp::graphDefaults:
            viewport_ = wholeScreen();
            return;
        case TraceOp::setViewPort:
            // The kernel refuses corners out of order or off the screen, and so do we.
            if (event.x1 <= event.x2 && event.y1 <= event.y2 && event.x1 >= 0 && event.y1 >= 0 &&
                event.x2 < width_ && event.y2 < height_) {
                viewport_ = {event.x1, event.y1, event.x2, event.y2};
            }
            return;
        case TraceOp::clearViewPort:
            forgetTextsIn(viewport_);
            return;
        case TraceOp::outText:
            add(event.x1, event.y1, event.text);
            return;
        default:
            return;
    }
}

void ScreenTexts::add(std::int32_t x, std::int32_t y, std::string_view text) {
    const auto sameText = [&](const ScreenText& shown) {
        return shown.x == x && shown.y == y && shown.view() == text.substr(0, kMaxScreenTextLength);
    };
    // The same text drawn again in its place changes nothing on the screen.
    if (text.empty() ||
        std::any_of(texts_.begin(), texts_.begin() + static_cast<std::ptrdiff_t>(count_),
                    sameText)) {
        return;
    }
    if (count_ == kCapacity) {
        std::move(texts_.begin() + 1, texts_.end(), texts_.begin());
        --count_;
    }
    ScreenText& entry = texts_[count_++];
    entry.x = x;
    entry.y = y;
    entry.length = std::min(text.size(), kMaxScreenTextLength);
    std::copy_n(text.begin(), entry.length, entry.characters.begin());
}

// A cleared area takes with it the characters it touches, not whole texts: the star
// column of the chart is cleared at every step, right through the panel's labels.
void ScreenTexts::forgetTextsIn(const Rectangle& area) {
    const auto touches = [&area](std::int32_t left, std::int32_t top) {
        return left <= area.right && left + kGlyphWidth - 1 >= area.left && top <= area.bottom &&
               top + kGlyphHeight - 1 >= area.top;
    };
    const auto blankOut = [&touches](ScreenText& text) {
        bool anyLeft = false;
        for (std::size_t i = 0; i < text.length; ++i) {
            const std::int32_t left = text.x + static_cast<std::int32_t>(i) * kGlyphWidth;
            if (touches(left, text.y)) {
                text.characters[i] = ' ';
            }
            anyLeft = anyLeft || text.characters[i] != ' ';
        }
        return !anyLeft;
    };
    const auto end = std::remove_if(texts_.begin(),
                                    texts_.begin() + static_cast<std::ptrdiff_t>(count_), blankOut);
    count_ = static_cast<std::size_t>(end - texts_.begin());
}

}  // namespace smith
