// The terminal keyboard: byte sequences of the common terminals decoded into DOS codes,
// whole, split over several reads, and the lone Escape that only a pause tells apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "hosts/terminal/key_decoder.h"
#include "hosts/terminal/terminal_replies.h"
#include "hosts/terminal/terminal_screen.h"

namespace smith::terminal {
namespace {

// Feeds byte strings to the key decoder and the reply reader and compares what comes out with
// tables of expected results. decode plays a row of the key table through a KeyDecoder: the reads
// go in one after another, and a flush stands for the escape timeout. The round tests drive
// RoundOfReplies in the same way, collecting the passed-on keys in one string and asking for the
// stored answers once the reads are done. The remaining tests give bare reply parameters, or a
// window size, to the functions that interpret them.
struct Case {
    const char* name;
    std::vector<std::string> reads;  // what each read of the terminal returned
    bool pauseAfter;                 // the escape timeout passes after the last read
    std::vector<int> codes;
};

// The decoder comes from the caller so that its waiting state can still be examined after the
// codes are returned. Feed appends to the list it is given, so the codes of several reads add up
// in order.
std::vector<int> decode(const Case& c, KeyDecoder& decoder) {
    std::vector<std::uint8_t> codes;
    for (const std::string& bytes : c.reads) {
        decoder.feed(bytes, codes);
    }
    // The single read "\x1b" gives 27 when this flush runs and nothing when it does not, because
    // only silence shows that no sequence follows.
    if (c.pauseAfter) {
        decoder.flush(codes);
    }
    // The braces select the iterator-pair constructor, since iterators do not convert to int. As
    // ints, the codes of a failed comparison print as plain numbers.
    return {codes.begin(), codes.end()};
}

TEST(TerminalKeys, DecodesTheKeysOfCommonTerminals) {
    // A key without a character gives two codes, a 0 and then its scan code, so {'x', 0, 72, 'y'}
    // is three keys. A hex escape in a C++ literal swallows the hex digits that follow it, so a
    // new row must not put a digit or a letter from a to f straight after one. The NUL row builds
    // its string by length, because a literal that begins with NUL would convert to an empty
    // string.
    const Case cases[] = {
        {"letters, digits and blanks", {"aZ 9"}, false, {'a', 'Z', ' ', '9'}},
        {"Enter as CR and as LF", {"\r\n"}, false, {13, 13}},
        {"Backspace as DEL and as BS", {"\x7f\x08"}, false, {8, 8}},
        {"Tab", {"\t"}, false, {9}},
        {"control letters pass", {"\x01\x1a"}, false, {1, 26}},
        {"Ctrl-Space (NUL) as the PC's Ctrl-2", {std::string(1, '\0') + "a"}, false, {0, 3, 'a'}},
        {"cursor keys, CSI", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, false, {0, 72, 0, 80, 0, 77, 0, 75}},
        {"cursor keys, application mode", {"\x1bOA\x1bOD"}, false, {0, 72, 0, 75}},
        {"Home and End, CSI H F", {"\x1b[H\x1b[F"}, false, {0, 71, 0, 79}},
        {"Home and End, SS3", {"\x1bOH\x1bOF"}, false, {0, 71, 0, 79}},
        {"Home and End, VT220",
         {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~"},
         false,
         {0, 71, 0, 79, 0, 71, 0, 79}},
        {"Insert, Delete, PgUp, PgDn",
         {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"},
         false,
         {0, 82, 0, 83, 0, 73, 0, 81}},
        {"F1 to F4, SS3", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, false, {0, 59, 0, 60, 0, 61, 0, 62}},
        {"F1 to F5, VT220",
         {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"},
         false,
         {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},
        {"F6 to F10, VT220 (16 is no key)",
         {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[16~"},
         false,
         {0, 64, 0, 65, 0, 66, 0, 67, 0, 68}},
        {"F1 and F5, Linux console", {"\x1b[[A\x1b[[E"}, false, {0, 59, 0, 63}},
        {"modifiers do not change the key",
         {"\x1b[1;5A\x1b[3;2~\x1b[1;2P"},
         false,
         {0, 72, 0, 83, 0, 59}},
        {"Shift+Tab", {"\x1b[Z"}, false, {0, 15}},
        {"keypad Enter, application mode", {"\x1bOM"}, false, {13}},
        {"keys around a sequence", {"x\x1b[Ay"}, false, {'x', 0, 72, 'y'}},
        {"a lone Escape after the pause", {"\x1b"}, true, {27}},
        {"no Escape before the pause", {"\x1b"}, false, {}},
        {"Escape then a letter in one read", {"\x1bq"}, false, {27, 'q'}},
        {"Escape twice", {"\x1b\x1b"}, true, {27, 27}},
        {"Escape twice, then a cursor key", {"\x1b\x1b[B"}, false, {27, 0, 80}},
        {"a sequence split after ESC", {"\x1b", "[A"}, false, {0, 72}},
        {"a sequence split in its number", {"\x1b[1", "5", "~"}, false, {0, 63}},
        {"SS3 split", {"\x1bO", "P"}, false, {0, 59}},
        {"an incomplete sequence is dropped at the pause", {"\x1b[1"}, true, {}},
        {"an unknown sequence types nothing", {"\x1b[99~\x1b[5X\x1b[200~a"}, false, {'a'}},
        {"terminal replies are no keys", {"\x1b[?62;4c\x1b[6;20;10t\x1b[>1;2c"}, false, {}},
        {"a sequence too long for a key", {"\x1b[11111111111111111111~b"}, false, {'b'}},
        {"an intermediate byte makes it no key", {"\x1b[1 Ac"}, false, {'c'}},
        {"code page 437 characters type as their PC codes, others are dropped",
         {"\xc3\xa9z\xce\xa9\xc2\xb5\xc2\xb0\xe2\x82\xac\xf0\x9f\x98\x80!"},
         false,
         {0x82, 'z', 0xEA, 0xE6, 0xF8, '!'}},
        {"UTF-8 split over reads",
         {"\xc3", "\xa9", "\xe2", "\x82", "\xac", "k"},
         false,
         {0x82, 'k'}},
        {"an overlong form of Escape or NUL is no key", {"\xc0\x9b\xe0\x80\x80q"}, false, {'q'}},
        {"a broken UTF-8 character gives back its next byte", {"\xe2\x82m"}, false, {'m'}},
        {"stray continuation bytes", {"\x80\xbfn"}, false, {'n'}},
        {"a control byte ends a broken sequence", {"\x1b[1\r"}, false, {13}},
    };
    for (const Case& c : cases) {
        // A new decoder for each row keeps the bytes held at the end of one, such as the Escape
        // that is never flushed, from joining the first bytes of the next.
        KeyDecoder decoder;
        EXPECT_EQ(decode(c, decoder), c.codes) << c.name;
        // This must follow decode, which brings the decoder to its final state. Only the unflushed
        // lone Escape is expected to leave it waiting: the row split after ESC ends with the read
        // "[A", and the row ending in "\x1b[1" is flushed. A new row that stops inside another
        // sequence without a pause would need a wider condition here.
        EXPECT_EQ(decoder.waiting(), !c.pauseAfter && c.reads.back() == "\x1b") << c.name;
    }
}

TEST(TerminalKeys, WaitsOnlyWhileASequenceIsIncomplete) {
    KeyDecoder decoder;
    std::vector<std::uint8_t> codes;
    // After each of these reads the bytes so far, ESC, ESC [ and ESC [ 2, could still become a
    // key. The tilde then completes Insert, 0 and 82, and nothing is held any more.
    for (const char* bytes : {"\x1b", "[", "2"}) {
        decoder.feed(bytes, codes);
        EXPECT_TRUE(decoder.waiting()) << "after " << bytes;
    }
    decoder.feed("~", codes);
    EXPECT_FALSE(decoder.waiting());
    EXPECT_EQ(codes, (std::vector<std::uint8_t>{0, 82}));

    decoder.feed("\xc3", codes);
    EXPECT_TRUE(decoder.waiting()) << "half a UTF-8 character";
    // The list still holds Insert's two codes, so it is emptied first and what is checked next
    // comes from the flush alone.
    codes.clear();
    decoder.flush(codes);
    EXPECT_TRUE(codes.empty()) << "half a character types nothing";
    // Straight after 0xC3 this byte would complete the character typed as 0x82. The flush has made
    // the decoder forget the lead byte, so it now counts as a stray continuation byte.
    decoder.feed("\xa9", codes);
    EXPECT_TRUE(codes.empty()) << "its rest, after the pause, types nothing either";
}

// What a terminal sends during a round of questions: the replies, in turn and before
// the fence's, and keys typed among them.
TEST(TerminalReplies, TakesRepliesInTheOrderAskedAndPassesTheRestAsKeys) {
    using enum Question;
    // The parameters are the bytes between a reply's introducer and its final letter or
    // terminator: "\x1b[?62;4c" is stored as "?62;4", and "\x1b_Gi=31;OK\x1b\\" as "i=31;OK".
    struct Answer {
        Question question;
        const char* parameters;
    };
    // In each row deviceAttributes is asked last, because its reply is the fence that closes the
    // round. The keys are compared byte by byte, so a sequence that is no reply is expected there
    // whole, with its ESC. A sequence still incomplete after the last read, as in "x\x1b[?62;",
    // shows up neither in the keys nor in the answers.
    struct RoundCase {
        const char* name;
        std::vector<Question> asked;
        std::vector<std::string> reads;
        std::string keys;
        bool fenced;
        std::vector<Answer> answers;  // and no others
    } const cases[] = {
        {"the fence alone",
         {deviceAttributes},
         {"\x1b[?62;4c"},
         "",
         true,
         {{deviceAttributes, "?62;4"}}},
        {"keys before, between and after the replies",
         {kittyGraphics, deviceAttributes},
         {"ab\x1b_Gi=31;OK\x1b\\cd\x1b[?1;2cef"},
         "abcdef",
         true,
         {{kittyGraphics, "i=31;OK"}, {deviceAttributes, "?1;2"}}},
        {"a cursor key is a key",
         {deviceAttributes},
         {"\x1b[A\x1b[?6c"},
         "\x1b[A",
         true,
         {{deviceAttributes, "?6"}}},
        {"replies split across reads",
         {cellSize, sixelLimit, deviceAttributes},
         {"\x1b[6;2", "0;10t\x1b[?2;0;80", "0;600S\x1b", "[?62c"},
         "",
         true,
         {{cellSize, "6;20;10"}, {sixelLimit, "?2;0;800;600"}, {deviceAttributes, "?62"}}},
        {"a question left unanswered",
         {sixelLimit, deviceAttributes},
         {"\x1b[?62;4c"},
         "",
         true,
         {{deviceAttributes, "?62;4"}}},
        {"not complete yet", {deviceAttributes}, {"x\x1b[?62;"}, "x", false, {}},
        {"replies that answer nothing asked are typed",
         {cellSize, deviceAttributes},
         {"\x1b[>0;95;0c\x1b[4;480;800t\x1b_Xa\x1b\\\x1b[?62c"},
         "\x1b[>0;95;0c\x1b[4;480;800t\x1b_Xa\x1b\\",
         true,
         {{deviceAttributes, "?62"}}},
        {"an answer out of turn is dropped",
         {cellSize, sixelLimit, deviceAttributes},
         {"\x1b[?2;0;800;600S\x1b[6;20;10t\x1b[?62c"},
         "",
         true,
         {{sixelLimit, "?2;0;800;600"}, {deviceAttributes, "?62"}}},
        {"an answer to a question not asked is dropped",
         {deviceAttributes},
         {"\x1b_Gi=31;OK\x1b\\\x1b[?62;4c"},
         "",
         true,
         {{deviceAttributes, "?62;4"}}},
        {"after the fence, replies are typed text",
         {kittyGraphics, deviceAttributes},
         {"\x1b[?62c\x1b_Gi=31;OK\x1b\\", "\x1b[?62;4c"},
         "\x1b_Gi=31;OK\x1b\\\x1b[?62;4c",
         true,
         {{deviceAttributes, "?62"}}},
        {"a reply with a long paste after it in the same read",
         {deviceAttributes},
         {"\x1b[?62c" + std::string(600, 'k')},
         std::string(600, 'k'),
         true,
         {{deviceAttributes, "?62"}}},
        {"a sequence longer than any reply is no reply",
         {deviceAttributes},
         {"\x1b_G" + std::string(600, 'A')},
         "\x1b_G" + std::string(600, 'A'),
         false,
         {}},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Questions are matched forward only. Asked for cellSize, sixelLimit and deviceAttributes,
        // a round that gets the sixel reply first passes over cellSize; the cell size reply that
        // follows is then neither stored nor typed.
        RoundOfReplies replies(c.asked);
        std::string keys;
        for (const std::string& read : c.reads) {
            replies.feed(read, keys);
        }
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(replies.fenced(), c.fenced);
        // Going through the questions instead of the listed answers also catches a reply stored
        // for a question the row does not list, for which nullopt is expected.
        for (Question question : {kittyGraphics, cellSize, sixelLimit, deviceAttributes}) {
            const auto answer =
                std::find_if(c.answers.begin(), c.answers.end(),
                             [&](const Answer& a) { return a.question == question; });
            // The explicit optional gives both branches of the conditional one type, to which
            // nullopt converts, and makes the comparison one of text instead of pointers.
            EXPECT_EQ(replies.reply(question), answer == c.answers.end()
                                                   ? std::nullopt
                                                   : std::optional<std::string>(answer->parameters))
                << static_cast<int>(question);
        }
    }
}

// A round that ends without its fence hands what it kept to the keys: an Escape typed
// last must not wait for a reply that never comes.
TEST(TerminalReplies, AFlushGivesTheUnfinishedSequenceAsKeys) {
    RoundOfReplies replies({Question::deviceAttributes});
    std::string keys;
    // The letter passes at once, while the ESC is held back because it could be the first byte of
    // the fence.
    replies.feed("a\x1b", keys);
    EXPECT_EQ(keys, "a");
    // The flush appends the held Escape to the keys but does not end the round, so the complete
    // fence fed next is still recognised.
    replies.flush(keys);
    EXPECT_EQ(keys, "a\x1b");
    replies.feed("\x1b[?62c", keys);
    EXPECT_TRUE(replies.fenced()) << "a late fence still counts";
}

TEST(TerminalReplies, ReadsSixelSupportAndCellSize) {
    // The 4 has to stand as a parameter of its own, in whatever place: "?4" and "?64;1;2;4" count,
    // while "?62;42" does not although its text contains a 4.
    struct SixelCase {
        const char* parameters;
        bool sixel;
    } const sixelCases[] = {
        {"?62;4;22", true}, {"?4", true},    {"?64;1;2;4", true}, {"?62;22", false},
        {"?62;42", false},  {"?1;2", false}, {"?", false},
    };
    for (const SixelCase& c : sixelCases) {
        EXPECT_EQ(reportsSixel(c.parameters), c.sixel) << c.parameters;
    }

    // The reply names the height before the width, so 6;20;10 is a cell 10 wide and 20 high.
    const std::optional<CellPixels> cell = cellPixelsOf("6;20;10");
    ASSERT_TRUE(cell.has_value());
    EXPECT_EQ(cell->width, 10);
    EXPECT_EQ(cell->height, 20);
    // A valid text is exactly three numbers, the first of them 6. A side of 0 or of 257 is
    // refused, whereas 256 is still accepted below.
    for (const char* bad :
         {"6;20", "6;0;10", "6;20;x", "6;20;10;1", "4;20;10", "", "6;20;257", "6;99999;10"}) {
        EXPECT_FALSE(cellPixelsOf(bad).has_value()) << bad;
    }
    const std::optional<CellPixels> largest = cellPixelsOf("6;256;256");
    ASSERT_TRUE(largest.has_value());
    EXPECT_EQ(largest->width, 256);
}

TEST(TerminalReplies, ReadsTheKittyAnswerAndTheSixelLimit) {
    // Both the id and the OK must match in full: i=3 must not pass for 31, nor OKAY for OK.
    EXPECT_TRUE(reportsKittyGraphics("i=31;OK", 31));
    for (const char* refusal : {"i=31;EINVAL:bad", "i=3;OK", "i=31;OKAY", ""}) {
        EXPECT_FALSE(reportsKittyGraphics(refusal, 31)) << refusal;
    }

    // Equal sides cannot reveal a swap of width and height; the 4096 by 2048 reply after it can.
    EXPECT_EQ(sixelLimitOf("?2;0;1000;1000"), (PixelBox{1000, 1000}));
    EXPECT_EQ(sixelLimitOf("?2;0;4096;2048"), (PixelBox{4096, 2048}));
    // Refused are a first number other than 2, a second other than 0, a missing or unreadable
    // size, and a width of 0.
    for (const char* bad : {"?2;3;0;0", "?2;0;1000", "?1;0;256", "?2;0;0;1000", "?2;0;x;9", ""}) {
        EXPECT_FALSE(sixelLimitOf(bad).has_value()) << bad;
    }
}

// A window's pixels that make no real cell (too small to share among the columns, or
// absurdly large) leave the cell size untold rather than drawing images of no size or
// of gigabytes.
TEST(TerminalReplies, TakesTheCellSizeFromTheWindowOnlyWhenItIsPlausible) {
    // The size is columns, rows, then pixels across and down, and the cell comes from whole
    // division: 1099 / 100 is 10 and 629 / 30 is 20. 40 / 80 gives 0 and 65535 / 80 gives 819, and
    // both must count as untold.
    struct WindowCase {
        const char* name;
        TerminalSize size;
        std::optional<CellPixels> cell;
    } const cases[] = {
        {"80 x 25 at 800 x 500", {80, 25, 800, 500}, CellPixels{10, 20}},
        {"rounded down", {100, 30, 1099, 629}, CellPixels{10, 20}},
        {"no pixels told", {80, 25, 0, 0}, std::nullopt},
        {"fewer pixels than columns", {80, 25, 40, 500}, std::nullopt},
        {"cells larger than any font", {80, 25, 65535, 65535}, std::nullopt},
    };
    for (const WindowCase& c : cases) {
        const std::optional<CellPixels> cell = cellPixelsOfWindow(c.size);
        // Stopping here when only one of the two has a value is what makes it valid to read the
        // expected cell below.
        ASSERT_EQ(cell.has_value(), c.cell.has_value()) << c.name;
        if (cell) {
            EXPECT_EQ(cell->width, c.cell->width) << c.name;
            EXPECT_EQ(cell->height, c.cell->height) << c.name;
        }
    }
}

}  // namespace
}  // namespace smith::terminal
