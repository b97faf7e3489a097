// The shared prompts: the beep, the pager and the integer entry.
#include "prompts/prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/console.h"
#include "prompt_texts.h"
#include "prompts/read_integer.h"
#include "scripted_host.h"

namespace smith {
namespace {

using testing::ProbingHost;
using testing::RecordedEvent;

// One host serves a whole test. Table tests call restart() again for each row, so that no key,
// event or screen content from one row reaches the next.
class PromptsTest : public ::testing::Test {
  protected:
    void SetUp() override { restart(); }
    // A fresh PC: no keys, nothing recorded.
    void restart() {
        // Assignment drops the old script, the recorded events and any onKey hook while host_
        // stays the same object. startFresh comes second because it has to work on the new state.
        host_ = ProbingHost();
        testing::startFresh(host_);
    }
    // Compares whole lines, so an expected text that is only part of a longer line does not count.
    static long countOf(const std::vector<std::string>& lines, std::string_view line) {
        return std::count(lines.begin(), lines.end(), line);
    }

    // An empty string types just Enter, which is how the tables express an empty answer.
    void typeLines(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            host_.typeText(line);
            host_.typeCodes({kKeyEnter});
        }
    }
    // The sound and delay calls, in order, as (op, value) pairs.
    std::vector<std::pair<TraceOp, int>> soundAndDelays() const {
        // Both calls keep their argument in value: a frequency for sound, where 0 means silence,
        // and milliseconds for delay. Other events are skipped, so the result says nothing about
        // what happens between these calls.
        std::vector<std::pair<TraceOp, int>> calls;
        for (const RecordedEvent& e : host_.events()) {
            if (e.op == TraceOp::sound || e.op == TraceOp::delay) {
                calls.emplace_back(e.op, e.value);
            }
        }
        return calls;
    }

    ProbingHost host_;
};

TEST_F(PromptsTest, BeepSoundsThirtyOfItsEightyMilliseconds) {
    beep();
    // The speaker is silenced first, sounds at 150 for 30 ms, then stays silent for 50 ms. The two
    // delays add up to the 80 ms that the clock shows below.
    const std::vector<std::pair<TraceOp, int>> expected = {
        {TraceOp::sound, 0}, {TraceOp::sound, 150}, {TraceOp::delay, 30},
        {TraceOp::sound, 0}, {TraceOp::delay, 50},
    };
    EXPECT_EQ(soundAndDelays(), expected);
    EXPECT_EQ(host_.nowMs(), 80u);
    EXPECT_EQ(host_.toneHz(), 0) << "silent afterwards";
}

// A key has one of three outcomes: the program ends, ReturnToMenu is thrown, or the page is
// cleared and the call returns.
TEST_F(PromptsTest, PagerKeys) {
    struct Case {
        const char* name;
        std::uint8_t key;
        int exitCode;  // -1: returned to the section
        bool backToMenu;
    };
    const Case cases[] = {
        {"escape_ends", kKeyEscape, 0, false},
        {"upper_m_menu", 'M', -1, true},
        {"lower_m_menu", 'm', -1, true},
        {"other_key_continues", 'x', -1, false},
        {"enter_continues", kKeyEnter, -1, false},
        {"extended_key_continues", kKeyExtended, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Puts an 'a' in the top left cell, which later shows whether the page was cleared.
        writeLine("a page line");
        host_.typeCodes({c.key});
        bool menu = false;
        const int exitCode = testing::runUntilExit([&] {
            // The exception is caught inside the callback, so runUntilExit sees a normal return
            // and gives -1. The exit code alone therefore cannot tell the menu from a continued
            // page, and the flag is needed.
            try {
                waitPageKey();
            } catch (const ReturnToMenu&) {
                menu = true;
            }
        });
        EXPECT_EQ(exitCode, c.exitCode);
        EXPECT_EQ(menu, c.backToMenu);
        EXPECT_EQ(host_.linesWritten().back(), testing::kPagerPrompt);
        const bool continued = exitCode == -1 && !menu;
        EXPECT_EQ(host_.eventsOf(TraceOp::clearScreen).size(), continued ? 1u : 0u);
        if (continued) {
            // An assertion, because the value below is a colour only if the last event is a colour
            // change. It also fixes the order: the colour is set after the screen is cleared.
            ASSERT_EQ(host_.events().back().op, TraceOp::color);
            EXPECT_EQ(host_.events().back().value, 14);
        } else {
            EXPECT_EQ(consoleState().cells[0][0].character, 'a') << "the page stays on the screen";
        }
    }
}

// In each row the last line is the accepted one, so rejectedLines is one less than the number of
// lines. A new row should keep to this, or the script will not be used up exactly.
struct IntegerCase {
    const char* name;
    std::vector<std::string> lines;  // typed one after the other, each ended by Enter
    std::int16_t expected;
    int rejectedLines;
};

// No line in the table spells this number, so finding it afterwards proves that the variable was
// left alone.
constexpr std::int16_t kOldValue = 1234;

// Only the first 20 characters count: 19 blanks and "5x" give 5 because the x is the 21st, while
// 20 blanks and "5" leave only blanks and are rejected. Values out of range stop at the nearest
// limit: $FFFF is 65535 and gives 32767, not -1. A sign goes before the dollar, and blanks are
// allowed only in front.
const IntegerCase kIntegerCases[] = {
    {"empty_keeps_value", {""}, kOldValue, 0},
    {"zero", {"0"}, 0, 0},
    {"decimal", {"42"}, 42, 0},
    {"plus_sign", {"+42"}, 42, 0},
    {"minus_sign", {"-42"}, -42, 0},
    {"leading_blanks", {"   25"}, 25, 0},
    {"leading_zeros", {"007"}, 7, 0},
    {"hex_upper", {"$1F"}, 31, 0},
    {"hex_lower", {"$1f"}, 31, 0},
    {"blank_minus_hex", {" -$1f"}, -31, 0},
    {"plus_hex", {"+$10"}, 16, 0},
    {"largest", {"32767"}, 32767, 0},
    {"smallest", {"-32768"}, -32768, 0},
    {"one_too_large_saturates", {"32768"}, 32767, 0},
    {"one_too_small_saturates", {"-32769"}, -32768, 0},
    {"twenty_digits_saturate", {"99999999999999999999"}, 32767, 0},
    {"negative_twenty_characters_saturate", {"-9999999999999999999"}, -32768, 0},
    {"hex_ffff_saturates_no_wrap", {"$FFFF"}, 32767, 0},
    {"hex_8000_saturates", {"$8000"}, 32767, 0},
    {"negative_hex_8000", {"-$8000"}, -32768, 0},
    {"only_twenty_characters_count", {std::string(19, ' ') + "5x"}, 5, 0},
    {"twentieth_character_is_the_last", {std::string(20, '0') + "12"}, 0, 0},
    {"longer_than_input_line", {std::string(200, '1')}, 32767, 0},
    {"trailing_blank_rejected", {"25 ", "40"}, 40, 1},
    {"letters_rejected", {"abc", "7"}, 7, 1},
    {"rejected_then_empty_keeps_value", {"abc", ""}, kOldValue, 1},
    {"signs_and_dollar_alone_rejected", {"+", "-", "$", "+$", "9"}, 9, 4},
    {"bad_hex_digit_rejected", {"$G", "$1G", "8"}, 8, 2},
    {"c_style_hex_rejected", {"0x1F", "6"}, 6, 1},
    {"inner_blank_rejected", {"1 2", "- 5", "5"}, 5, 2},
    {"double_sign_rejected", {"--5", "+-5", "4"}, 4, 2},
    {"blanks_only_rejected", {"   ", "3"}, 3, 1},
    {"digit_after_twenty_blanks_dropped", {std::string(20, ' ') + "5", "2"}, 2, 1},
    {"hex_prefix_before_sign_rejected", {"$-1", "1"}, 1, 1},
    {"decimal_point_rejected", {"2.5", "2"}, 2, 1},
    {"code_page_letter_rejected", {"5\x82", "6"}, 6, 1},  // "5é"
};

TEST_F(PromptsTest, ReadIntegerTable) {
    for (const IntegerCase& c : kIntegerCases) {
        SCOPED_TRACE(c.name);
        restart();
        typeLines(c.lines);
        std::int16_t value = kOldValue;
        // The value is passed by reference and starts as kOldValue, so a line that changes nothing
        // can be seen. The result -1 means that the call returned without ending the program.
        EXPECT_EQ(testing::runUntilExit([&] { readInteger(value); }), -1);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(countOf(host_.linesWritten(), testing::kIoErrorLine), c.rejectedLines);
        EXPECT_TRUE(host_.scriptUsedUp()) << "every line was read, no more";
    }
}

// Keys that never reach the line: codes that are no character of the console (control
// codes, 255), and the two codes of a cursor key. What arrives is parsed as usual.
TEST_F(PromptsTest, ReadIntegerIgnoresCodesThatAreNoCharacters) {
    host_.typeCodes({'4', 0xFF, 0x01, 0x7F});
    // A cursor key delivers a prefix and a scan code. If the scan code were taken as a character,
    // the line would no longer read 42.
    host_.typeExtended(kScanLeft);
    host_.typeCodes({'2', kKeyEnter});
    std::int16_t value = kOldValue;
    EXPECT_EQ(testing::runUntilExit([&] { readInteger(value); }), -1);
    EXPECT_EQ(value, 42);
}

TEST_F(PromptsTest, RejectedLineSoundsErrorToneThenSaysSo) {
    typeLines({"abc", "5"});
    std::int16_t value = kOldValue;
    // Starts at 0 rather than kOldValue, so the check below fails if the hook never runs.
    std::int16_t valueDuringTone = 0;
    host_.onKey = [&](int keyIndex) {
        // With keys counted from 1, "abc" and its Enter are keys 1 to 4. At key 5 the first line
        // has been rejected and the second has not yet been parsed.
        if (keyIndex == 5) {  // the first key of the second line
            valueDuringTone = value;
        }
    };
    readInteger(value);
    EXPECT_EQ(valueDuringTone, kOldValue) << "a rejected line leaves the old value";

    const std::vector<std::pair<TraceOp, int>> tone = {
        {TraceOp::sound, 0}, {TraceOp::sound, 1000}, {TraceOp::delay, 100}, {TraceOp::sound, 0}};
    EXPECT_EQ(soundAndDelays(), tone);
    // The tone comes before the message, and nothing is prompted again.
    std::vector<TraceOp> order;
    // Delays are left out here, since only the place of the message among the sound calls matters.
    // A message written before the tone is switched off would change this list.
    for (const RecordedEvent& e : host_.events()) {
        if (e.op == TraceOp::sound || e.op == TraceOp::writeLine) {
            order.push_back(e.op);
        }
    }
    EXPECT_EQ(order, (std::vector<TraceOp>{TraceOp::sound, TraceOp::sound, TraceOp::sound,
                                           TraceOp::writeLine}));
    // Comparing the whole list also shows that no second prompt was written as a line.
    EXPECT_EQ(host_.linesWritten(), std::vector<std::string>{std::string(testing::kIoErrorLine)});
}

}  // namespace
}  // namespace smith
