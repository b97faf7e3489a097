/*
 * Takes a student's name in either of two ways: as UTF-8 text handed in, which is judged and
 * answered with the rest of a message or nothing, or typed on a page, which is read in code page
 * 437 and turned into UTF-8. Both ways trim with the same helper, so a name of blanks alone counts
 * as no name.
 */
#include "lessons/student_name.h"

#include "lessons/page_text.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "prompts/prompts.h"

namespace smith {

namespace {

constexpr char32_t kFirstPrintable = U' ';
constexpr char32_t kDelete = U'\x7F';
constexpr char32_t kLastC1Control = U'\x9F';

constexpr std::string_view kNamePage[] = {
    "The results of this lesson's exercises are kept for your teacher, with",
    "your name.  Type it and press Enter, or press Enter alone to leave it",
    "out (at most 40 characters).",
    "",
    "",
    "Your name, for your teacher's results:",
};

std::string_view withoutOuterBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  Ann " the first letter is at 2 and the last at 4, so 3 characters are kept.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::optional<std::string> studentNameProblem(std::string_view utf8) {
    if (withoutOuterBlanks(utf8).empty()) {
        return "needs a name (leave the option out for none)";
    }
    std::size_t characters = 0;
    // nextCodePoint moves `at` on, so the loop header counts characters, not bytes: 40 two-byte
    // letters fill 80 bytes and still pass. Blanks at the ends count too, as the untrimmed text is
    // walked.
    for (std::size_t at = 0; at < utf8.size(); ++characters) {
        const char32_t c = nextCodePoint(utf8, at);
        if (c == kReplacementCharacter) {
            return "is not UTF-8 text";
        }
        if (c < kFirstPrintable || (c >= kDelete && c <= kLastC1Control)) {
            return "holds a control character";
        }
    }
    if (characters > kLongestStudentName) {
        return "is longer than " + std::to_string(kLongestStudentName) + " characters";
    }
    return std::nullopt;
}

// For a host with keys to tap: the name taken back, and entered (Enter alone for none).
constexpr std::string_view kNameKeys = "\b\r";
// Ties the bytes of the literal to the key codes, so a change to either code stops the build.
static_assert(kNameKeys[0] == kKeyBackspace && kNameKeys[1] == kKeyEnter);

std::optional<std::string> askStudentName() {
    clearScreen();
    setTextColor(kPageTextColor);
    for (std::string_view line : kNamePage) {
        writeLine(line);
    }
    offerScreenKeys(kNameKeys);
    const InputLine typed = readLine(static_cast<std::int16_t>(kLongestStudentName));
    clearScreen();
    const std::string_view name = withoutOuterBlanks(typed.view());
    if (name.empty()) {
        return std::nullopt;
    }
    return utf8FromCodePage437(name);
}

}  // namespace smith
