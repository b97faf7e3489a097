// The handout page as a display shows it, and the line that says what was written.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "export/handout.h"
#include "export/markup_text.h"
#include "hosts/monochrome_text.h"
#include "platform/graphics.h"
#include "prompts/prompts.h"
#include "temp_folder.h"
#include "tutorial/examples.h"

namespace smith::testing {
namespace {

TEST(HandoutWrittenMessage, CountsTheExamplesInTheSingularForOne) {
    struct Case {
        int examples;
        const char* expected;
    };
    const Case cases[] = {
        {1, "wrote the handout of 1 example: out/index.html"},
        {2, "wrote the handout of 2 examples: out/index.html"},
        {24, "wrote the handout of 24 examples: out/index.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(handoutWrittenMessage({.examples = c.examples, .page = "out/index.html"}),
                  c.expected);
    }
}

std::string exportedPage(Adapter adapter, char videoConfigLetter) {
    TempFolder folder("smith-export-page");
    const HandoutSummary summary = writeHandout({.folder = folder.path() / "handout",
                                                 .adapter = adapter,
                                                 .videoConfigLetter = videoConfigLetter,
                                                 .sections = tutorialSections()});
    std::ifstream file(summary.page);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The text pages show in the colour the window shows them in on that display: a
// Hercules card's monochrome reading of the page attribute, the text palette elsewhere.
TEST(HandoutPage, ShowsTheTextPagesInTheDisplaysOwnTextColour) {
    constexpr auto kPageAttribute = static_cast<std::uint8_t>(kPageTextColor);  // on black
    struct Case {
        const char* name;
        Adapter adapter;
        char letter;
        Rgb expected;
    };
    const Case cases[] = {
        {"Hercules in its phosphor", Adapter::hercules, 'H',
         phosphorColour(monochromeLookOf(kPageAttribute).foreground)},
        {"CGA in its colour", Adapter::cga, 'C', textPaletteColor(kPageAttribute)},
        {"EGA in its colour", Adapter::ega, 'E', textPaletteColor(kPageAttribute)},
    };
    for (const Case& c : cases) {
        const std::string page = exportedPage(c.adapter, c.letter);
        std::smatch colour;
        ASSERT_TRUE(std::regex_search(page, colour, std::regex(R"(--page-text: (#[0-9a-f]{6});)")))
            << c.name;
        EXPECT_EQ(colour[1], colourText(c.expected)) << c.name;
    }
}

}  // namespace
}  // namespace smith::testing
