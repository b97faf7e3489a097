/*
 * Translates between code page 437 bytes and Unicode, and decodes UTF-8 one character at a time.
 * One 256-entry table, built at compile time, serves both directions: a byte indexes it directly,
 * a character is searched for in it. Typed text goes through nextCodePoint and then
 * dosCodeForCharacter, which narrows the reverse lookup to codes that count as typed. Nothing here
 * keeps state between calls; the caller's position is the only progress carried along.
 */
#include "hosts/sdl/code_page.h"

#include <algorithm>
#include <array>

namespace smith::sdl {

namespace {

// Code page 437: the control positions show symbols; 0x20-0x7E are ASCII.
constexpr std::array<char16_t, 256> kCodePage437 = [] {
    std::array<char16_t, 256> table{};
    constexpr char16_t kLow[32] = {
        u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
        u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
        u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
        u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
    };
    // 129 entries, 0x7F through 0xFF, so the copy to offset 0x7F ends exactly at the table's end;
    // one entry more would write past it.
    constexpr char16_t kHigh[129] = {
        u'\u2302',  // 0x7F
        u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
        u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
        u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
        u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
        u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
        u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
        u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
        u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
        u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
        u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
        u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
        u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
        u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
        u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
        u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
        u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',
    };
    std::copy(std::begin(kLow), std::end(kLow), table.begin());
    for (std::size_t code = 0x20; code < 0x7F; ++code) {
        table[code] = static_cast<char16_t>(code);
    }
    std::copy(std::begin(kHigh), std::end(kHigh), table.begin() + 0x7F);
    return table;
}();

constexpr char32_t kMaxCodePoint = 0x10FFFF;

// Payload bits of a UTF-8 lead byte and how many continuation bytes follow it.
struct LeadByte {
    char32_t bits;
    int continuationBytes;
};

// The masks test the length marker in the top bits. Continuation bytes (0x80-0xBF) and 0xF8
// upwards match none of them and give nullopt.
constexpr std::optional<LeadByte> readLeadByte(unsigned char byte) {
    if (byte < 0x80) {
        return LeadByte{byte, 0};
    }
    if ((byte & 0xE0) == 0xC0) {
        return LeadByte{static_cast<char32_t>(byte & 0x1F), 1};
    }
    if ((byte & 0xF0) == 0xE0) {
        return LeadByte{static_cast<char32_t>(byte & 0x0F), 2};
    }
    if ((byte & 0xF8) == 0xF0) {
        return LeadByte{static_cast<char32_t>(byte & 0x07), 3};
    }
    return std::nullopt;
}

// The smallest code point each sequence length may carry: shorter would be overlong.
constexpr char32_t kSmallestOfLength[4] = {0, 0x80, 0x800, 0x10000};

}  // namespace

char32_t unicodeOfCodePage437(std::uint8_t code) {
    return kCodePage437[code];
}

// Plain ASCII skips the search. Control characters, DEL (0x7F) included, find no match, because
// the table holds symbols at those positions: U+007F gives nullopt while U+2302 gives 0x7F.
std::optional<std::uint8_t> codePage437Of(char32_t character) {
    if (character >= 0x20 && character < 0x7F) {
        return static_cast<std::uint8_t>(character);
    }
    // NUL's entry stands for the blank it shows; the blank itself is 0x20 above.
    const auto* found = std::find(kCodePage437.begin() + 1, kCodePage437.end(), character);
    if (found == kCodePage437.end()) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(found - kCodePage437.begin());
}

// The caller must keep position below text.size(), since the first byte is read unchecked. Every
// call advances by at least one byte, so a loop over the text ends even on malformed input.
char32_t nextCodePoint(std::string_view text, std::size_t& position) {
    const std::size_t start = position++;  // a malformed sequence skips one byte
    const std::optional<LeadByte> lead = readLeadByte(static_cast<unsigned char>(text[start]));
    if (!lead) {
        return kReplacementCharacter;
    }
    const std::size_t end = start + 1 + static_cast<std::size_t>(lead->continuationBytes);
    // A sequence cut off by the end of the text: each of its bytes then comes back as its own
    // replacement character on later calls.
    if (end > text.size()) {
        return kReplacementCharacter;
    }
    char32_t codePoint = lead->bits;
    for (std::size_t i = start + 1; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) {
            return kReplacementCharacter;
        }
        // Each continuation byte adds six bits: C3 A9 starts with 0x03, and (0x03 << 6) | 0x29
        // gives 0xE9.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    // Well-formed bits can still be no character: C0 80 is an overlong 0, F4 90 80 80 gives
    // 0x110000, and D800-DFFF are UTF-16 surrogates.
    if (codePoint < kSmallestOfLength[lead->continuationBytes] || codePoint > kMaxCodePoint ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return kReplacementCharacter;
    }
    // Moved past the whole sequence only once every check has passed.
    position = end;
    return codePoint;
}

std::optional<std::uint8_t> dosCodeForCharacter(char32_t character) {
    const std::optional<std::uint8_t> code = codePage437Of(character);
    // The symbols at the control positions cannot be typed: those codes are the keys.
    if (!code || *code < ' ') {
        return std::nullopt;
    }
    return code;
}

}  // namespace smith::sdl
