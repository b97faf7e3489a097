// The headless keyboard: a --keys script turned into key strokes. Every character is
// typed as itself; names in braces type the others:
//   {Esc} {Enter} {Backspace} {Tab}         one code each (27, 13, 8, 9)
//   {Up} {Down} {Left} {Right} {Insert} {Delete} {Home} {End} {PgUp} {PgDn} {F1}..{F10}
//                                           two codes: 0, then the key's scan code
//   {xHH}                                   one raw code, two hex digits ({x7B} types "{")
// Names are matched without regard to case.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace smith {

// One key press: the codes the keyboard queue receives for it.
struct KeyStroke {
    std::array<std::uint8_t, 2> codes{};
    std::uint8_t length = 0;

    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// A script that cannot be typed; what() says what is wrong and where.
class KeyScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Called by main for --keys. Throws KeyScriptError for an unknown {name}, a "{" without
// its "}" or a {x..} that is not two hex digits.
std::vector<KeyStroke> parseKeyScript(std::string_view script);

// The help text's list of key names, one line.
inline constexpr const char* kKeyNamesHelp =
    "{Esc} {Enter} {Backspace} {Tab} {Up} {Down} {Left} {Right} {Insert} {Delete} {Home} "
    "{End} {PgUp} {PgDn} {F1}..{F10} {xHH}";

}  // namespace smith
