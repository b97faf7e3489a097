/*
 * Plays the signal tones and runs the key waits that screens share, all through the keyboard
 * calls. A wait given a list of keys first offers them to the host, then polls, then takes one
 * code. The tones return only after their delays.
 */
#include "prompts/prompts.h"

#include "platform/console.h"

namespace smith {

namespace {
constexpr std::uint16_t kBeepHz = 150;
constexpr std::uint16_t kBeepToneMs = 30;
constexpr std::uint16_t kBeepSilenceMs = 50;
constexpr std::uint16_t kErrorToneHz = 1000;
constexpr std::uint16_t kErrorToneMs = 100;
// A fifth up, the second note longer: heard as "done" rather than as a warning.
constexpr std::uint16_t kSuccessLowHz = 660;
constexpr std::uint16_t kSuccessHighHz = 990;
constexpr std::uint16_t kSuccessLowMs = 80;
constexpr std::uint16_t kSuccessHighMs = 160;
constexpr std::uint8_t kMenuKeyLower = 'm';
constexpr std::string_view kPagerKeys = " M\x1b";
static_assert(kPagerKeys[0] == kAnyKey && kPagerKeys[1] == kPagerMenuKey &&
              kPagerKeys[2] == kKeyEscape && kMenuKeyLower - kPagerMenuKey == 'a' - 'A');
}  // namespace

// The empty body matters: a second empty poll with nothing done since the first lets the host
// sleep until an event. Drawing or a delay in this loop would turn each poll into a zero wait.
std::uint8_t waitForKey() {
    while (!keyPressed()) {
    }
    return readKey();
}

void offerScreenKeys(std::string_view typed, std::span<const std::uint8_t> extended) {
    offerKeys(typed);
    offerExtendedKeys(extended);
}

std::uint8_t waitForKey(std::string_view typed) {
    offerScreenKeys(typed);
    return waitForKey();
}

void beep() {
    soundOff();
    soundOn(kBeepHz);
    delayMs(kBeepToneMs);
    soundOff();
    delayMs(kBeepSilenceMs);
}

void errorTone() {
    soundOff();
    soundOn(kErrorToneHz);
    delayMs(kErrorToneMs);
    soundOff();
}

void successTone() {
    soundOff();
    soundOn(kSuccessLowHz);
    delayMs(kSuccessLowMs);
    soundOn(kSuccessHighHz);
    delayMs(kSuccessHighMs);
    soundOff();
}

// Only the path that goes on clears the page and sets the colour; Escape and the menu key leave by
// exception, with the page still on the screen.
void waitPageKey() {
    writeLine(kPagerPrompt);
    const std::uint8_t key = waitForKey(kPagerKeys);
    if (key == kKeyEscape) {
        endProgram(0);
    }
    // The raw code is compared with both letters; no upperCase here.
    if (key == kPagerMenuKey || key == kMenuKeyLower) {
        throw ReturnToMenu{};
    }
    clearScreen();
    setTextColor(kPageTextColor);
}

}  // namespace smith
