#include "hosts/terminal/terminal_replies.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace smith::terminal {

namespace {

constexpr std::string_view kControlSequenceIntroducer = "\x1b[";
constexpr char kFirstParameterByte = 0x30;
constexpr char kLastParameterByte = 0x3F;
constexpr std::string_view kSixelAttribute = "4";
constexpr std::string_view kCellSizeReport = "6";
constexpr std::string_view kGraphicsReplyStart = "\x1b_G";
constexpr std::string_view kStringTerminator = "\x1b\\";
constexpr std::string_view kGraphicsLimitReport = "?2";
constexpr std::string_view kGraphicsSuccess = "0";
// Larger than any screen's pixels; a larger limit is as good as none.
constexpr int kMaxImagePixels = 1 << 15;

bool isParameterByte(char byte) {
    return byte >= kFirstParameterByte && byte <= kLastParameterByte;
}

// The fields of a parameter list separated by ';', one at a time.
std::string_view nextField(std::string_view& parameters) {
    const std::size_t separator = parameters.find(';');
    const std::string_view field = parameters.substr(0, separator);
    parameters.remove_prefix(separator == std::string_view::npos ? parameters.size()
                                                                 : separator + 1);
    return field;
}

std::optional<int> positiveNumber(std::string_view field) {
    int number = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
    if (error != std::errc{} || end != field.data() + field.size() || number <= 0) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::optional<TerminalReply> findReply(std::string_view bytes, std::string_view prefix,
                                       char finalByte) {
    std::size_t begin = bytes.find(kControlSequenceIntroducer);
    for (; begin != std::string_view::npos;
         begin = bytes.find(kControlSequenceIntroducer, begin + 1)) {
        std::size_t end = begin + kControlSequenceIntroducer.size();
        while (end < bytes.size() && isParameterByte(bytes[end])) {
            ++end;
        }
        if (end == bytes.size()) {
            return std::nullopt;  // the reply may still be on its way
        }
        const std::size_t parametersBegin = begin + kControlSequenceIntroducer.size();
        const std::string_view parameters = bytes.substr(parametersBegin, end - parametersBegin);
        if (bytes[end] == finalByte && parameters.starts_with(prefix)) {
            return TerminalReply{begin, end + 1, parameters};
        }
    }
    return std::nullopt;
}

bool reportsSixel(std::string_view parameters) {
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

std::optional<TerminalReply> findGraphicsReply(std::string_view bytes) {
    const std::size_t begin = bytes.find(kGraphicsReplyStart);
    if (begin == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t payloadBegin = begin + kGraphicsReplyStart.size();
    const std::size_t end = bytes.find(kStringTerminator, payloadBegin);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return TerminalReply{begin, end + kStringTerminator.size(),
                         bytes.substr(payloadBegin, end - payloadBegin)};
}

bool reportsKittyGraphics(std::string_view payload, int imageId) {
    return payload == "i=" + std::to_string(imageId) + ";OK";
}

std::optional<PixelBox> sixelLimitOf(std::string_view parameters) {
    if (nextField(parameters) != kGraphicsLimitReport ||
        nextField(parameters) != kGraphicsSuccess) {
        return std::nullopt;
    }
    const std::optional<int> width = positiveNumber(nextField(parameters));
    const std::optional<int> height = positiveNumber(nextField(parameters));
    if (!width || !height || !parameters.empty()) {
        return std::nullopt;
    }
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
    const std::optional<int> height = positiveNumber(nextField(parameters));
    const std::optional<int> width = positiveNumber(nextField(parameters));
    if (!height || !width || !parameters.empty()) {
        return std::nullopt;
    }
    return plausibleCell(*width, *height);
}

}  // namespace smith::terminal
