/*
 * Runs two tables of cases through the keyboard translation for DOS programs. dosKeyFor takes an
 * SDL key with its modifiers and gives a DOS key or nothing, while dosCodeForCharacter takes a
 * Unicode character and gives its code page 437 byte or nothing. The tests walk the tables and put
 * the case's name in the failure message, so a new rule needs only a new row.
 */
#if defined(SMITH_WITH_SDL)

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "hosts/sdl/key_map.h"
#include "platform/code_page.h"

namespace smith::sdl {
namespace {

// An expected value of nullopt means that the key press gives no DOS key.
struct KeyCase {
    const char* name;
    SDL_Keycode key;
    std::uint16_t modifiers;
    std::optional<DosKey> expected;
};

constexpr std::uint16_t kNone = KMOD_NONE;

// Extended keys have code 0 and carry their meaning in the scan code, so up is {0, 72}. Shift and
// caps lock cancel each other, and ctrl turns a letter into its place in the alphabet: c gives 3,
// z gives 26. F1 to F10 run on from 59, which puts F5 at 59 + 4 = 63. Keypad digits and the point
// depend on num lock, but keypad enter gives 13 with it on.
const KeyCase kKeyCases[] = {
    {"letter", SDLK_a, kNone, DosKey{'a'}},
    {"shifted letter", SDLK_a, KMOD_LSHIFT, DosKey{'A'}},
    {"letter with caps lock", SDLK_q, KMOD_CAPS, DosKey{'Q'}},
    {"shift undoes caps lock", SDLK_q, KMOD_RSHIFT | KMOD_CAPS, DosKey{'q'}},
    {"ctrl letter gives its control code", SDLK_c, KMOD_LCTRL, DosKey{3}},
    {"ctrl z", SDLK_z, KMOD_RCTRL, DosKey{26}},
    {"alt letter has no DOS code here", SDLK_m, KMOD_LALT, std::nullopt},
    {"digit", SDLK_7, kNone, DosKey{'7'}},
    {"shifted digit is the layout's business", SDLK_7, KMOD_LSHIFT, std::nullopt},
    {"enter", SDLK_RETURN, kNone, DosKey{13}},
    {"keypad enter", SDLK_KP_ENTER, KMOD_NUM, DosKey{13}},
    {"escape", SDLK_ESCAPE, kNone, DosKey{27}},
    {"backspace", SDLK_BACKSPACE, kNone, DosKey{8}},
    {"tab", SDLK_TAB, kNone, DosKey{9}},
    {"shift tab is a PC's extended key", SDLK_TAB, KMOD_LSHIFT, DosKey{0, 15}},
    {"space", SDLK_SPACE, kNone, DosKey{' '}},
    {"up", SDLK_UP, kNone, DosKey{0, 72}},
    {"down", SDLK_DOWN, kNone, DosKey{0, 80}},
    {"left", SDLK_LEFT, kNone, DosKey{0, 75}},
    {"right", SDLK_RIGHT, kNone, DosKey{0, 77}},
    {"home", SDLK_HOME, kNone, DosKey{0, 71}},
    {"end", SDLK_END, kNone, DosKey{0, 79}},
    {"page up", SDLK_PAGEUP, kNone, DosKey{0, 73}},
    {"page down", SDLK_PAGEDOWN, kNone, DosKey{0, 81}},
    {"insert", SDLK_INSERT, kNone, DosKey{0, 82}},
    {"delete", SDLK_DELETE, kNone, DosKey{0, 83}},
    {"F1", SDLK_F1, kNone, DosKey{0, 59}},
    {"F5", SDLK_F5, kNone, DosKey{0, 63}},
    {"F10", SDLK_F10, kNone, DosKey{0, 68}},
    {"F11 was not on the PC keyboard", SDLK_F11, kNone, std::nullopt},
    {"keypad 8 without num lock is up", SDLK_KP_8, kNone, DosKey{0, 72}},
    {"keypad 8 with num lock is the digit", SDLK_KP_8, KMOD_NUM, DosKey{'8'}},
    {"keypad point without num lock is delete", SDLK_KP_PERIOD, kNone, DosKey{0, 83}},
    {"keypad 5 without num lock gives nothing", SDLK_KP_5, kNone, std::nullopt},
    {"a modifier alone", SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
};

TEST(DosKeyFor, MapsEveryKindOfKey) {
    for (const KeyCase& c : kKeyCases) {
        const std::optional<DosKey> key = dosKeyFor(c.key, c.modifiers);
        // This must be an ASSERT: past it, a key that is present implies an expected one, so both
        // can be read below. A mismatch ends the test and leaves the later rows untried.
        ASSERT_EQ(key.has_value(), c.expected.has_value()) << c.name;
        if (key) {
            EXPECT_EQ(key->code, c.expected->code) << c.name;
            EXPECT_EQ(key->scanCode, c.expected->scanCode) << c.name;
        }
    }
}

struct CharacterCase {
    const char* name;
    char32_t character;
    std::optional<std::uint8_t> expected;
};

// Above ASCII the byte differs from the Unicode number: U+00E9 becomes 0x82. The smiling face does
// have a place in code page 437, but at 1, among the control codes, so it gives nothing.
const CharacterCase kCharacterCases[] = {
    {"ASCII letter", U'A', 'A'},
    {"tilde", U'~', '~'},
    {"accented letter", U'\u00E9', 0x82},
    {"one half", U'\u00BD', 0xAB},
    {"greek small pi", U'\u03C0', 0xE3},
    {"no euro sign on the PC", U'\u20AC', std::nullopt},
    {"a symbol at a control position cannot be typed", U'\u263A', std::nullopt},
    {"delete character", U'\x7F', std::nullopt},
};

TEST(DosCodeForCharacter, TypesCodePage437) {
    for (const CharacterCase& c : kCharacterCases) {
        EXPECT_EQ(dosCodeForCharacter(c.character), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace smith::sdl

#endif
