// How deeply a lesson file nests: keys, headers, arrays and inline tables counted on the
// text before parsing, where a file nests too deeply, and text that only looks deep
// (strings, comments) passed over.
#include "lessons/nesting_depth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lessons/lesson_file.h"

namespace smith {
namespace {

// `parts` copies of `part` joined by `separator`.
std::string joined(std::string_view part, int parts, std::string_view separator = ".") {
    std::string text(part);
    for (int i = 1; i < parts; ++i) {
        text += separator;
        text += part;
    }
    return text;
}

std::string repeated(std::string_view text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

constexpr int kTooMany = kMostNestingLevels + 1;

struct DeepFile {
    const char* name;
    std::string text;
    int line;  // where the problem is reported
    int column;
};

TEST(NestingDepth, AFileNestedTooDeeplyIsReportedWhereItGoesTooDeep) {
    const DeepFile files[] = {
        {"a dotted key of 35,000 parts", joined("k", 35000) + " = 1\n", 1, 1},
        {"a table header", "title = \"x\"\n[" + joined("k", 35000) + "]\n", 2, 1},
        {"an array-of-tables header", "[[" + joined("k", 35000) + "]]\n", 1, 1},
        {"quoted parts with blanks around the dots",
         "\n  " + joined("\"k\"", kTooMany, " . ") + " = 1\n", 2, 3},
        {"literal parts", joined("'k'", kTooMany) + " = 1\n", 1, 1},
        {"a header and a key, each within the bound",
         "[" + joined("h", kMostNestingLevels / 2) + "]\n" +
             joined("k", kMostNestingLevels / 2 + 1) + " = 1\n",
         2, 1},
        {"nested arrays", "x = " + std::string(200000, '['), 1, 4 + kMostNestingLevels},
        // x is one level, then each round an inline table and its key: the key of the
        // round kMostNestingLevels / 2 is one too many.
        {"nested inline tables", "x = " + repeated("{ a = ", kMostNestingLevels), 1,
         5 + 6 * (kMostNestingLevels / 2 - 1) + 2},
        {"an array over lines, after a page of dots and brackets",
         "p = \"\"\"\n[[a.b.c]] # \"not a key\"\n\"\"\"\nq = [\n" +
             repeated("  [\n", kMostNestingLevels) + "\n",
         3 + kMostNestingLevels, 3},
        {"a key inside an inline table in an array",
         "x = [ { y = 1 }, { " + joined("k", kMostNestingLevels) + " = 2 } ]\n", 1, 20},
        {"characters beyond ASCII count once",
         "\"é\" = { \"Ω\" = 1, " + joined("k", kMostNestingLevels) + " = 2 }\n", 1, 18},
    };
    for (const DeepFile& file : files) {
        SCOPED_TRACE(file.name);
        const std::optional<LessonProblem> problem = firstTooDeepNesting(file.text);
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->line, file.line);
        EXPECT_EQ(problem->column, file.column);
    }
}

TEST(NestingDepth, TextThatOnlyLooksDeepIsPassedOver) {
    const std::string deepKey = joined("k", 3000);
    const std::pair<const char*, std::string> files[] = {
        {"a key of exactly the most parts", joined("k", kMostNestingLevels) + " = 1\n"},
        {"the key in a basic string", "t = \"" + deepKey + " = [[[[\"\n"},
        {"the key in a string with escaped quotes", "t = \"\\\"" + deepKey + "\\\"\"\n"},
        {"the key in a literal string", "t = '" + deepKey + "'\n"},
        {"a header in a multi-line string", "t = \"\"\"\n[" + deepKey + "]\n\"\"\"\"\"\nu = 1\n"},
        {"brackets in a multi-line literal string",
         "t = '''\n" + std::string(1000, '[') + "\n'''\n"},
        {"the key in a comment", "# " + deepKey + " = 1\nt = 1 # [" + deepKey + "]\n"},
        {"numbers and dates with dots", "t = [1.5, 2.5, 1979-05-27T07:32:00.999Z, -3.0e+2]\n"},
        {"many headers, each shallow", repeated("[" + joined("k", 3) + "]\n", 5000)},
        {"many arrays side by side", "t = [" + joined("[[1]]", 5000, ", ") + "]\n"},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        EXPECT_EQ(firstTooDeepNesting(text), std::nullopt);
    }
}

// The reproducer of a stack overflow in the parser: one problem, in compiler style.
TEST(NestingDepth, TheReaderRefusesADeepKeyBeforeParsingIt) {
    std::vector<LessonProblem> problems;
    EXPECT_EQ(readLessons(joined("k", 35000) + " = 1\n", "deep.toml", problems), nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(formatProblem("deep.toml", problems[0]).substr(0, 33),
              "deep.toml:1:1: nested too deeply:");
}

}  // namespace
}  // namespace smith
