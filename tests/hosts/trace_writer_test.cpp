// The trace format: every op's name and exact fields, JSON escaping, and the buffered
// file that must hold every line, in order, or say it could not.
#include "hosts/headless/trace_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "file_size_limit.h"
#include "temp_folder.h"

namespace smith {
namespace {

using ::testing::HasSubstr;
using namespace std::string_view_literals;

// The function under test appends to a string. Starting from an empty one leaves just the literal,
// its quotes included.
std::string jsonString(std::string_view text) {
    std::string out;
    appendJsonString(out, text);
    return out;
}

TEST(TraceJson, EscapesEverythingOutsidePrintableAscii) {
    struct Case {
        const char* name;
        // A view with its own length, since a plain C string would end at the NUL of "a\0b".
        std::string_view text;
        const char* json;
    } const cases[] = {
        {"plain", "Z0 = 50", R"("Z0 = 50")"},
        {"empty", "", R"("")"},
        {"quote and backslash", R"(say "\")", R"("say \"\\\"")"},
        {"control bytes", "\n\t\x1b", R"("\u000a\u0009\u001b")"},
        {"NUL inside", "a\0b"sv, R"("a\u0000b")"},
        {"delete", "\x7f", R"("\u007f")"},
        {"bytes above 0x7f", "\xb0\xea\xff", R"("\u00b0\u00ea\u00ff")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jsonString(c.text), c.json) << c.name;
    }
}

// Events share a few general fields, and the op decides what they mean: value is a mode, a colour,
// a key code, hertz or milliseconds, and graphMode keeps its width and height in x2 and y2.
// Comparing the whole line also catches a field that the op should not print.
TEST(TraceJson, EachOpHasItsNameAndExactlyItsFields) {
    struct Case {
        TraceEvent event;
        // Without the newline, which the comparison below adds.
        const char* line;
    } const cases[] = {
        {{.op = TraceOp::textMode, .value = 2}, R"({"t":7,"op":"textmode","mode":2})"},
        {{.op = TraceOp::graphMode, .x2 = 720, .y2 = 348, .value = 0, .text = "Herc"},
         R"({"t":7,"op":"graphmode","driver":"Herc","mode":0,"width":720,"height":348})"},
        {{.op = TraceOp::clearScreen}, R"({"t":7,"op":"clearScreen"})"},
        {{.op = TraceOp::writeLine, .text = "  Introduction"},
         R"({"t":7,"op":"writeLine","text":"  Introduction"})"},
        {{.op = TraceOp::color, .value = -1}, R"({"t":7,"op":"color","fg":-1})"},
        {{.op = TraceOp::key, .value = 27}, R"({"t":7,"op":"key","code":27})"},
        {{.op = TraceOp::sound, .value = 150}, R"({"t":7,"op":"sound","hz":150})"},
        {{.op = TraceOp::delay, .value = 3000}, R"({"t":7,"op":"delay","ms":3000})"},
        {{.op = TraceOp::putPixel, .x1 = 432, .y1 = -5, .color = 15},
         R"({"t":7,"op":"PutPixel","x":432,"y":-5,"c":15})"},
        {{.op = TraceOp::line, .x1 = 1, .y1 = 2, .x2 = 3, .y2 = 4},
         R"({"t":7,"op":"Line","x1":1,"y1":2,"x2":3,"y2":4})"},
        {{.op = TraceOp::rectangle, .x1 = 1, .y1 = 2, .x2 = 3, .y2 = 4},
         R"({"t":7,"op":"Rectangle","x1":1,"y1":2,"x2":3,"y2":4})"},
        {{.op = TraceOp::bar, .x1 = -1, .y1 = 2, .x2 = 3, .y2 = 4},
         R"({"t":7,"op":"Bar","x1":-1,"y1":2,"x2":3,"y2":4})"},
        {{.op = TraceOp::outText, .x1 = 8, .y1 = 16, .text = "j\"X\""},
         R"({"t":7,"op":"OutText","x":8,"y":16,"text":"j\"X\""})"},
        {{.op = TraceOp::setViewPort, .x1 = 0, .y1 = 10, .x2 = 639, .y2 = 199},
         R"({"t":7,"op":"SetViewPort","x1":0,"y1":10,"x2":639,"y2":199})"},
        {{.op = TraceOp::clearViewPort}, R"({"t":7,"op":"ClearViewPort"})"},
        {{.op = TraceOp::graphDefaults}, R"({"t":7,"op":"GraphDefaults"})"},
        {{.op = TraceOp::setFillStyle, .value = 1, .color = 12},
         R"({"t":7,"op":"SetFillStyle","pattern":1,"color":12})"},
        {{.op = TraceOp::exit, .value = 124}, R"({"t":7,"op":"exit","code":124})"},
    };
    for (const Case& c : cases) {
        std::string out;
        // The first number is the event's time, 7 in each case, and comes out as "t".
        appendTraceLine(out, 7, c.event);
        EXPECT_EQ(out, std::string(c.line) + "\n");
    }
}

TEST(TraceJson, TimeIsTheFullVirtualClock) {
    std::string out;
    // Five thousand million does not fit in 32 bits: a clock cut to that width would print
    // 705032704.
    appendTraceLine(out, 5'000'000'000ULL, {.op = TraceOp::clearScreen});
    EXPECT_EQ(out, "{\"t\":5000000000,\"op\":\"clearScreen\"}\n");
}

using TraceFile = testing::TempFolderTest;

// getline takes off the newlines. A file that cannot be opened gives an empty list, so a missing
// trace shows up as a wrong count or a failed comparison.
std::vector<std::string> linesOf(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(TraceFile, HoldsEveryLineInOrderAcrossManyBlocks) {
    constexpr int kEvents = 50'000;  // several flushes' worth
    std::filesystem::path path = folder_ / "trace.jsonl";
    TraceWriter writer(path);
    for (int i = 0; i < kEvents; ++i) {
        // The time is the line's index, so a line lost, doubled or moved changes what stands at a
        // given place. The coordinates wrap at different lengths, which varies the text from line
        // to line.
        writer.write(static_cast<std::uint64_t>(i),
                     {.op = TraceOp::putPixel, .x1 = i % 640, .y1 = i % 200, .color = 15});
    }
    // Lines may still be in the buffer until finish() has written them out, so the file is read
    // only after it.
    writer.finish();
    std::vector<std::string> lines = linesOf(path);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kEvents));
    EXPECT_EQ(lines.front(), R"({"t":0,"op":"PutPixel","x":0,"y":0,"c":15})");
    // 12345 is 19 * 640 + 185 and 61 * 200 + 145, which gives the x and y expected here.
    EXPECT_EQ(lines[12345], R"({"t":12345,"op":"PutPixel","x":185,"y":145,"c":15})");
    EXPECT_EQ(lines.back(), R"({"t":49999,"op":"PutPixel","x":79,"y":199,"c":15})");
}

TEST_F(TraceFile, AWriterGoneWithoutFinishStillLeavesItsLines) {
    std::filesystem::path path = folder_ / "trace.jsonl";
    {
        // The inner block ends the writer's life before the file is read, so it is the destructor
        // that has to write the buffered line.
        TraceWriter writer(path);
        writer.write(3, {.op = TraceOp::key, .value = 65});
    }
    EXPECT_EQ(linesOf(path), std::vector<std::string>{R"({"t":3,"op":"key","code":65})"});
}

TEST_F(TraceFile, FailuresNameTheFile) {
    std::filesystem::path missing = folder_ / "no-such-folder" / "trace.jsonl";
    // The writer is built inside the lambda because the constructor itself is what throws: the
    // parent folder does not exist.
    EXPECT_THAT([&] { TraceWriter writer(missing); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr(missing.string())));
    const std::filesystem::path onFullDisk = folder_ / "full.jsonl";
    // Stays in force to the end of the test. Locals are destroyed in reverse order, so the
    // writer's destructor also runs under the limit, after finish() has already failed.
    const testing::FileSizeLimit fullDisk(1);
    // Opening still works under the limit, as it only makes an empty file.
    TraceWriter full(onFullDisk);
    // One short line stays in the buffer, so the failure is expected from finish() and not from
    // this call.
    full.write(0, {.op = TraceOp::clearScreen});
    EXPECT_THAT([&] { full.finish(); }, ::testing::ThrowsMessage<std::runtime_error>(
                                            HasSubstr(onFullDisk.string() + ": File too large")));
}

TEST_F(TraceFile, AnExistingFileOrLinkIsNeverWrittenOver) {
    const std::filesystem::path existing = folder_ / "trace.jsonl";
    // The temporary stream is closed at the end of this statement, so its text is in the file
    // before the writer tries the path.
    std::ofstream(existing) << "someone's";
    EXPECT_THAT([&] { TraceWriter writer(existing); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("already there")));
    // The device exists and would take the data gladly, but a path that already exists is refused
    // whatever it leads to.
    EXPECT_THAT([&] { TraceWriter writer("/dev/null"); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("/dev/null")));
    std::ifstream file(existing);
    // Refusing is not enough: the file must not have been emptied on the way. The empty braces
    // make the end iterator.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "someone's");
}

}  // namespace
}  // namespace smith
