#include "hosts/screen_texts/screen_lines.h"

#include <algorithm>
#include <numeric>

#include "platform/font8x8.h"

namespace smith {

namespace {

std::int32_t rightOf(const ScreenText& text) {
    return text.x + static_cast<std::int32_t>(text.length) * kGlyphWidth;
}

// A glyph's place in a line that starts at `lineX`: the nearest whole character place,
// since a piece may start between two (the PC's "R" 11 pixels into its row).
int slotOf(std::int32_t left, std::int32_t lineX) {
    return (left - lineX + kGlyphWidth / 2) / kGlyphWidth;
}

// The pieces `members` (indexes into texts, in drawing order) as one line.
ScreenLine lineOf(std::span<const ScreenText> texts, std::vector<std::size_t>& members) {
    std::sort(members.begin(), members.end());
    ScreenLine line;
    line.x = texts[members.front()].x;
    line.y = texts[members.front()].y;
    for (std::size_t member : members) {
        line.x = std::min(line.x, texts[member].x);
        line.right = std::max(line.right, rightOf(texts[member]));
    }
    for (std::size_t member : members) {
        const ScreenText& piece = texts[member];
        for (std::size_t i = 0; i < piece.length; ++i) {
            if (piece.characters[i] == ' ') {
                continue;  // a blank draws nothing over what is there
            }
            const std::int32_t left = piece.x + static_cast<std::int32_t>(i) * kGlyphWidth;
            const LineCharacter drawn{slotOf(left, line.x), left, piece.characters[i]};
            const auto place = std::find_if(
                line.characters.begin(), line.characters.end(),
                [&drawn](const LineCharacter& shown) { return shown.slot == drawn.slot; });
            if (place == line.characters.end()) {
                line.characters.push_back(drawn);
            } else {
                *place = drawn;
            }
        }
    }
    std::sort(line.characters.begin(), line.characters.end(),
              [](const LineCharacter& a, const LineCharacter& b) { return a.slot < b.slot; });
    return line;
}

}  // namespace

std::string ScreenLine::text() const {
    std::string shown;
    for (const LineCharacter& character : characters) {
        shown.resize(static_cast<std::size_t>(character.slot), ' ');
        shown += character.character;
    }
    return shown;
}

std::vector<ScreenLine> screenLines(std::span<const ScreenText> texts) {
    // By height, then from the left: a line's pieces follow each other.
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&texts](std::size_t a, std::size_t b) {
        return texts[a].y != texts[b].y ? texts[a].y < texts[b].y : texts[a].x < texts[b].x;
    });
    std::vector<std::pair<std::size_t, ScreenLine>> lines;  // first drawn piece, line
    std::vector<std::size_t> members;
    for (std::size_t at = 0; at < order.size();) {
        members.assign(1, order[at]);
        std::int32_t right = rightOf(texts[order[at]]);
        for (++at; at < order.size() && texts[order[at]].y == texts[members.front()].y &&
                   texts[order[at]].x <= right;
             ++at) {
            members.push_back(order[at]);
            right = std::max(right, rightOf(texts[order[at]]));
        }
        const std::size_t firstDrawn = *std::min_element(members.begin(), members.end());
        lines.emplace_back(firstDrawn, lineOf(texts, members));
    }
    std::sort(lines.begin(), lines.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ScreenLine> result;
    result.reserve(lines.size());
    for (auto& [firstDrawn, line] : lines) {
        result.push_back(std::move(line));
    }
    return result;
}

}  // namespace smith
