// page-constants-js: writes page-constants.js, the ES module of the facts the page takes
// from the program (the key encoding, the browser's names of the keys that type no
// text and of the live chart's keys, the display adapters, the keys and limits of the
// screens, the program's options and files), on standard output. The browser build runs
// it under node, so the page never keeps a copy of them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "chart/match_drawings.h"
#include "cli/page_arguments.h"
#include "hosts/web/page_contract.h"
#include "lessons/lesson_file.h"
#include "lessons/student_name.h"
#include "prompts/product.h"
#include "prompts/prompts.h"
#include "prompts/video_choices.h"
#include "touchstone/touchstone.h"
#include "workbench/form.h"
#include "workbench/form_page.h"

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

// The browser's name of a key by its scan code.
std::string_view browserKeyName(std::uint8_t scanCode) {
    for (const smith::web::BrowserKey& browser : smith::web::kBrowserExtendedKeys) {
        if (browser.code == scanCode) {
            return browser.name;
        }
    }
    return {};
}

// The workbench's function keys by their browser names, as its key line names them.
std::string functionKeyNames() {
    std::string out = "export const FUNCTION_KEY_NAMES = Object.freeze({\n";
    for (const smith::FormFunctionKey& key : smith::kFormFunctionKeys) {
        out += "  " + std::string(browserKeyName(key.scanCode)) + ": " + quoted(key.name) + ",\n";
    }
    return out + "});\n";
}

// The live chart's keys of its pages (the key's name and what the page shows) and of
// its drawings (what each draws).
std::string chartKeyNames() {
    std::string out = "export const CHART_PAGE_KEY_NAMES = Object.freeze({\n";
    for (const smith::ChartPageKeyName& key : smith::kChartPageKeyNames) {
        out += "  " + std::string(browserKeyName(key.scanCode)) + ": Object.freeze([" +
               quoted(key.name) + ", " + quoted(key.words) + "]),\n";
    }
    out += "});\nexport const CHART_DRAWING_KEY_WORDS = Object.freeze({\n";
    for (std::size_t at = 0; at < smith::kChartDrawingKeys.size(); ++at) {
        out += "  " + std::string(1, smith::kChartDrawingKeys[at]) + ": " +
               quoted(smith::kChartDrawingWords[at]) + ",\n";
    }
    return out + "});\n";
}

std::string programOptions() {
    return "export const PROGRAM_OPTIONS = Object.freeze({\n  adapter: " +
           quoted(smith::kAdapterOption) + ",\n  lessons: " + quoted(smith::kLessonsOption) +
           ",\n  report: " + quoted(smith::kReportOption) +
           ",\n  student: " + quoted(smith::kStudentOption) +
           ",\n  explore: " + quoted(smith::kExploreOption) +
           ",\n  sharedLink: " + quoted(smith::kSharedLinkOption) + ",\n});\n";
}

std::string constant(std::string_view name, const std::string& value) {
    return "export const " + std::string(name) + " = " + value + ";\n";
}

std::string pageConstants() {
    using namespace smith::web;
    return "// Written by page-constants-js at build time from the program's headers.\n" +
           constant("EXTENDED_KEY_BASE", std::to_string(kExtendedKeyBase)) +
           constant("TYPED_CHARACTER_BASE", std::to_string(kTypedCharacterBase)) +
           keyTable("DOS_KEYS", kBrowserDosKeys) + keyTable("EXTENDED_KEYS", kBrowserExtendedKeys) +
           adapterTable() + constant("SUGGESTED_ADAPTER", quoted(kSuggestedAdapter)) +
           constant("PROGRAM_NAME", quoted(smith::kProgramName)) +
           constant("ANY_KEY", quoted(std::string_view(&smith::kAnyKey, 1))) +
           constant("PAGER_MENU_KEY", quoted(std::string_view(&smith::kPagerMenuKey, 1))) +
           functionKeyNames() + chartKeyNames() + programOptions() +
           constant("VIDEO_CONFIG_FILE", quoted(smith::kVideoConfigFile)) +
           constant("LARGEST_LESSON_BYTES", std::to_string(smith::kLargestLessonFileBytes)) +
           constant("LONGEST_FILE_NAME", std::to_string(smith::kMostFileNameCharacters)) +
           constant("LONGEST_STUDENT_NAME", std::to_string(smith::kLongestStudentName)) +
           constant("ONE_PORT_EXTENSION", quoted(smith::kOnePortExtension));
}

}  // namespace

int main() {
    const std::string text = pageConstants();
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
