// The --keys parser: any script either parses or is refused with KeyScriptError, and
// what it parses to types the same strokes again when written back as raw codes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/key_script.h"

namespace {

// A stroke as the script names it: a printable one as itself ("{" raw), else {xHH}.
std::string scriptOf(const std::vector<smith::KeyStroke>& strokes) {
    std::string script;
    for (const smith::KeyStroke& stroke : strokes) {
        for (std::uint8_t i = 0; i < stroke.length; ++i) {
            char raw[8];
            std::snprintf(raw, sizeof raw, "{x%02X}", stroke.codes[i]);
            script += raw;
        }
    }
    return script;
}

// A stroke of two codes is split into two one-code strokes, as a raw script types it.
std::vector<std::uint8_t> codesOf(const std::vector<smith::KeyStroke>& strokes) {
    std::vector<std::uint8_t> codes;
    for (const smith::KeyStroke& stroke : strokes) {
        if (stroke.length == 0 || stroke.length > 2 ||
            (stroke.length == 2 && stroke.codes[0] != 0)) {
            std::abort();  // a key press is one code, or 0 and a scan code
        }
        codes.insert(codes.end(), stroke.codes.begin(), stroke.codes.begin() + stroke.length);
    }
    return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    std::vector<smith::KeyStroke> strokes;
    try {
        strokes = smith::parseKeyScript(script);
    } catch (const smith::KeyScriptError&) {
        return 0;
    }
    if (script.find('{') == std::string_view::npos &&
        codesOf(strokes) != std::vector<std::uint8_t>(script.begin(), script.end())) {
        std::abort();  // without names every character types itself
    }
    if (codesOf(smith::parseKeyScript(scriptOf(strokes))) != codesOf(strokes)) {
        std::abort();
    }
    return 0;
}
