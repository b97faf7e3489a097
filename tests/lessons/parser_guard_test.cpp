// What is found before the TOML parser sees a file: nesting too deep (keys, headers,
// arrays and inline tables counted on the text), characters outside ASCII outside
// strings and comments; and text that only looks like either (strings, comments). And
// the parser's own test for blanks, as the build mends it.
#include "lessons/parser_guard.h"

#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lessons/lesson_file.h"

namespace smith {
namespace {

// Lessons that name no file of their own.
FilesInMemory noFiles;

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

struct Hazard {
    const char* name;
    std::string text;
    int line;  // where the problem is reported
    int column;
};

void expectReportedAt(std::span<const Hazard> hazards, std::string_view message) {
    for (const Hazard& hazard : hazards) {
        SCOPED_TRACE(hazard.name);
        const std::optional<LessonProblem> problem = firstParserHazard(hazard.text);
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->line, hazard.line);
        EXPECT_EQ(problem->column, hazard.column);
        EXPECT_NE(problem->message.find(message), std::string::npos) << problem->message;
    }
}

TEST(ParserGuard, AFileNestedTooDeeplyIsReportedWhereItGoesTooDeep) {
    const Hazard files[] = {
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
         "e = { o = \"Ω é\", " + joined("k", kMostNestingLevels) + " = 2 }\n", 1, 18},
    };
    expectReportedAt(files, "nested too deeply: more than 64 levels");
}

// Outside strings and comments a character outside ASCII is a syntax error, said in
// plain words.
TEST(ParserGuard, ACharacterOutsideAsciiOutsideStringsIsReported) {
    const Hazard outsideStrings[] = {
        {"after a value", "x = 25°\n", 1, 7},
        {"as a value", "x = [1, °]\n", 1, 9},
        {"as a bare key", "\n  ° = 1\n", 2, 3},
        {"after a bare key", "[a]\nkey° = 1\n", 2, 4},
    };
    expectReportedAt(outsideStrings, "U+00B0 outside a string");
    const Hazard inKeys[] = {
        {"a quoted key", "\"Ω\" = 1\n", 1, 2},
        {"a header's quoted part", "[a.'é']\n", 1, 5},
        {"a key in an inline table", "x = { \"°C\" = 1 }\n", 1, 8},
    };
    expectReportedAt(inKeys, "in a key: the keys of a lesson file are plain ASCII");
}

TEST(ParserGuard, TextThatOnlyLooksHazardousIsPassedOver) {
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
        {"a line joined by a backslash that begins outside ASCII",
         "t = \"\"\"one \\\n   Ω two\"\"\"\nu = \"\"\"one \\  \n\n\t°C\"\"\"\n"},
        {"prose outside ASCII in strings and comments",
         "t = \"25 °C\" # Ω\nu = '''\nµH \\\n°'''\nv = \"\"\"\nΓ \\\"Ω\\\" \\\\\nµ\\tΩ "
         "\\\nx\"\"\"\n"},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        EXPECT_EQ(firstParserHazard(text), std::nullopt);
    }
}

// Where the parser itself asks whether a character outside ASCII is a blank, the answer
// is defined for every character: these, and no others, are blanks.
TEST(ParserGuard, TheParsersTestForBlanksAnswersForEveryCharacter) {
    const auto isBlank = [](char32_t c) {
        return c == 0xA0 || c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200B) ||
               c == 0x202F || c == 0x205F || c == 0x2060 || c == 0x3000 || c == 0xFEFF;
    };
    int wrong = 0;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (toml::impl::is_non_ascii_horizontal_whitespace(c) != isBlank(c) && ++wrong <= 5) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(c);
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A character outside ASCII right after a value's slip (the input that once ran into the
// parser's undefined behaviour): the parser says where the value went wrong.
TEST(ParserGuard, TheParserReportsAQuoteAfterANumberBeforeTheCharacterAfterIt) {
    std::vector<LessonProblem> problems;
    EXPECT_EQ(readLessons("t=9\"Ω", "t.toml", noFiles, problems), nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(formatProblem("t.toml", problems[0]).substr(0, 11), "t.toml:1:4:");
}

// The reproducer of a stack overflow in the parser: one problem, in compiler style.
TEST(ParserGuard, TheReaderRefusesADeepKeyBeforeParsingIt) {
    std::vector<LessonProblem> problems;
    EXPECT_EQ(readLessons(joined("k", 35000) + " = 1\n", "deep.toml", noFiles, problems), nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(formatProblem("deep.toml", problems[0]).substr(0, 33),
              "deep.toml:1:1: nested too deeply:");
}

}  // namespace
}  // namespace smith
