// page-constants-js: writes page-constants.js, the ES module of the facts the page takes
// from the program (the key encoding, the browser's names of the keys that type no
// text, the display adapters), on standard output. The browser build runs it under node,
// so the page never keeps a copy of them.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "hosts/web/page_contract.h"
#include "prompts/video_choices.h"

namespace {

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::string keyTable(std::string_view name, std::span<const smith::web::BrowserKey> keys) {
    std::string out = "export const " + std::string(name) + " = Object.freeze({\n";
    for (const smith::web::BrowserKey& key : keys) {
        out += "  " + std::string(key.name) + ": " + std::to_string(key.code) + ",\n";
    }
    return out + "});\n";
}

std::string adapterTable() {
    std::string out = "export const ADAPTERS = Object.freeze([\n";
    for (const smith::VideoChoice& choice : smith::kVideoChoices) {
        out += "  Object.freeze({ name: " + quoted(choice.installerArgument) +
               ", label: " + quoted(choice.displayName) +
               ", videoConfigLetter: " + quoted(std::string_view(&choice.letter, 1)) + " }),\n";
    }
    return out + "]);\n";
}

std::string pageConstants() {
    using namespace smith::web;
    return "// Written by page-constants-js at build time from the program's headers.\n" +
           std::string("export const EXTENDED_KEY_BASE = ") + std::to_string(kExtendedKeyBase) +
           ";\n" + "export const TYPED_CHARACTER_BASE = " + std::to_string(kTypedCharacterBase) +
           ";\n" + keyTable("DOS_KEYS", kBrowserDosKeys) +
           keyTable("EXTENDED_KEYS", kBrowserExtendedKeys) + adapterTable() +
           "export const SUGGESTED_ADAPTER = " + quoted(kSuggestedAdapter) + ";\n";
}

}  // namespace

int main() {
    const std::string text = pageConstants();
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
