/*
 * Splits raw terminal input into replies and typed keys, then reads sizes and capabilities out of
 * the replies. Bytes given to feed gather in pending_, from which takeOne removes one piece at a
 * time, either to the caller's keys or through accept into replies_. Once the device attributes
 * reply is accepted, the rest of pending_ and all later input pass through as keys unparsed. The
 * free functions at the end parse the parameter strings that reply returns, consuming them field
 * by field with nextField.
 */
#include "hosts/terminal/terminal_replies.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace smith::terminal {

namespace {

constexpr char kEscape = '\x1b';
constexpr std::string_view kControlSequenceIntroducer = "\x1b[";
constexpr char kAttributesFinal = 'c';
constexpr char kWindowReportFinal = 't';
constexpr char kGraphicsAttributeFinal = 'S';
// Longer than any reply to our questions; a longer sequence is none.
constexpr std::size_t kMaxReplyBytes = 512;
constexpr char kFirstParameterByte = 0x30;
constexpr char kLastParameterByte = 0x3F;
constexpr std::string_view kSixelAttribute = "4";
constexpr std::string_view kCellSizeReport = "6";
constexpr std::string_view kCellSizeReplyStart = "6;";
constexpr std::string_view kGraphicsReplyStart = "\x1b_G";
constexpr std::string_view kStringTerminator = "\x1b\\";
constexpr std::string_view kGraphicsLimitReport = "?2";
constexpr std::string_view kGraphicsLimitReplyStart = "?2;";
constexpr std::string_view kGraphicsSuccess = "0";
// Larger than any screen's pixels; a larger limit is as good as none.
constexpr int kMaxImagePixels = 1 << 15;

// The range covers the digits and : ; < = > ?. A byte above 0x7F fails one of the two bounds
// whether char is signed or not.
bool isParameterByte(char byte) {
    return byte >= kFirstParameterByte && byte <= kLastParameterByte;
}

// The fields of a parameter list separated by ';', one at a time.
std::string_view nextField(std::string_view& parameters) {
    // Takes the field off the front of the caller's view: "?2;0;800;600" gives "?2" and leaves
    // "0;800;600". Without a separator the whole rest is the field and the view becomes empty; an
    // empty view gives an empty field.
    const std::size_t separator = parameters.find(';');
    const std::string_view field = parameters.substr(0, separator);
    parameters.remove_prefix(separator == std::string_view::npos ? parameters.size()
                                                                 : separator + 1);
    return field;
}

std::optional<int> positiveNumber(std::string_view field) {
    int number = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
    // The whole field must be the number: "12x" stops early and is refused, as are an empty field,
    // a value too large for int, zero and negatives.
    if (error != std::errc{} || end != field.data() + field.size() || number <= 0) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

RoundOfReplies::RoundOfReplies(std::vector<Question> asked) : asked_(std::move(asked)) {}

void RoundOfReplies::feed(std::string_view bytes, std::string& keys) {
    if (fenced_) {
        keys += bytes;
        return;
    }
    pending_ += bytes;
    // takeOne returns false only for an unfinished sequence, which stays in pending_ for the next
    // feed. Testing fenced_ each time keeps bytes behind the fence's reply from being parsed.
    while (!pending_.empty() && !fenced_ && takeOne(keys)) {
    }
    // Keys may arrive in the same read as the fence's reply: "ESC [ ? 62 c a b" leaves "ab" here.
    if (fenced_) {
        keys += pending_;
        pending_.clear();
    }
}

// A lone Esc key press looks like the start of a reply, so takeOne holds it back until this call
// releases it.
void RoundOfReplies::flush(std::string& keys) {
    keys += pending_;
    pending_.clear();
}

std::optional<std::string> RoundOfReplies::reply(Question question) const {
    for (const auto& [answered, parameters] : replies_) {
        if (answered == question) {
            return parameters;
        }
    }
    return std::nullopt;
}

bool RoundOfReplies::takeOne(std::string& keys) {
    // Returns true so that a branch can hand its bytes over and report progress in one statement.
    const auto asKeys = [&](std::size_t length) {
        keys.append(pending_, 0, length);
        pending_.erase(0, length);
        return true;
    };
    // A sequence that has not ended yet waits for its rest, unless it is already longer
    // than any reply: then its ESC was a key.
    const auto unfinished = [&] { return pending_.size() > kMaxReplyBytes && asKeys(1); };
    if (pending_[0] != kEscape) {
        // Plain text goes over in one piece up to the next ESC; min turns the npos of a search
        // without a match into the full length.
        return asKeys(std::min(pending_.find(kEscape), pending_.size()));
    }
    if (pending_.size() < 2) {
        return false;
    }
    // Compares only ESC and '_', so a graphics reply cut off before its 'G' waits too instead of
    // being split into keys.
    if (pending_.starts_with(kGraphicsReplyStart.substr(0, 2))) {
        const std::size_t end = pending_.find(kStringTerminator);
        if (end == std::string::npos || end > kMaxReplyBytes) {
            return unfinished();
        }
        if (pending_.starts_with(kGraphicsReplyStart)) {
            // The payload lies between the prefix and the terminator: for "ESC _ G i=31;OK ESC \"
            // end is 10 and the payload is 7 bytes long. It is a view into pending_, so accept
            // must copy it before the erase below.
            accept(Question::kittyGraphics,
                   std::string_view(pending_).substr(kGraphicsReplyStart.size(),
                                                     end - kGraphicsReplyStart.size()));
            pending_.erase(0, end + kStringTerminator.size());
            return true;
        }
        return asKeys(end + kStringTerminator.size());
    }
    // Neither kind of sequence we look for: the ESC alone becomes a key, and the bytes behind it
    // are taken as plain text on the next call.
    if (!pending_.starts_with(kControlSequenceIntroducer)) {
        return asKeys(1);
    }
    // Moves end to the first byte that is no parameter. For "ESC [ ? 62 ; 4 c" it stops at index
    // 7, the 'c', and the parameters are the five bytes "?62;4".
    std::size_t end = kControlSequenceIntroducer.size();
    while (end < pending_.size() && end <= kMaxReplyBytes && isParameterByte(pending_[end])) {
        ++end;
    }
    if (end == pending_.size() || end > kMaxReplyBytes) {
        return unfinished();  // the rest is on its way
    }
    const std::string_view parameters = std::string_view(pending_).substr(
        kControlSequenceIntroducer.size(), end - kControlSequenceIntroducer.size());
    const char finalByte = pending_[end];
    if (finalByte == kAttributesFinal && parameters.starts_with('?')) {
        accept(Question::deviceAttributes, parameters);
    } else if (finalByte == kWindowReportFinal && parameters.starts_with(kCellSizeReplyStart)) {
        accept(Question::cellSize, parameters);
    } else if (finalByte == kGraphicsAttributeFinal &&
               parameters.starts_with(kGraphicsLimitReplyStart)) {
        accept(Question::sixelLimit, parameters);
    } else {
        return asKeys(end + 1);  // a key's sequence, or no reply of ours
    }
    // The bytes go whether or not accept recorded them, which is how a reply out of turn
    // disappears.
    pending_.erase(0, end + 1);
    return true;
}

// A reply in its turn is the terminal's answer; out of turn it was typed, and is dropped
// with the reply's bytes: taken as keys, its ESC would end the tutorial.
void RoundOfReplies::accept(Question question, std::string_view parameters) {
    // Searches forward from nextAnswer_, so an unanswered question is skipped for good. With
    // kittyGraphics, cellSize and deviceAttributes asked, a cellSize reply moves nextAnswer_ to 2
    // and a later kittyGraphics reply finds no match.
    for (std::size_t at = nextAnswer_; at < asked_.size(); ++at) {
        if (asked_[at] == question) {
            replies_.emplace_back(question, std::string(parameters));
            nextAnswer_ = at + 1;
            fenced_ = question == Question::deviceAttributes;
            return;
        }
    }
}

bool reportsSixel(std::string_view parameters) {
    // Without this the first field would keep its '?' and could not equal "4". Whole fields are
    // compared, so "?62;42" does not count as sixel.
    if (parameters.starts_with('?')) {
        parameters.remove_prefix(1);
    }
    while (!parameters.empty()) {
        if (nextField(parameters) == kSixelAttribute) {
            return true;
        }
    }
    return false;
}

bool reportsKittyGraphics(std::string_view payload, int imageId) {
    return payload == "i=" + std::to_string(imageId) + ";OK";
}

std::optional<PixelBox> sixelLimitOf(std::string_view parameters) {
    // Each nextField call advances the view, so the order of the calls is the order of the fields;
    // the status is read only after the first field has matched.
    if (nextField(parameters) != kGraphicsLimitReport ||
        nextField(parameters) != kGraphicsSuccess) {
        return std::nullopt;
    }
    const std::optional<int> width = positiveNumber(nextField(parameters));
    const std::optional<int> height = positiveNumber(nextField(parameters));
    if (!width || !height || !parameters.empty()) {
        return std::nullopt;
    }
    // Oversized limits are cut down rather than refused: "?2;0;100000;600" gives 32768 x 600.
    return PixelBox{std::min(*width, kMaxImagePixels), std::min(*height, kMaxImagePixels)};
}

std::optional<CellPixels> plausibleCell(int width, int height) {
    const auto plausible = [](int pixels) { return pixels >= 1 && pixels <= kMaxCellPixels; };
    if (!plausible(width) || !plausible(height)) {
        return std::nullopt;
    }
    return CellPixels{width, height};
}

std::optional<CellPixels> cellPixelsOf(std::string_view parameters) {
    if (nextField(parameters) != kCellSizeReport) {
        return std::nullopt;
    }
    // This report gives the height first: "6;20;10" is a cell 10 wide and 20 high.
    const std::optional<int> height = positiveNumber(nextField(parameters));
    const std::optional<int> width = positiveNumber(nextField(parameters));
    if (!height || !width || !parameters.empty()) {
        return std::nullopt;
    }
    return plausibleCell(*width, *height);
}

}  // namespace smith::terminal
