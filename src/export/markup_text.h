// Text for the handout's HTML page and SVG drawings.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "platform/graphics.h"

namespace smith {

// The screen's text (UTF-8, as the console rows are read out) as markup text: the markup
// characters escaped, and a control character or a malformed byte as "?", so the file
// stays well-formed UTF-8 whatever a page holds (a lesson file's prose may hold
// characters beyond ASCII).
inline void appendMarkupText(std::string& out, std::string_view text) {
    constexpr char32_t kFirstPrintable = U' ';
    constexpr char32_t kDelete = U'\x7F';
    std::size_t position = 0;
    while (position < text.size()) {
        const char32_t c = nextCodePoint(text, position);
        switch (c) {
            case U'<':
                out += "&lt;";
                break;
            case U'>':
                out += "&gt;";
                break;
            case U'&':
                out += "&amp;";
                break;
            case U'"':
                out += "&quot;";
                break;
            case U'\n':
                out += '\n';
                break;
            default:
                if (c < kFirstPrintable || c == kDelete || c == kReplacementCharacter) {
                    out += '?';
                } else {
                    appendUtf8(c, out);
                }
        }
    }
}

// A colour as markup writes it: "#rrggbb".
inline std::string colourText(Rgb colour) {
    std::array<char, 8> text;
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return text.data();
}

}  // namespace smith
