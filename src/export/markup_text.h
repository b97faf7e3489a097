// Text for the handout's HTML page and SVG drawings.
#pragma once

#include <string>
#include <string_view>

namespace smith {

// The screen's characters as markup text: the three markup characters escaped, and a
// byte outside printable ASCII (the tutorial writes none) as "?", so the file stays
// well-formed UTF-8 whatever a page holds.
inline void appendMarkupText(std::string& out, std::string_view text) {
    constexpr char kFirstPrintable = ' ';
    constexpr char kLastPrintable = '~';
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\n':
                out += c;
                break;
            default:
                out += c >= kFirstPrintable && c <= kLastPrintable ? c : '?';
        }
    }
}

}  // namespace smith
