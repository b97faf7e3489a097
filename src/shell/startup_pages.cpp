// The two pages of the start-up: the credit for the chart form, and the introduction.
#include "shell/startup_pages.h"

#include <string_view>

#include "platform/console.h"
#include "prompts/product.h"
#include "prompts/prompts.h"
#include "shell/console_lines.h"

namespace smith {

namespace {

constexpr std::string_view kCreditIndent = "      ";
// One blank fewer than kCreditIndent because the renewal line opens with a parenthesis: five
// blanks and "(" put "Renewed" in column 7, right under the name and address.
constexpr std::string_view kRenewalIndent = "     ";

// One entry a screen line, an empty string for a blank one. The 23 lines fit the 80 x 25 text page
// that startUp sets, so the title is still there when the page waits for its key; added text has
// to keep within those rows and columns.
constexpr std::string_view kIntroduction[] = {
    "  Introduction --- Smith Chart Tutorial.",
    "  ======================================",
    "",
    "  This program examines some simple applications of the Smith chart.",
    "  Its example circuits introduce the chart and show how it is used for",
    "  the analysis and for the design of networks.",
    "",
    "  The program does not cover the fundamental theory of the chart: the",
    "  emphasis is on its application.  The student is urged to study one of",
    "  the classic texts on transmission lines and the Smith chart alongside",
    "  this tutorial.",
    "",
    "  The tutorial proceeds as follows.  Each example begins with a page of",
    "  text; press a key when you have read it.  A schematic diagram of the",
    "  circuit about to be analysed on the chart follows, and a short burst",
    "  of sound, the \"beep\", means that a key must be pressed.  Pressing a",
    "  key causes further progress: the chart is drawn, the circuit is",
    "  analysed on it, and after the next beep a key leads on again.",
    "",
    "  To leave the program without finishing the tutorial, press the Escape",
    "  key after one of the beeps.",
    "",
    "  ......press any key to continue......",
};

}  // namespace

// Clears the screen itself, whereas showIntroduction relies on startUp having done so.
void showCreditScreen() {
    clearScreen();
    writeLine("");
    writeLine("");
    writeLine("");
    writeLine("The Smith chart form in this program is used by permission of");
    writeJoinedLine({kCreditIndent, kChartLicensorName});
    writeJoinedLine({kCreditIndent, kChartLicensorAddress});
    writeJoinedLine({kRenewalIndent, "(Renewed ", kChartFormRenewalYear, ")"});
    writeLine("");
    writeLine("....press any key to continue.......");
    // Holds start-up here: without the wait, the setTextMode and clearScreen that follow in
    // startUp would wipe the credit before it could be read.
    waitForKey(kAnyKeyGoesOn);
}

// The colour is already set: start-up chooses yellow before the page.
void showIntroduction() {
    for (std::string_view line : kIntroduction) {
        writeLine(line);
    }
    // startUp clears the screen as soon as this returns.
    waitForKey(kAnyKeyGoesOn);
}

}  // namespace smith
