#include "hosts/web/screen_captions.h"

#include <iterator>

namespace smith::web {

void ScreenCaptions::record(const TraceEvent& event) {
    switch (event.op) {
        case TraceOp::textMode:
        case TraceOp::graphMode:
            texts_.clear();
            viewportSet_ = false;
            break;
        case TraceOp::setViewPort:
            viewportX1_ = event.x1;
            viewportY1_ = event.y1;
            viewportX2_ = event.x2;
            viewportY2_ = event.y2;
            viewportSet_ = true;
            break;
        case TraceOp::graphDefaults:
            viewportSet_ = false;
            break;
        case TraceOp::clearViewPort:
            if (viewportSet_) {
                coverArea(viewportX1_, viewportY1_, viewportX2_, viewportY2_);
            } else {
                texts_.clear();
            }
            break;
        case TraceOp::bar:
            coverArea(event.x1, event.y1, event.x2, event.y2);
            break;
        case TraceOp::outText:
            texts_[{event.y1, event.x1}] = std::string(event.text);
            break;
        default:
            break;
    }
}

void ScreenCaptions::coverArea(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    for (auto text = texts_.begin(); text != texts_.end();) {
        const auto [y, x] = text->first;
        const bool covered = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        text = covered ? texts_.erase(text) : std::next(text);
    }
}

std::string ScreenCaptions::text() const {
    std::string lines;
    std::int32_t row = 0;
    bool first = true;
    for (const auto& [origin, words] : texts_) {
        if (first) {
            first = false;
        } else {
            lines += origin.first == row ? "  " : "\n";
        }
        row = origin.first;
        lines += words;
    }
    return lines;
}

}  // namespace smith::web
