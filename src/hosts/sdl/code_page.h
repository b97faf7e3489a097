// The PC's character set, code page 437, and the Unicode the host's fonts and
// keyboards speak. Console cells hold code page 437 bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace smith::sdl {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// The character a code page 437 byte shows; NUL shows as a blank, as on the PC.
char32_t unicodeOfCodePage437(std::uint8_t code);
// The code page 437 byte of a character, if the PC had it.
std::optional<std::uint8_t> codePage437Of(char32_t character);

// The code a typed character gives: ASCII as itself, other characters of code page 437
// as their byte there; nullopt for one the PC could not type (the control positions'
// symbols: those codes are keys).
std::optional<std::uint8_t> dosCodeForCharacter(char32_t character);

// Decodes the UTF-8 sequence at text[position] and moves position past it. A malformed
// sequence gives kReplacementCharacter and skips one byte.
char32_t nextCodePoint(std::string_view text, std::size_t& position);

}  // namespace smith::sdl
