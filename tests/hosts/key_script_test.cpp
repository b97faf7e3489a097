// The --keys parser: what each name types, and the scripts it must refuse.
#include "hosts/headless/key_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace smith {
namespace {

using ::testing::HasSubstr;

// The codes the keyboard queue receives, key by key flattened.
std::vector<int> typedCodes(std::string_view script) {
    std::vector<int> codes;
    for (const KeyStroke& stroke : parseKeyScript(script)) {
        // Only the first length codes count. The stroke for "x" holds {'x', 0} with length 1, and
        // copying its spare 0 would look like the start of a two-code key.
        for (std::uint8_t i = 0; i < stroke.length; ++i) {
            codes.push_back(stroke.codes[i]);
        }
    }
    return codes;
}

// Keys without a character of their own give 0 and then a scan code, so {Up} is 0, 72. A raw {x00}
// gives a single 0 with nothing after it, and {x7B} is a way to type the opening brace, which
// otherwise starts a name.
TEST(KeyScript, TypesCharactersAndNamedKeysAsDosCodes) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<int> codes;
    } const cases[] = {
        {"empty", "", {}},
        {"plain characters", "aM 1", {'a', 'M', ' ', '1'}},
        {"a closing brace alone", "}", {'}'}},
        {"single-code names", "{Esc}{Enter}{Backspace}{Tab}", {27, 13, 8, 9}},
        {"cursor keys", "{Up}{Down}{Left}{Right}", {0, 72, 0, 80, 0, 75, 0, 77}},
        {"editing keys", "{Insert}{Delete}{Home}{End}", {0, 82, 0, 83, 0, 71, 0, 79}},
        {"page keys", "{PgUp}{PgDn}", {0, 73, 0, 81}},
        {"first and last function keys", "{F1}{F9}{F10}", {0, 59, 0, 67, 0, 68}},
        {"names in any case", "{esc}{PGDN}{f10}", {27, 0, 81, 0, 68}},
        {"raw codes", "{x00}{x7B}{xff}{X1b}", {0, '{', 255, 27}},
        {"names between characters", "D{Enter}50{Enter}", {'D', 13, '5', '0', 13}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typedCodes(c.script), c.codes) << c.name;
    }
}

TEST(KeyScript, ACursorKeyIsOneStrokeOfTwoCodes) {
    std::vector<KeyStroke> strokes = parseKeyScript("{Right}x");
    ASSERT_EQ(strokes.size(), 2u);
    // The comparison covers the whole stroke, so the unused second code of a one-code key has to
    // be 0 as well.
    EXPECT_EQ(strokes[0], (KeyStroke{{0, 77}, 2}));
    EXPECT_EQ(strokes[1], (KeyStroke{{'x', 0}, 1}));
}

TEST(KeyScript, RefusesWhatCannotBeTypedAndSaysWhere) {
    struct Case {
        const char* name;
        const char* script;
        // Part of the expected message. Positions count from 1 and point at the opening brace: in
        // "ab{Foo}" that is character 3. In "{{Esc}" the second brace cannot be part of a name, so
        // the first one, at character 1, is reported as unclosed.
        const char* message;
    } const cases[] = {
        {"unknown name", "ab{Foo}", "unknown key name {Foo} at character 3"},
        {"empty name", "{}", "unknown key name {}"},
        {"F11 does not exist", "{F11}", "unknown key name {F11}"},
        {"lone brace", "{", "without its \"}\" at character 1"},
        {"unclosed name", "x{Esc", "without its \"}\" at character 2"},
        {"brace inside a name", "{{Esc}", "without its \"}\" at character 1"},
        {"one hex digit", "{x1}", "exactly two hex digits, not {x1}"},
        {"three hex digits", "{x123}", "exactly two hex digits"},
        {"not hex", "{xZZ}", "exactly two hex digits"},
        {"signed hex", "{x-1}", "exactly two hex digits"},
        {"no digits", "{x}", "exactly two hex digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parseKeyScript(c.script);
            // Reached only if the parser throws nothing. It records the failure without leaving
            // the loop, so the remaining scripts are still tried.
            ADD_FAILURE() << "accepted " << c.script;
        } catch (const KeyScriptError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

}  // namespace
}  // namespace smith
