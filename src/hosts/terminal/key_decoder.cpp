#include "hosts/terminal/key_decoder.h"

#include "platform/code_page.h"
#include "platform/console.h"

namespace smith::terminal {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kDelete = 0x7F;
constexpr std::uint8_t kAsciiEnd = 0x80;
constexpr std::uint8_t kNul = 0x00;
constexpr std::uint8_t kScanCtrl2 = 3;  // and for Ctrl-2, its only way to type a NUL
constexpr int kLargestKeyNumber = 99;   // CSI n ~ numbers of real keys stay below

// ECMA-48 byte classes of a control sequence.
constexpr std::uint8_t kFirstParameterByte = 0x30;
constexpr std::uint8_t kLastParameterByte = 0x3F;
constexpr std::uint8_t kFirstIntermediateByte = 0x20;
constexpr std::uint8_t kLastIntermediateByte = 0x2F;
constexpr std::uint8_t kFirstFinalByte = 0x40;
constexpr std::uint8_t kLastFinalByte = 0x7E;

constexpr std::uint8_t kUtf8ContinuationMask = 0xC0;
constexpr std::uint8_t kUtf8Continuation = 0x80;
constexpr unsigned kUtf8PayloadBits = 6;  // carried by each continuation byte
constexpr char32_t kUtf8PayloadMask = 0x3F;
constexpr char32_t kUtf8LeadPayloadMask = 0x3F;  // shifted right once per continuation byte
constexpr char32_t kFirstBeyondAscii = 0x80;

void pushCode(std::vector<std::uint8_t>& codes, std::uint8_t code) {
    codes.push_back(code);
}

void pushExtended(std::vector<std::uint8_t>& codes, std::uint8_t scanCode) {
    codes.push_back(kKeyExtended);
    codes.push_back(scanCode);
}

// The scan code of a cursor key's final byte, shared by CSI and SS3 (application mode).
std::uint8_t cursorScanCode(std::uint8_t finalByte) {
    switch (finalByte) {
        case 'A':
            return kScanUp;
        case 'B':
            return kScanDown;
        case 'C':
            return kScanRight;
        case 'D':
            return kScanLeft;
        case 'H':
            return kScanHome;
        case 'F':
            return kScanEnd;
        case 'P':
            return kScanF1;
        case 'Q':
            return kScanF2;
        case 'R':
            return kScanF3;
        case 'S':
            return kScanF4;
        default:
            return 0;
    }
}

// The VT220 keys, CSI n ~ (1 and 7 are Home, 4 and 8 End on the different terminals).
std::uint8_t tildeScanCode(int number) {
    struct TildeKey {
        int number;
        std::uint8_t scanCode;
    };
    constexpr TildeKey kTildeKeys[] = {
        {1, kScanHome}, {2, kScanInsert}, {3, kScanDelete}, {4, kScanEnd}, {5, kScanPgUp},
        {6, kScanPgDn}, {7, kScanHome},   {8, kScanEnd},    {11, kScanF1}, {12, kScanF2},
        {13, kScanF3},  {14, kScanF4},    {15, kScanF5},    {17, kScanF6}, {18, kScanF7},
        {19, kScanF8},  {20, kScanF9},    {21, kScanF10},
    };
    for (const TildeKey& key : kTildeKeys) {
        if (key.number == number) {
            return key.scanCode;
        }
    }
    return 0;
}

// UTF-8 continuation bytes that follow a lead byte; -1 for a byte that leads nothing.
int utf8ContinuationCount(std::uint8_t leadByte) {
    if (leadByte >= 0xC2 && leadByte <= 0xDF) {
        return 1;
    }
    if (leadByte >= 0xE0 && leadByte <= 0xEF) {
        return 2;
    }
    if (leadByte >= 0xF0 && leadByte <= 0xF4) {
        return 3;
    }
    return -1;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::vector<std::uint8_t>& codes) {
    for (char byte : bytes) {
        decodeByte(static_cast<std::uint8_t>(byte), codes);
    }
}

void KeyDecoder::flush(std::vector<std::uint8_t>& codes) {
    if (state_ == State::escape) {
        pushCode(codes, kKeyEscape);
    }
    state_ = State::ground;
}

void KeyDecoder::decodeByte(std::uint8_t byte, std::vector<std::uint8_t>& codes) {
    switch (state_) {
        case State::ground:
            decodeGround(byte, codes);
            return;
        case State::escape:
            decodeEscape(byte, codes);
            return;
        case State::csi:
            decodeCsi(byte, codes);
            return;
        case State::linuxFunction:  // the Linux console's F1 to F5: CSI [ A to E
            state_ = State::ground;
            if (byte >= 'A' && byte <= 'E') {
                pushExtended(codes, static_cast<std::uint8_t>(kScanF1 + (byte - 'A')));
            } else if (byte == kEsc) {
                state_ = State::escape;
            }
            return;
        case State::ss3:
            if (byte >= '0' && byte <= '9') {
                return;  // a modifier some terminals put before the final byte
            }
            state_ = State::ground;
            if (byte == kEsc) {
                state_ = State::escape;
            } else if (byte == 'M') {
                pushCode(codes, kKeyEnter);  // keypad Enter in application mode
            } else if (const std::uint8_t scanCode = cursorScanCode(byte); scanCode != 0) {
                pushExtended(codes, scanCode);
            }
            return;
        case State::utf8:
            if ((byte & kUtf8ContinuationMask) == kUtf8Continuation) {
                utf8Character_ =
                    (utf8Character_ << kUtf8PayloadBits) | (char32_t{byte} & kUtf8PayloadMask);
                if (--utf8BytesLeft_ == 0) {
                    state_ = State::ground;
                    // Code page 437's letters and signs type as their PC codes; others
                    // have no key on the PC, and an overlong form of ASCII is no
                    // character at all: both are dropped.
                    if (utf8Character_ >= kFirstBeyondAscii) {
                        if (const auto code = dosCodeForCharacter(utf8Character_)) {
                            pushCode(codes, *code);
                        }
                    }
                }
                return;
            }
            state_ = State::ground;  // a broken character: the byte starts afresh
            decodeGround(byte, codes);
            return;
    }
}

void KeyDecoder::decodeGround(std::uint8_t byte, std::vector<std::uint8_t>& codes) {
    if (byte == kEsc) {
        state_ = State::escape;
    } else if (byte == kCarriageReturn || byte == kLineFeed) {
        pushCode(codes, kKeyEnter);
    } else if (byte == kDelete || byte == kKeyBackspace) {
        pushCode(codes, kKeyBackspace);
    } else if (byte == kNul) {
        pushExtended(codes, kScanCtrl2);  // Ctrl-@ (Ctrl-Space): the PC's Ctrl-2
    } else if (byte < kAsciiEnd) {
        pushCode(codes, byte);
    } else if (const int continuation = utf8ContinuationCount(byte); continuation > 0) {
        state_ = State::utf8;
        utf8BytesLeft_ = continuation;
        utf8Character_ = char32_t{byte} & (kUtf8LeadPayloadMask >> continuation);
    }
}

void KeyDecoder::decodeEscape(std::uint8_t byte, std::vector<std::uint8_t>& codes) {
    if (byte == '[') {
        startCsi();
    } else if (byte == 'O') {
        state_ = State::ss3;
    } else if (byte == kEsc) {
        pushCode(codes, kKeyEscape);  // Escape pressed twice: the second may start a sequence
    } else {
        // Escape, then a key (or Alt with a key, which the PC would not report as such).
        pushCode(codes, kKeyEscape);
        state_ = State::ground;
        decodeGround(byte, codes);
    }
}

void KeyDecoder::startCsi() {
    state_ = State::csi;
    parameterLength_ = 0;
    parameterOverflow_ = false;
}

void KeyDecoder::decodeCsi(std::uint8_t byte, std::vector<std::uint8_t>& codes) {
    if (byte == '[' && parameterLength_ == 0 && !parameterOverflow_) {
        state_ = State::linuxFunction;
    } else if (byte >= kFirstParameterByte && byte <= kLastParameterByte) {
        if (parameterLength_ < parameters_.size()) {
            parameters_[parameterLength_++] = static_cast<char>(byte);
        } else {
            parameterOverflow_ = true;
        }
    } else if (byte >= kFirstIntermediateByte && byte <= kLastIntermediateByte) {
        parameterOverflow_ = true;  // no key sequence has intermediate bytes
    } else if (byte >= kFirstFinalByte && byte <= kLastFinalByte) {
        state_ = State::ground;
        finishCsi(byte, codes);
    } else if (byte == kEsc) {
        state_ = State::escape;  // the sequence broke off; a new one begins
    } else {
        state_ = State::ground;
        decodeGround(byte, codes);
    }
}

void KeyDecoder::finishCsi(std::uint8_t finalByte, std::vector<std::uint8_t>& codes) {
    const std::string_view parameters(parameters_.data(), parameterLength_);
    // Private sequences (answers to the host's queries, mouse reports) are no keys.
    if (parameterOverflow_ || (!parameters.empty() && parameters.front() >= '<')) {
        return;
    }
    // Only the first parameter names the key; a second one holds the modifiers.
    int number = 0;
    for (char c : parameters.substr(0, parameters.find(';'))) {
        if (c < '0' || c > '9') {
            return;
        }
        number = number * 10 + (c - '0');
        if (number > kLargestKeyNumber) {
            return;
        }
    }
    std::uint8_t scanCode = 0;
    if (finalByte == '~') {
        scanCode = tildeScanCode(number);
    } else if (finalByte == 'Z') {
        scanCode = kScanShiftTab;
    } else {
        scanCode = cursorScanCode(finalByte);
    }
    if (scanCode != 0) {
        pushExtended(codes, scanCode);
    }
}

}  // namespace smith::terminal
