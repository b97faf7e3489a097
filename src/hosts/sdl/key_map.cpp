/*
 * Turns an SDL key press into the code, or the pair of 0 and scan code, that a DOS program reads.
 * One table, put together at compile time, gives each known key a kind and a value; dosKeyFor
 * finds the entry and lets the kind decide how the modifiers count. Letters and keypad keys have
 * helpers of their own, since their result depends on the lock keys too. An empty result means
 * that the press gives no DOS key here.
 */
#include "hosts/sdl/key_map.h"

#include <algorithm>
#include <array>

#include "platform/code_page.h"
#include "platform/console.h"

namespace smith::sdl {

namespace {

enum class KeyKind : std::uint8_t {
    fixedCode,  // value: the code
    extended,   // value: the scan code that follows 0
    letter,     // value: the lower-case letter; shift and caps lock choose the case
    digit,      // value: the digit; a shifted digit types what the layout says, as text
    keypad,     // value: the character with num lock on; scanCode: the cursor key without
};

// An extended key keeps its scan code in value; the scanCode field serves keypad entries only,
// where 0 means that the key has no cursor function.
struct KeyEntry {
    SDL_Keycode key;
    KeyKind kind;
    std::uint8_t value;
    std::uint8_t scanCode = 0;
};

constexpr int kLetterCount = 26;
constexpr int kDigitCount = 10;

constexpr KeyEntry kNamedKeys[] = {
    {SDLK_RETURN, KeyKind::fixedCode, kKeyEnter},
    {SDLK_KP_ENTER, KeyKind::fixedCode, kKeyEnter},
    {SDLK_ESCAPE, KeyKind::fixedCode, kKeyEscape},
    {SDLK_BACKSPACE, KeyKind::fixedCode, kKeyBackspace},
    {SDLK_TAB, KeyKind::fixedCode, kKeyTab},
    {SDLK_SPACE, KeyKind::fixedCode, ' '},
    {SDLK_UP, KeyKind::extended, kScanUp},
    {SDLK_DOWN, KeyKind::extended, kScanDown},
    {SDLK_LEFT, KeyKind::extended, kScanLeft},
    {SDLK_RIGHT, KeyKind::extended, kScanRight},
    {SDLK_HOME, KeyKind::extended, kScanHome},
    {SDLK_END, KeyKind::extended, kScanEnd},
    {SDLK_PAGEUP, KeyKind::extended, kScanPgUp},
    {SDLK_PAGEDOWN, KeyKind::extended, kScanPgDn},
    {SDLK_INSERT, KeyKind::extended, kScanInsert},
    {SDLK_DELETE, KeyKind::extended, kScanDelete},
    {SDLK_F1, KeyKind::extended, kScanF1},
    {SDLK_F2, KeyKind::extended, kScanF2},
    {SDLK_F3, KeyKind::extended, kScanF3},
    {SDLK_F4, KeyKind::extended, kScanF4},
    {SDLK_F5, KeyKind::extended, kScanF5},
    {SDLK_F6, KeyKind::extended, kScanF6},
    {SDLK_F7, KeyKind::extended, kScanF7},
    {SDLK_F8, KeyKind::extended, kScanF8},
    {SDLK_F9, KeyKind::extended, kScanF9},
    {SDLK_F10, KeyKind::extended, kScanF10},
    {SDLK_KP_0, KeyKind::keypad, '0', kScanInsert},
    {SDLK_KP_1, KeyKind::keypad, '1', kScanEnd},
    {SDLK_KP_2, KeyKind::keypad, '2', kScanDown},
    {SDLK_KP_3, KeyKind::keypad, '3', kScanPgDn},
    {SDLK_KP_4, KeyKind::keypad, '4', kScanLeft},
    {SDLK_KP_5, KeyKind::keypad, '5'},
    {SDLK_KP_6, KeyKind::keypad, '6', kScanRight},
    {SDLK_KP_7, KeyKind::keypad, '7', kScanHome},
    {SDLK_KP_8, KeyKind::keypad, '8', kScanUp},
    {SDLK_KP_9, KeyKind::keypad, '9', kScanPgUp},
    {SDLK_KP_PERIOD, KeyKind::keypad, '.', kScanDelete},
};

// The named keys, then the letters and digits, whose SDL key codes are their ASCII codes.
constexpr auto kKeyTable = [] {
    // The size must match what is copied in: too small fails to compile, while a spare slot would
    // hold key 0, SDL's unknown key, as a fixed code 0.
    std::array<KeyEntry, std::size(kNamedKeys) + kLetterCount + kDigitCount> table{};
    auto next = std::copy(std::begin(kNamedKeys), std::end(kNamedKeys), table.begin());
    for (std::uint8_t letter = 'a'; letter <= 'z'; ++letter) {
        *next++ = {letter, KeyKind::letter, letter};
    }
    for (std::uint8_t digit = '0'; digit <= '9'; ++digit) {
        *next++ = {digit, KeyKind::digit, digit};
    }
    return table;
}();

constexpr std::uint8_t kCaseDistance = 'a' - 'A';
constexpr std::uint8_t kControlCodeOfA = 1;  // Ctrl+A .. Ctrl+Z give 1 .. 26

// Alt is tested first, so Alt with Ctrl gives nothing, and Ctrl comes before the case, so shift
// and caps lock make no difference to a control code.
std::optional<DosKey> letterKey(std::uint8_t letter, std::uint16_t modifiers) {
    if ((modifiers & KMOD_ALT) != 0) {
        return std::nullopt;
    }
    if ((modifiers & KMOD_CTRL) != 0) {
        // Ctrl+C, for example, gives 99 - 97 + 1 = 3.
        return DosKey{static_cast<std::uint8_t>(letter - 'a' + kControlCodeOfA)};
    }
    const bool shifted = (modifiers & KMOD_SHIFT) != 0;
    const bool capsLock = (modifiers & KMOD_CAPS) != 0;
    // Shift and caps lock cancel each other: with just one of them 'q' (113) becomes 'Q' (81),
    // with both it stays lower case.
    return DosKey{shifted != capsLock ? static_cast<std::uint8_t>(letter - kCaseDistance) : letter};
}

std::optional<DosKey> keypadKey(const KeyEntry& entry, std::uint16_t modifiers) {
    if ((modifiers & KMOD_NUM) != 0) {
        return DosKey{entry.value};
    }
    // The 5 in the middle of the keypad is such a key: without num lock it gives nothing.
    if (entry.scanCode == 0) {
        return std::nullopt;
    }
    return DosKey{kKeyExtended, entry.scanCode};
}

}  // namespace

std::optional<DosKey> dosKeyFor(SDL_Keycode key, std::uint16_t modifiers) {
    const auto* entry = std::find_if(kKeyTable.begin(), kKeyTable.end(),
                                     [key](const KeyEntry& e) { return e.key == key; });
    // Keys outside the table end here, among them the modifier keys and punctuation.
    if (entry == kKeyTable.end()) {
        return std::nullopt;
    }
    // Has to come before the switch, where the table's entry for Tab would give the plain Tab code
    // whatever the modifiers.
    if (key == SDLK_TAB && (modifiers & KMOD_SHIFT) != 0) {
        return DosKey{kKeyExtended, kScanShiftTab};  // as a PC's keyboard gives it
    }
    switch (entry->kind) {
        case KeyKind::fixedCode:
            return DosKey{entry->value};
        case KeyKind::extended:
            return DosKey{kKeyExtended, entry->value};
        case KeyKind::letter:
            return letterKey(entry->value, modifiers);
        case KeyKind::digit:
            // No key for a digit with a modifier, so that a shifted digit is not reported both
            // here and as typed text.
            if ((modifiers & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT)) != 0) {
                return std::nullopt;
            }
            return DosKey{entry->value};
        case KeyKind::keypad:
            return keypadKey(*entry, modifiers);
    }
    return std::nullopt;
}

}  // namespace smith::sdl
