#include "hosts/web/screen_captions.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <vector>

#include "hosts/screen_texts/screen_lines.h"
#include "platform/font8x8.h"

namespace smith::web {

namespace {

// Lines of one area stand one under another, overlapping across, at most this far apart
// (the tutorial's panels use 10 pixels), or side by side with at most this gap between
// them (the schematic's heading: "Chart Z0 = ...", "F = ", its value, "MHz.").
constexpr std::int32_t kLinePitchLimitPx = kGlyphHeight + kGlyphHeight / 2;
constexpr std::int32_t kSideGapLimitPx = 6 * kGlyphWidth;

struct Caption {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::string words;  // the line's text, its runs of blanks one blank, trimmed
};

std::string collapseBlanks(std::string_view text) {
    std::string words;
    for (char character : text) {
        if (character != ' ' || (!words.empty() && words.back() != ' ')) {
            words += character;
        }
    }
    if (!words.empty() && words.back() == ' ') {
        words.pop_back();
    }
    return words;
}

bool nextInArea(const Caption& a, const Caption& b) {
    if (a.top == b.top) {
        const std::int32_t gap = std::max(a.left, b.left) - std::min(a.right, b.right);
        return gap <= kSideGapLimitPx;
    }
    const std::int32_t apart = a.top > b.top ? a.top - b.top : b.top - a.top;
    return apart <= kLinePitchLimitPx && a.left < b.right && b.left < a.right;
}

bool readsBefore(const Caption& a, const Caption& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
}

// The areas' members: each caption's area is the smallest index of those it reaches.
std::vector<std::size_t> areasOf(const std::vector<Caption>& captions) {
    std::vector<std::size_t> area(captions.size());
    std::iota(area.begin(), area.end(), std::size_t{0});
    const auto root = [&area](std::size_t at) {
        while (area[at] != at) {
            at = area[at] = area[area[at]];
        }
        return at;
    };
    for (std::size_t a = 0; a < captions.size(); ++a) {
        for (std::size_t b = a + 1; b < captions.size(); ++b) {
            if (nextInArea(captions[a], captions[b])) {
                const std::size_t rootA = root(a);
                const std::size_t rootB = root(b);
                area[rootA] = area[rootB] = std::min(rootA, rootB);
            }
        }
    }
    for (std::size_t at = 0; at < captions.size(); ++at) {
        area[at] = root(at);
    }
    return area;
}

// Captions in reading order, one line per row, lines of a row two blanks apart.
std::string rowsOf(std::vector<const Caption*> members) {
    std::sort(members.begin(), members.end(),
              [](const Caption* a, const Caption* b) { return readsBefore(*a, *b); });
    std::string rows;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i > 0) {
            rows += members[i]->top == members[i - 1]->top ? "  " : "\n";
        }
        rows += members[i]->words;
    }
    return rows;
}

}  // namespace

void ScreenCaptions::record(const TraceEvent& event) {
    texts_.follow(event);
    if (event.op == TraceOp::textMode || event.op == TraceOp::graphMode) {
        description_.clear();
    }
}

std::string wholeText(const CaptionParts& parts) {
    if (parts.passages.empty() || parts.labels.empty()) {
        return parts.passages + parts.labels;
    }
    return parts.passages + "\n\n" + parts.labels;
}

std::string ScreenCaptions::text() const {
    return wholeText(parts());
}

CaptionParts ScreenCaptions::parts() const {
    if (!description_.empty()) {
        return {.passages = description_, .labels = {}};
    }
    std::vector<Caption> captions;
    for (const ScreenLine& line : screenLines(texts_.texts())) {
        if (std::string words = collapseBlanks(line.text()); !words.empty()) {
            captions.push_back({line.x, line.y, line.right, std::move(words)});
        }
    }
    // The captions' indexes are in reading order, so an area's root is its first line.
    std::sort(captions.begin(), captions.end(), readsBefore);
    const std::vector<std::size_t> area = areasOf(captions);

    std::vector<std::vector<const Caption*>> passages;
    std::vector<const Caption*> labels;
    for (std::size_t root = 0; root < captions.size(); ++root) {
        if (area[root] != root) {
            continue;
        }
        std::vector<const Caption*> members;
        for (std::size_t at = root; at < captions.size(); ++at) {
            if (area[at] == root) {
                members.push_back(&captions[at]);
            }
        }
        const bool loneWords = std::none_of(members.begin(), members.end(), [](const Caption* c) {
            return c->words.find(' ') != std::string::npos;
        });
        if (loneWords) {
            labels.insert(labels.end(), members.begin(), members.end());
        } else {
            passages.push_back(std::move(members));
        }
    }
    CaptionParts words;
    for (const std::vector<const Caption*>& passage : passages) {
        words.passages += (words.passages.empty() ? "" : "\n\n") + rowsOf(passage);
    }
    words.labels = rowsOf(std::move(labels));
    return words;
}

}  // namespace smith::web
