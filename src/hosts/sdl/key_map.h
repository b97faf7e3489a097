// The keyboard of the emulated PC: SDL keys as the DOS codes a BIOS would deliver.
// Printable characters arrive as SDL text input (so every keyboard layout types what
// its keys show); the table here covers the keys that type no text.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "hosts/sdl/code_page.h"  // dosCodeForCharacter: what typed text gives

namespace smith::sdl {

// What one key press gives: `code`, or when code is 0 (a cursor or function key), the
// two codes 0 and `scanCode`.
struct DosKey {
    std::uint8_t code = 0;
    std::uint8_t scanCode = 0;

    bool printable() const { return code >= ' ' && code <= '~'; }
    friend bool operator==(const DosKey&, const DosKey&) = default;
};

// The DOS key for a key press with these modifiers (SDL_Keymod bits), or nullopt for a
// key the PC keyboard would not report (modifiers alone, keys without a DOS code).
std::optional<DosKey> dosKeyFor(SDL_Keycode key, std::uint16_t modifiers);

}  // namespace smith::sdl
