#include "prompts/prompts.h"

#include "platform/console.h"

namespace smith {

namespace {
constexpr std::uint16_t kBeepHz = 150;
constexpr std::uint16_t kBeepToneMs = 30;
constexpr std::uint16_t kBeepSilenceMs = 50;
constexpr std::uint8_t kMenuKeyUpper = 'M';
constexpr std::uint8_t kMenuKeyLower = 'm';
}  // namespace

std::uint8_t waitForKey() {
    while (!keyPressed()) {
    }
    return readKey();
}

void beep() {
    soundOff();
    soundOn(kBeepHz);
    delayMs(kBeepToneMs);
    soundOff();
    delayMs(kBeepSilenceMs);
}

void waitPageKey() {
    writeLine(kPagerPrompt);
    const std::uint8_t key = waitForKey();
    if (key == kKeyEscape) {
        endProgram(0);
    }
    // The raw code is compared with both letters; no upperCase here.
    if (key == kMenuKeyUpper || key == kMenuKeyLower) {
        throw ReturnToMenu{};
    }
    clearScreen();
    setTextColor(kPageTextColor);
}

}  // namespace smith
