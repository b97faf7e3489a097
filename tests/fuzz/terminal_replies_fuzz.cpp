// The start-up replies among the terminal's bytes: what is a reply and what a key must
// not depend on where reads split the bytes, and nothing is made up on the way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/terminal_replies.h"

namespace {

using smith::terminal::Question;

constexpr Question kQuestions[] = {Question::kittyGraphics, Question::cellSize,
                                   Question::sixelLimit, Question::deviceAttributes};

struct Sorted {
    std::string keys;
    bool fenced;
    std::vector<std::optional<std::string>> replies;

    bool operator==(const Sorted&) const = default;
};

Sorted sort(std::string_view bytes, std::size_t splitAt) {
    smith::terminal::RoundOfReplies replies({Question::kittyGraphics, Question::cellSize,
                                             Question::sixelLimit, Question::deviceAttributes});
    Sorted sorted;
    replies.feed(bytes.substr(0, splitAt), sorted.keys);
    replies.feed(bytes.substr(splitAt), sorted.keys);
    replies.flush(sorted.keys);
    sorted.fenced = replies.fenced();
    std::size_t replyBytes = 0;
    for (Question question : kQuestions) {
        sorted.replies.push_back(replies.reply(question));
        replyBytes += sorted.replies.back() ? sorted.replies.back()->size() : 0;
    }
    if (sorted.keys.size() + replyBytes > bytes.size()) {
        std::abort();  // more came out than went in
    }
    return sorted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the split; the rest are the terminal's bytes.
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (sort(bytes, data[0] % (bytes.size() + 1)) != sort(bytes, bytes.size())) {
        std::abort();
    }
    return 0;
}
