// The harness's trace reader: every e2e test trusts it, so it must reject what is not
// a flat JSON object and decode what the trace writes.
#include <gtest/gtest.h>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

TEST(TraceReader, ReadsStringAndIntegerFieldsWithEscapes) {
    std::optional<TraceRecord> record = parseTraceLine(
        R"({"t":12,"op":"OutText","x":-3,"y":40,"text":"a\"b\\c\u0007\u00e9\u00ff"})");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->t, 12);
    EXPECT_EQ(record->op, "OutText");
    EXPECT_EQ(record->integer("x"), -3);
    EXPECT_EQ(record->text("text"), "a\"b\\c\x07\xe9\xff");
    EXPECT_EQ(record->fieldNames(), (std::vector<std::string>{"text", "x", "y"}));
}

TEST(TraceReader, RejectsWhatTheTraceMustNeverHold) {
    struct Case {
        const char* name;
        const char* line;
    } const cases[] = {
        {"no t", R"({"op":"clearScreen"})"},
        {"no op", R"({"t":0})"},
        {"raw control byte", "{\"t\":0,\"op\":\"writeLine\",\"text\":\"a\tb\"}"},
        {"raw byte above 0x7f", "{\"t\":0,\"op\":\"writeLine\",\"text\":\"\xe9\"}"},
        {"unterminated string", R"({"t":0,"op":"writeLine","text":"ab})"},
        {"bad escape", R"({"t":0,"op":"writeLine","text":"\q"})"},
        {"nested value", R"({"t":0,"op":"key","code":[1]})"},
        {"trailing text", R"({"t":0,"op":"key"} x)"},
        {"missing brace", R"({"t":0,"op":"key")"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(parseTraceLine(c.line)) << c.name;
    }
}

}  // namespace
}  // namespace smith::e2e
