// The menu, the delay dialogue and the end screen.
#include "shell/menu.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "calc/circuit.h"
#include "platform/console.h"
#include "prompts/product.h"
#include "prompts/prompts.h"
#include "prompts/read_integer.h"
#include "shell/console_lines.h"
#include "tutorial/examples.h"
#include "tutorial/sections.h"

namespace smith {

namespace {

constexpr std::int16_t kMinStepDelayMs = 2;
constexpr std::int16_t kMaxStepDelayMs = 3000;
constexpr std::string_view kNoticeIndent = "           ";
constexpr std::string_view kTitleIndent = "  ";
static_assert(kTitleIndent.size() == kMenuHeadingColumn);
// A menu line is the key's name in a column of its own, then what it does.
constexpr std::string_view kKeyIndent = "  ";
constexpr std::string_view kKeyToTitleGap = "         ";
static_assert(kKeyIndent.size() + 1 + kKeyToTitleGap.size() == kMenuTitleColumn);

constexpr std::string_view kMenuLinesHead[] = {
    "        MENU -- Calvera, Smith Chart Tutorial",
    "",  // the notice of rights, written with its indent
    "",
};

constexpr std::string_view kMenuLinesAfterSections[] = {
    "  A         All of the above--the complete Tutorial.",
    "",
    "  D         Adjust Delay.",
    "",
    "  ESC       End the Tutorial Session.",
    "",
    "",
    "  Press a key to indicate desired action.................",
};

// Every line of the menu page ends in a line end, and the 25th would scroll the first
// off the screen.
constexpr auto kMenuPageLines = static_cast<std::size_t>(kConsoleRows - 1);
constexpr std::size_t kLinesAroundSections =
    std::size(kMenuLinesHead) + std::size(kMenuLinesAfterSections);
constexpr std::size_t kTitleLines = 2;  // the title and a blank line

void writeLines(std::span<const std::string_view> lines) {
    for (std::string_view line : lines) {
        writeLine(line);
    }
}

void showMenuPage() {
    const Tutorial& tutorial = runningTutorial();
    clearScreen();
    setTextColor(kPageTextColor);
    writeLine(kMenuLinesHead[0]);
    writeJoinedLine({kNoticeIndent, kNoticeOfRights});
    writeLine(kMenuLinesHead[2]);
    if (!tutorial.title.empty()) {
        writeJoinedLine({kTitleIndent, tutorial.title});
        writeLine("");
    }
    std::string letters;
    for (const TutorialSection& section : tutorial.sections) {
        letters += section.letter;
        writeJoinedLine(
            {kKeyIndent, std::string_view(&section.letter, 1), kKeyToTitleGap, section.title});
    }
    writeLines(kMenuLinesAfterSections);
    offerScreenKeys(letters + kMenuAllSectionsKey + kMenuDelayKey + static_cast<char>(kKeyEscape));
}

void runCompleteTutorial() {
    for (const TutorialSection& section : runningTutorial().sections) {
        runSection(section.letter);
    }
}

bool isSectionKey(std::uint8_t key) {
    return findSection(runningTutorial(), static_cast<char>(key)) != nullptr;
}

// A cursor or function key arrives as 0 and then its scan code; each is acted on like
// a typed character, so some scan codes run a section.
void actOnMenuKey(std::uint8_t key) {
    if (key == kKeyEscape) {
        showEndScreen();  // ends the program
    }
    if (key != kMenuAllSectionsKey && key != kMenuDelayKey && isSectionKey(key)) {
        runSection(static_cast<char>(key));
        return;
    }
    switch (key) {
        case kMenuDelayKey:
            promptDelay();
            break;
        case kMenuAllSectionsKey:
            runCompleteTutorial();
            break;
        default:
            break;
    }
}

}  // namespace

std::size_t mostMenuSections(bool withTitle) {
    return kMenuPageLines - kLinesAroundSections - (withTitle ? kTitleLines : 0);
}

void runMenu() {
    for (;;) {
        // Cleared on every entry, from start-up or a pager, but not when a finished
        // section brings the menu back.
        displayOptions.showTargetMark = 0;
        try {
            for (;;) {
                showMenuPage();
                actOnMenuKey(upperCase(waitForKey()));
            }
        } catch (const ReturnToMenu&) {
            // The pager's "M": the section in progress, and the rest of an "A" run, are dropped.
        }
    }
}

void promptDelay() {
    clearScreen();
    writeLine("A delay is built into the program to control the rate that data");
    writeLine("is incremented on the Smith Charts. ");
    writeLine("");
    writeLine("");
    writeLine("Enter the desired (integer) value for the delay.");
    // The prompt reads a signed number; the clamp makes it a delay, in the one unsigned type
    // it keeps all the way to the host's wait.
    auto typed = static_cast<std::int16_t>(displayOptions.stepDelayMs);  // an empty line keeps it
    readInteger(typed);
    displayOptions.stepDelayMs = static_cast<std::uint16_t>(
        std::clamp<std::int16_t>(typed, kMinStepDelayMs, kMaxStepDelayMs));
    clearScreen();
}

void showEndScreen() {
    clearScreen();
    writeLine("  This ends the Calvera Tutorial.  We hope that you have");
    writeLine("  found it interesting and useful.      Enter \"VQ\" from DOS ");
    writeLine("  to activate the Smith-Chart program where you can try some");
    writeLine("  of your own circuits. ");
    endProgram(0);
}

}  // namespace smith
