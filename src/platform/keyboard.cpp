// The keyboard queue, the millisecond delay, the speaker and the program end. Every
// wait is handed to the host, so none of them spins.
#include "platform/keyboard.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "console_internal.h"
#include "frame_internal.h"
#include "platform/console.h"
#include "platform/frame.h"

namespace smith {

namespace {

// The first keyPressed of a wait only takes the keys that are there; when the program
// polls again without having done anything in between, nothing can change until the
// host has news, and the host sleeps until it has.
constexpr int kNoWaitMs = 0;

constexpr std::size_t kKeyQueueSize = 64;

// What the program has done, as far as a key wait can tell: the screen's generations and
// the calls that act in time (the speaker, the delay).
struct ActivityMark {
    FrameGeneration frame;
    std::uint64_t timedCalls = 0;

    bool operator==(const ActivityMark&) const = default;
};

std::uint64_t timedCalls = 0;

ActivityMark activityNow() {
    return {frameGeneration(), timedCalls};
}

struct KeyQueue {
    std::array<std::uint8_t, kKeyQueueSize> codes{};
    std::size_t first = 0;
    std::size_t count = 0;
    int codesTaken = 0;  // readKey's running count, from 1
    // When keyPressed last found the queue empty; an empty poll with nothing done since
    // is part of a bare polling loop.
    std::optional<ActivityMark> emptyPollAt;
};

KeyQueue keys;

std::uint8_t popKey() {
    const std::uint8_t code = keys.codes[keys.first];
    keys.first = (keys.first + 1) % kKeyQueueSize;
    --keys.count;
    return code;
}

}  // namespace

namespace platform {

void resetKeyboard() {
    keys = KeyQueue{};
}

}  // namespace platform

// A full queue drops the code, as the BIOS keyboard buffer does.
void queueKey(std::uint8_t code) {
    if (keyQueueFull()) {
        return;
    }
    keys.codes[(keys.first + keys.count) % kKeyQueueSize] = code;
    ++keys.count;
}

void queueExtendedKey(std::uint8_t scanCode) {
    if (keys.count + 2 > kKeyQueueSize) {
        return;
    }
    queueKey(kKeyExtended);
    queueKey(scanCode);
}

bool keyQueueFull() {
    return keys.count == kKeyQueueSize;
}

bool keyPressed() {
    if (keys.count == 0) {
        const bool idleLoop = keys.emptyPollAt == activityNow();
        host().waitForInput(idleLoop ? kWaitForEvent : kNoWaitMs);
    }
    if (keys.count > 0) {
        keys.emptyPollAt.reset();
        return true;
    }
    keys.emptyPollAt = activityNow();
    return false;
}

std::uint8_t readKey() {
    while (keys.count == 0) {
        host().waitForInput(kWaitForEvent);
    }
    const std::uint8_t code = popKey();
    ++keys.codesTaken;
    host().keyTaken(code, keys.codesTaken);
    if (platform::listening()) {
        platform::emitTrace({.op = TraceOp::key, .value = code});
    }
    return code;
}

void offerKeys(std::string_view typed) {
    if (KeysToTap* keysToTap = host().keysToTap()) {
        keysToTap->offerKeys(typed);
    }
}

void offerExtendedKeys(std::span<const std::uint8_t> scanCodes) {
    if (KeysToTap* keysToTap = host().keysToTap()) {
        keysToTap->offerExtendedKeys(scanCodes);
    }
}

bool keyReachesProgram(std::uint8_t dosCode) {
    const KeysToTap* keysToTap = host().keysToTap();
    return keysToTap == nullptr || keysToTap->passesKey(dosCode);
}

std::uint8_t upperCase(std::uint8_t code) {
    constexpr std::uint8_t kCaseDistance = 'a' - 'A';
    return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - kCaseDistance) : code;
}

void delayMs(std::uint16_t milliseconds) {
    ++timedCalls;
    if (platform::listening()) {
        platform::emitTrace({.op = TraceOp::delay, .value = milliseconds});
    }
    host().delay(milliseconds);
}

void soundOn(std::uint16_t hz) {
    ++timedCalls;
    if (platform::listening()) {
        platform::emitTrace({.op = TraceOp::sound, .value = hz});
    }
    host().setTone(hz);
}

void soundOff() {
    ++timedCalls;
    if (platform::listening()) {
        platform::emitTrace({.op = TraceOp::sound, .value = 0});
    }
    host().setTone(0);
}

void endProgram(int exitCode) {
    throw ProgramExit{exitCode};
}

void runtimeError(int errorNumber) {
    constexpr std::string_view kPrefix = "Runtime error ";
    std::array<char, kPrefix.size() + 12> line{};  // room for any int
    char* const digitsStart = std::copy(kPrefix.begin(), kPrefix.end(), line.data());
    const char* end = std::to_chars(digitsStart, line.data() + line.size(), errorNumber).ptr;
    writeLine({line.data(), static_cast<std::size_t>(end - line.data())});
    endProgram(errorNumber);
}

}  // namespace smith
