// The text console's cells, the line editor, the key queue, the clock, the speaker and
// the program end.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framebuffer_probe.h"
#include "scripted_host.h"

namespace smith::testing {
namespace {

// Drives the text console, the line editor, the key queue, the clock and the speaker against a
// scripted host, then checks the screen through consoleState() and the traced calls through the
// host's records. startFresh comes first in each setup, so that a test begins with its own host
// and a fresh console. Keys reach the program either from the host's script or straight through
// queueKey, and readKey, keyPressed and readLine consume them. A script that runs out while a key
// is awaited ends the program, which runUntilExit reports as 124.
constexpr std::uint8_t kNormal = 0x07;
constexpr std::uint8_t kYellow = 0x0E;

std::string rowText(int row) {
    std::string text;
    for (const ConsoleCell& cell : consoleState().cells[static_cast<std::size_t>(row)]) {
        text += cell.character;
    }
    // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is the
    // empty string. Trailing spaces a test wrote are trimmed too and cannot be told from blank
    // cells.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::uint8_t attributeAt(int row, int column) {
    return consoleState()
        .cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
        .attribute;
}

class Console : public ::testing::Test {
  protected:
    void SetUp() override {
        startFresh(host);
        initConsole();
        // initConsole leaves a text mode record of its own. Dropping it here lets the tests count
        // just the records of their own calls.
        host.clearEvents();
    }
    void expectCursorAt(int row, int column) const {
        EXPECT_EQ(consoleState().cursorRow, row);
        EXPECT_EQ(consoleState().cursorColumn, column);
    }
    ScriptedHost host;
};

TEST(InitConsole, KeepsThePowerOnTextModeAndTakesTheAttributeAtTheCursor) {
    // The fixture is not used here because it would clear the very record that initConsole is
    // expected to leave.
    ScriptedHost host;
    startFresh(host);
    initConsole();
    EXPECT_EQ(consoleState().textMode, 3);
    EXPECT_EQ(consoleState().normalAttribute, kNormal);
    EXPECT_EQ(consoleState().currentAttribute, kNormal);
    const auto records = host.eventsOf(TraceOp::textMode);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].value, 3);

    // A screen left yellow by whatever ran before: yellow is the normal attribute now.
    setTextColor(14);
    clearScreen();
    // The current attribute goes back to normal while the cells stay yellow. The yellow found
    // after initConsole can therefore come only from the cell at the cursor, not from a colour
    // still set.
    resetTextColor();
    initConsole();
    EXPECT_EQ(consoleState().normalAttribute, kYellow);
    EXPECT_EQ(consoleState().currentAttribute, kYellow);
}

TEST_F(Console, WriteLineWritesInTheCurrentAttributeAndStartsANewLine) {
    writeLine("first");
    setTextColor(14);
    writeLine("second");
    EXPECT_EQ(rowText(0), "first");
    EXPECT_EQ(rowText(1), "second");
    EXPECT_EQ(attributeAt(0, 0), kNormal);
    // Column 5 holds the last letter of "second", so the colour lasts to the end of the line.
    EXPECT_EQ(attributeAt(1, 5), kYellow);
    expectCursorAt(2, 0);
    EXPECT_EQ(host.linesWritten(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(Console, LongLinesWrapAtColumnEighty) {
    // The 80 a's fill row 0 and the five b's land on row 1, so the line's own end takes the cursor
    // to row 2.
    const std::string eightyFive = std::string(80, 'a') + "bbbbb";
    writeLine(eightyFive);
    EXPECT_EQ(rowText(0), std::string(80, 'a'));
    EXPECT_EQ(rowText(1), "bbbbb");
    expectCursorAt(2, 0);
    // Exactly 80 characters wrap on the last one; the new line then leaves a blank row.
    writeLine(std::string(80, 'c'));
    EXPECT_EQ(rowText(2), std::string(80, 'c'));
    // The text began on row 2, the wrap moved the cursor to row 3, and the new line moved it on to
    // row 4.
    expectCursorAt(4, 0);
}

TEST_F(Console, TheBottomLineScrollsAndTheNewRowIsBlankInTheCurrentAttribute) {
    for (int line = 1; line <= kConsoleRows; ++line) {
        writeLine("line " + std::to_string(line));
    }
    // The 25th line's new line scrolled once.
    EXPECT_EQ(rowText(0), "line 2");
    EXPECT_EQ(rowText(23), "line 25");
    setTextColor(14);
    writeLine("line 26");
    EXPECT_EQ(rowText(0), "line 3");
    EXPECT_EQ(rowText(23), "line 26");
    EXPECT_EQ(rowText(24), "");
    // No text reached column 79 of the bottom row, so its yellow comes from the scroll filling the
    // new row.
    EXPECT_EQ(attributeAt(24, 79), kYellow);
    expectCursorAt(24, 0);
}

TEST_F(Console, ClearScreenBlanksInTheCurrentAttributeAndHomesTheCursor) {
    writeLine("some text");
    setTextColor(14);
    clearScreen();
    for (int row = 0; row < kConsoleRows; ++row) {
        ASSERT_EQ(rowText(row), "");
        ASSERT_EQ(attributeAt(row, 40), kYellow);
    }
    expectCursorAt(0, 0);
    EXPECT_EQ(host.eventsOf(TraceOp::clearScreen).size(), 1u);
}

TEST_F(Console, TextColoursChangeTheForegroundOnlyAndResetToNormal) {
    setTextColor(14);
    EXPECT_EQ(consoleState().currentAttribute, kYellow);
    setTextColor(0x1F);  // only the low four bits count
    // 0x1F keeps its low bits 0x0F; the bit above them must not leak into the background half of
    // the attribute.
    EXPECT_EQ(consoleState().currentAttribute, 0x0F);
    resetTextColor();
    EXPECT_EQ(consoleState().currentAttribute, kNormal);
    const auto records = host.eventsOf(TraceOp::color);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].value, 14);
    // A reset is traced as -1, which keeps it apart from a real colour number such as 0.
    EXPECT_EQ(records[2].value, -1);
}

TEST_F(Console, SetTextModeClearsAndReturnsToTheNormalAttribute) {
    writeLine("gone");
    setTextColor(14);
    setTextMode(2);
    EXPECT_EQ(consoleState().textMode, 2);
    EXPECT_EQ(rowText(0), "");
    EXPECT_EQ(attributeAt(0, 0), kNormal);
    EXPECT_EQ(consoleState().currentAttribute, kNormal);
    expectCursorAt(0, 0);
    setTextMode(5);  // not a text mode
    EXPECT_EQ(consoleState().textMode, 3);
    const auto records = host.eventsOf(TraceOp::textMode);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].value, 2);
    // The record carries the mode that took effect, 3, and not the 5 that was asked for.
    EXPECT_EQ(records[1].value, 3);
}

// Records whether the cursor shows each time the console waits for a key.
class CursorWatchingHost : public ScriptedHost {
  public:
    void waitForInput(int timeoutMs) override {
        // The sample is taken before the scripted host acts on the wait, so it shows the cursor as
        // the console left it when it began waiting.
        cursorShownWhileWaiting.push_back(consoleState().cursorVisible);
        ScriptedHost::waitForInput(timeoutMs);
    }
    std::vector<bool> cursorShownWhileWaiting;
};

// An entry of one byte is a plain key code. An entry of two bytes is an extended key, of which the
// test passes on the second byte, the scan code.
struct ReadLineCase {
    const char* name;
    std::vector<std::vector<std::uint8_t>> keys;  // one entry a key; Enter is added
    std::string typed;
};

std::vector<std::vector<std::uint8_t>> textKeys(const std::string& text) {
    std::vector<std::vector<std::uint8_t>> keys;
    for (char c : text) {
        // The cast is required: a char that is not a constant may not be narrowed to an unsigned
        // byte inside braces.
        keys.push_back({static_cast<std::uint8_t>(c)});
    }
    return keys;
}

std::vector<std::vector<std::uint8_t>> join(std::vector<std::vector<std::uint8_t>> first,
                                            const std::vector<std::vector<std::uint8_t>>& then) {
    // The first list is taken by value, so appending to it leaves the caller's list alone and
    // calls can be nested.
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// These key constants must stay above the case table. Objects in one source file are initialised
// in the order they are defined, and the table copies them.
const std::vector<std::uint8_t> kBackspace{kKeyBackspace};
const std::vector<std::uint8_t> kEscape{kKeyEscape};
// The scan codes of these two keys are printable characters on purpose. A reader that took them
// for typed text would give "aH;b" where the table expects "ab".
const std::vector<std::uint8_t> kCursorUp{kKeyExtended, kScanUp};  // 'H' as a scan code
const std::vector<std::uint8_t> kF1{kKeyExtended, kScanF1};        // ';' as a scan code

// The cap case types 127 characters, of which the last is dropped at 126. Backspace then leaves
// 125, and z makes 126 again, which shows that a dropped character is not still owed a backspace.
// Code 127 is ignored like the control codes and does not delete.
const ReadLineCase kReadLineCases[] = {
    {"plain_text", textKeys("50.5"), "50.5"},
    {"empty_line", {}, ""},
    {"backspace_removes_one", join(textKeys("12x"), {kBackspace, {'3'}}), "123"},
    {"backspace_on_empty_line", join({kBackspace, kBackspace}, textKeys("7")), "7"},
    {"escape_removes_all", join(join(textKeys("wrong"), {kEscape}), textKeys("$1F")), "$1F"},
    {"extended_keys_type_nothing", join(join(textKeys("a"), {kCursorUp, kF1}), textKeys("b")),
     "ab"},
    {"control_codes_delete_and_255_ignored", {{'1'}, {kKeyTab}, {1}, {127}, {255}, {'2'}}, "12"},
    {"code_page_437_characters_kept", {{'5'}, {0x82}, {128}, {254}}, "5\x82\x80\xfe"},
    {"at_most_126_kept", textKeys(std::string(130, 'x')), std::string(126, 'x')},
    {"backspace_after_the_cap", join(textKeys(std::string(127, 'y')), {kBackspace, {'z'}}),
     std::string(125, 'y') + "z"},
};

class ReadLine : public ::testing::TestWithParam<ReadLineCase> {};

TEST_P(ReadLine, KeepsTheEditedTextAndEchoesIt) {
    const ReadLineCase& c = GetParam();
    CursorWatchingHost host;
    startFresh(host);
    // The prompt takes row 0, so the echo starts at the left edge of row 1.
    writeLine("prompt");
    for (const auto& key : c.keys) {
        if (key.size() == 2) {
            host.typeExtended(key[1]);
        } else {
            host.typeCodes({key[0]});
        }
    }
    // Without a closing Enter, readLine would use up the script and end the program instead of
    // returning.
    host.typeCodes({kKeyEnter});

    const InputLine line = readLine();

    EXPECT_EQ(std::string(line.view()), c.typed);
    // The longest case has 126 characters: 80 echo on row 1 and the other 46 on row 2. The two
    // rows are joined again before comparing.
    const std::string echo = rowText(1) + (c.typed.size() > 80 ? rowText(2) : "");
    EXPECT_EQ(echo, c.typed);
    // From 80 characters on, the echo has wrapped to row 2 and Enter moves to row 3; a shorter
    // line ends on row 1 and moves to row 2. Exactly 80 belongs to the longer group because the
    // wrap comes with the last character.
    EXPECT_EQ(consoleState().cursorRow, c.typed.size() >= 80 ? 3 : 2) << "Enter starts a line";
    EXPECT_EQ(consoleState().cursorColumn, 0);
    EXPECT_FALSE(consoleState().cursorVisible);
    for (bool shown : host.cursorShownWhileWaiting) {
        EXPECT_TRUE(shown);
    }
    // Each scripted key was consumed, the Enter included, so none is left over for a later read.
    EXPECT_TRUE(host.scriptUsedUp());
}

INSTANTIATE_TEST_SUITE_P(Keys, ReadLine, ::testing::ValuesIn(kReadLineCases), CaseName{});

TEST_F(Console, EscapeErasesAnEchoThatWrappedOntoTheNextRow) {
    // The echo covers row 0 and five cells of row 1, so Escape has to erase backwards across the
    // row boundary.
    host.typeText(std::string(85, 'q'));
    host.typeCodes({kKeyEscape});
    host.typeText("ok");
    host.typeCodes({kKeyEnter});
    EXPECT_EQ(std::string(readLine().view()), "ok");
    EXPECT_EQ(rowText(0), "ok");
    EXPECT_EQ(rowText(1), "");
}

TEST_F(Console, ProgramEndWhileReadingHidesTheCursor) {
    host.typeText("12");  // and then the script runs out
    // readLine is left here without an Enter, so the cursor must be hidden on this way out as well
    // as on a normal return.
    EXPECT_EQ(runUntilExit([] { readLine(); }), 124);
    EXPECT_FALSE(consoleState().cursorVisible);
}

TEST_F(Console, AnExtendedKeyIsZeroThenItsScanCodeWhichKeyPressedSees) {
    host.typeExtended(kScanF10);
    ASSERT_TRUE(keyPressed());
    EXPECT_EQ(readKey(), kKeyExtended);
    // The first readKey took just the 0. A program that polls between the two halves must still be
    // told that something is waiting.
    EXPECT_TRUE(keyPressed()) << "the scan code waits";
    EXPECT_EQ(readKey(), kScanF10);
    EXPECT_TRUE(host.scriptUsedUp());
    const auto records = host.eventsOf(TraceOp::key);
    // Both halves are traced as separate key records, first the 0 and then the scan code.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].value, 0);
    EXPECT_EQ(records[1].value, kScanF10);
}

TEST_F(Console, KeyPressedAsksTheHostOnlyWhenTheQueueIsEmpty) {
    queueKey('a');
    host.typeCodes({'b'});
    EXPECT_TRUE(keyPressed());
    // The queued 'a' answers the poll, so 'b' is still in the script. Asking the host here would
    // have fetched it too early.
    EXPECT_FALSE(host.scriptUsedUp()) << "a queued key needs no wait";
    EXPECT_EQ(readKey(), 'a');
    EXPECT_EQ(readKey(), 'b');  // fetched from the host
}

// Answers a key wait with nothing until its key is due; records each wait's timeout.
class SlowKeyboardHost : public ScriptedHost {
  public:
    // The base class is deliberately not called: there is no script here that could run out and
    // end the program.
    void waitForInput(int timeoutMs) override {
        timeouts.push_back(timeoutMs);
        // The present wait is already in the list, so the count starts at 1. With keyAfterWaits
        // left at 0 no key ever comes.
        if (static_cast<int>(timeouts.size()) == keyAfterWaits) {
            queueKey('k');
        }
    }
    int keyAfterWaits = 0;
    std::vector<int> timeouts;
};

// A wait loop that only polls sleeps until the host has news; one that does work between
// its polls is never put to sleep, so its work goes on.
TEST(KeyWait, OnlyABarePollingLoopWaitsForAnEvent) {
    SlowKeyboardHost host;
    startFresh(host);
    // The first poll asks with timeout 0. The five after it follow one another with no work
    // between them and so wait for an event, and the sixth wait brings the key.
    host.keyAfterWaits = 6;
    while (!keyPressed()) {
    }
    EXPECT_EQ(host.timeouts, (std::vector<int>{0, kWaitForEvent, kWaitForEvent, kWaitForEvent,
                                               kWaitForEvent, kWaitForEvent}));
    EXPECT_EQ(readKey(), 'k');

    // Clearing the list also restarts the count of waits, so keyAfterWaits counts from here.
    host.timeouts.clear();
    host.keyAfterWaits = 3;
    while (!keyPressed()) {
        // The delay between two polls marks the loop as working, so each poll starts over with
        // timeout 0.
        delayMs(5);  // a loop with something to do between its polls
    }
    EXPECT_EQ(host.timeouts, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(readKey(), 'k');

    host.timeouts.clear();
    host.keyAfterWaits = 1;
    EXPECT_EQ(readKey(), 'k');
    EXPECT_EQ(host.timeouts, (std::vector<int>{kWaitForEvent})) << "readKey has nothing to do";
}

TEST_F(Console, TheKeyQueueKeepsOrderAcrossItsWrapAndDropsKeysWhenFull) {
    for (int round = 0; round < 3; ++round) {
        // Three rounds of 40 keys move the queue's start along while it is emptied in between, so
        // later rounds run over its end.
        for (int i = 0; i < 40; ++i) {
            queueKey(static_cast<std::uint8_t>(i));
        }
        for (int i = 0; i < 40; ++i) {
            ASSERT_EQ(readKey(), i) << "round " << round;
        }
    }
    int queued = 0;
    // The capacity is found by filling the queue, so the test does not depend on its exact size.
    while (!keyQueueFull()) {
        queueKey(static_cast<std::uint8_t>('A' + queued % 26));
        ++queued;
    }
    EXPECT_GE(queued, 16);
    queueKey('!');  // dropped
    for (int i = 0; i < queued; ++i) {
        ASSERT_EQ(readKey(), 'A' + i % 26);
    }
    // The letters came back in order, so the extra key replaced none of them. The queue and the
    // script are now both empty, and the read ends the program.
    EXPECT_EQ(runUntilExit([] { readKey(); }), 124) << "the dropped key never arrives";
}

TEST_F(Console, AnExtendedKeyIsQueuedWholeOrNotAtAll) {
    int queued = 0;
    for (; !keyQueueFull(); ++queued) {
        queueKey('a');
    }
    ASSERT_EQ(readKey(), 'a');  // one slot free: no room for 0 and a scan code
    // An extended key needs two slots and one is free, so both halves are refused together. A lone
    // 0 would make the next plain key look like a scan code.
    queueExtendedKey(kScanUp);
    queueKey('z');  // the free slot still takes a plain key
    // The count starts at 1 because one 'a' was read above to free the slot.
    for (int i = 1; i < queued; ++i) {
        ASSERT_EQ(readKey(), 'a');
    }
    EXPECT_EQ(readKey(), 'z') << "no lone 0 was left in the queue";

    queueExtendedKey(kScanUp);
    EXPECT_EQ(readKey(), kKeyExtended);
    EXPECT_EQ(readKey(), kScanUp);
}

// Records the key count and how many key records exist when each key is handed out.
class KeyCountingHost : public ScriptedHost {
  public:
    void keyTaken(std::uint8_t code, int keyIndex) override {
        // The number of key records is taken at the moment of the call, which shows whether the
        // key was traced before or after the host heard of it.
        taken.push_back({code, keyIndex, eventsOf(TraceOp::key).size()});
    }
    struct Taken {
        std::uint8_t code;
        int keyIndex;
        std::size_t keyRecordsBefore;
    };
    std::vector<Taken> taken;
};

TEST(ReadKey, TellsTheHostBeforeTheKeyIsTracedAndCountsFromOne) {
    KeyCountingHost host;
    startFresh(host);
    host.typeText("xy");
    readKey();
    readKey();
    ASSERT_EQ(host.taken.size(), 2u);
    EXPECT_EQ(host.taken[0].code, 'x');
    EXPECT_EQ(host.taken[0].keyIndex, 1);
    EXPECT_EQ(host.taken[0].keyRecordsBefore, 0u);
    EXPECT_EQ(host.taken[1].keyIndex, 2);
    EXPECT_EQ(host.taken[1].keyRecordsBefore, 1u);

    startFresh(host);  // resetConsole: a fresh count and an empty queue
    // If resetConsole left the queue alone, this 'q' would be read before the 'z'.
    queueKey('q');
    resetConsole();
    host.typeText("z");
    EXPECT_EQ(readKey(), 'z');
    EXPECT_EQ(host.taken.back().keyIndex, 1);
}

// Keys to tap are offered only to a host that has them; on a host without them every
// key reaches the program, on one that keeps Tab for itself Tab does not.
class WithoutKeysToTap : public ScriptedHost {
  public:
    smith::KeysToTap* keysToTap() override { return nullptr; }
};
class TabKeeper final : public KeysToTap {
  public:
    // The text is copied because the view may refer to characters that do not outlive the call.
    void offerKeys(std::string_view keys) override { offered.emplace_back(keys); }
    void offerExtendedKeys(std::span<const std::uint8_t> /*scanCodes*/) override {}
    bool passesKey(std::uint8_t dosCode) const override { return dosCode != kKeyTab; }
    std::vector<std::string> offered;
};
class KeepingTab : public ScriptedHost {
  public:
    // The host hands out a pointer to its own member, so it stays valid as long as the host does.
    smith::KeysToTap* keysToTap() override { return &keys; }
    TabKeeper keys;
};

TEST(KeysToTap, AreAHostsOwnAndSayWhichKeysReachTheProgram) {
    WithoutKeysToTap bare;
    startFresh(bare);
    offerKeys("AB");
    // With no KeysToTap to receive it, the offer is dropped and does not reach the host's list.
    EXPECT_TRUE(bare.offeredKeys().empty());
    EXPECT_TRUE(keyReachesProgram(kKeyTab));

    KeepingTab page;
    startFresh(page);
    offerKeys("AB");
    EXPECT_EQ(page.keys.offered, std::vector<std::string>{"AB"});
    EXPECT_FALSE(keyReachesProgram(kKeyTab));
    EXPECT_TRUE(keyReachesProgram(kKeyEnter));
}

TEST(UpperCase, ChangesOnlyTheLettersAToZ) {
    struct Case {
        const char* name;
        std::uint8_t code, expected;
    };
    // The backquote (96) and the brace (123) sit just outside a to z (97 to 122). Code 225 is 'a'
    // plus 128, so it would change if the high bit were ignored.
    const Case cases[] = {
        {"a", 'a', 'A'},         {"z", 'z', 'Z'},         {"m", 'm', 'M'},
        {"capital", 'R', 'R'},   {"backquote", '`', '`'}, {"brace", '{', '{'},
        {"digit", '7', '7'},     {"escape", 27, 27},      {"extended", 0, 0},
        {"high_code", 225, 225},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(upperCase(c.code), c.expected) << c.name;
    }
}

TEST_F(Console, DelayAdvancesTheHostClockAndIsTraced) {
    delayMs(30);
    delayMs(0);
    EXPECT_EQ(host.nowMs(), 30u);
    const auto records = host.eventsOf(TraceOp::delay);
    // A delay of 0 leaves the clock at 30 but is still traced.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].value, 30);
}

TEST_F(Console, TheSpeakerFollowsSoundOnAndOff) {
    soundOn(150);
    EXPECT_EQ(host.toneHz(), 150);
    soundOff();
    EXPECT_EQ(host.toneHz(), 0);
    const auto records = host.eventsOf(TraceOp::sound);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].value, 150);
    EXPECT_EQ(records[1].value, 0);
}

TEST_F(Console, EndProgramUnwindsWithItsExitCode) {
    EXPECT_EQ(runUntilExit([] { endProgram(0); }), 0);
    EXPECT_EQ(runUntilExit([] { endProgram(1); }), 1);
}

TEST_F(Console, RuntimeErrorWritesItsLineAndExitsWithItsNumber) {
    struct Case {
        int number;
        const char* line;
    };
    // The largest 32-bit int checks that the number is written out whole.
    const Case cases[] = {{2, "Runtime error 2"},
                          {103, "Runtime error 103"},
                          {2147483647, "Runtime error 2147483647"}};
    for (const Case& c : cases) {
        EXPECT_EQ(runUntilExit([&] { runtimeError(c.number); }), c.number);
        EXPECT_EQ(host.linesWritten().back(), c.line);
    }
    // The first message is still on row 0, so the later errors wrote below it and cleared nothing.
    EXPECT_EQ(rowText(0), "Runtime error 2");
}

}  // namespace
}  // namespace smith::testing
