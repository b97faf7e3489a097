// The menu, the delay dialogue and the end screen.
#include "shell/menu.h"

#include <algorithm>
#include <span>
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
constexpr std::string_view kCompleteTutorialOrder = "RLTMWN";

constexpr std::string_view kMenuKeyIndent = "  ";
constexpr std::string_view kMenuKeyToTitle = "         ";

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

void writeLines(std::span<const std::string_view> lines) {
    for (std::string_view line : lines) {
        writeLine(line);
    }
}

void showMenuPage() {
    clearScreen();
    setTextColor(kPageTextColor);
    writeLine("        MENU -- Calvera, Smith Chart Tutorial");
    writeJoinedLine({kNoticeIndent, kNoticeOfRights});
    writeLine("");
    for (const TutorialSection& section : tutorialSections()) {
        writeJoinedLine(
            {kMenuKeyIndent, std::string_view(&section.letter, 1), kMenuKeyToTitle, section.title});
    }
    writeLines(kMenuLinesAfterSections);
}

void runCompleteTutorial() {
    for (char section : kCompleteTutorialOrder) {
        runSection(section);
    }
}

// A cursor or function key arrives as 0 and then its scan code; each is acted on like
// a typed character, so some scan codes run a section.
void actOnMenuKey(std::uint8_t key) {
    if (key == kKeyEscape) {
        showEndScreen();  // ends the program
    }
    switch (key) {
        case 'T':
        case 'M':
        case 'R':
        case 'W':
        case 'L':
        case 'N':
            runSection(static_cast<char>(key));
            break;
        case 'D':
            promptDelay();
            break;
        case 'A':
            runCompleteTutorial();
            break;
        default:
            break;
    }
}

}  // namespace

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
