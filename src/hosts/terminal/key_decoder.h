// The terminal's keyboard: the bytes a terminal sends for a key press, decoded into
// the DOS codes the BIOS would have delivered. A cursor or function key arrives as
// an escape sequence; the Escape key alone is a lone ESC byte, told apart from the
// start of a sequence only by the pause after it (see kEscapeTimeoutMs).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace smith::terminal {

// How long an ESC byte waits for the rest of a sequence before it counts as the
// Escape key. Terminals send a whole sequence in one write, so this only has to
// outlast the gap between the reads of one sequence.
inline constexpr int kEscapeTimeoutMs = 50;

class KeyDecoder {
  public:
    // Decodes bytes read from the terminal and appends the DOS codes of every key they
    // complete to `codes` (a cursor or function key gives two: 0, then its scan code;
    // a 0 is never followed by anything else). Bytes of an incomplete sequence are kept
    // for the next call.
    void feed(std::string_view bytes, std::vector<std::uint8_t>& codes);
    // True while an escape sequence or a UTF-8 character is incomplete.
    bool waiting() const { return state_ != State::ground; }
    // kEscapeTimeoutMs have passed without the rest: a lone ESC is the Escape key; an
    // incomplete sequence or character is dropped.
    void flush(std::vector<std::uint8_t>& codes);

  private:
    enum class State : std::uint8_t { ground, escape, csi, linuxFunction, ss3, utf8 };

    void decodeByte(std::uint8_t byte, std::vector<std::uint8_t>& codes);
    void decodeGround(std::uint8_t byte, std::vector<std::uint8_t>& codes);
    void decodeEscape(std::uint8_t byte, std::vector<std::uint8_t>& codes);
    void decodeCsi(std::uint8_t byte, std::vector<std::uint8_t>& codes);
    void finishCsi(std::uint8_t finalByte, std::vector<std::uint8_t>& codes);
    void startCsi();

    // A CSI sequence's parameter bytes; a longer one is no key of ours.
    static constexpr std::size_t kMaxParameterBytes = 16;

    State state_ = State::ground;
    std::array<char, kMaxParameterBytes> parameters_{};
    std::size_t parameterLength_ = 0;
    bool parameterOverflow_ = false;
    int utf8BytesLeft_ = 0;
    char32_t utf8Character_ = 0;  // the bits of the character read so far
};

}  // namespace smith::terminal
