// The web page's arguments: what the page passes reaches the run; anything else is
// refused with a message, as the command line refuses it.
#include "cli/page_arguments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/adapter_names.h"

namespace smith {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Each row gives an argument list and the whole run it must produce, so an option that leaks into
// another field fails too. The values are compared after parsing: "--lessons=lessons/a=b.toml"
// must give "lessons/a=b.toml", split at the first equals sign only.
TEST(PageArguments, WhatThePagePassesReachesTheRun) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        // "auto" is expected wherever a row passes no --adapter.
        std::string adapter;
        std::optional<std::string> lessons;
        // The defaults from here on let a row stop at its last interesting field; a row that needs
        // a later one has to write std::nullopt for those between.
        std::optional<std::string> report = std::nullopt;
        // Three states: std::nullopt when --explore is not given, "" when it is given without a
        // file, otherwise the file. In {"--explore", "--adapter", "cga"} the next option must not
        // be taken as the file, so "" is expected.
        std::optional<std::string> explore = std::nullopt;
        // Kept apart from lessons: a row with --shared-link expects lessons to stay empty.
        std::optional<std::string> sharedLink = std::nullopt;
    } cases[] = {
        {"nothing: the card of vq.cfg", {}, "auto", std::nullopt},
        {"a card", {"--adapter", "hercules"}, "hercules", std::nullopt},
        {"a card and a lesson file",
         {"--adapter", "vga", "--lessons", "lessons/my file.toml"},
         "vga",
         "lessons/my file.toml"},
        {"the lesson file first, each value after an equals sign",
         {"--lessons=lessons/a=b.toml", "--adapter=none"},
         "none",
         "lessons/a=b.toml"},
        {"a lesson file and its exercises' report",
         {"--adapter", "vga", "--lessons", "a.toml", "--report", "results.jsonl"},
         "vga",
         "a.toml",
         "results.jsonl"},
        {"the workbench from its default form",
         {"--adapter", "ega", "--explore"},
         "ega",
         std::nullopt,
         std::nullopt,
         ""},
        {"the workbench's file left out before another option",
         {"--explore", "--adapter", "cga"},
         "cga",
         std::nullopt,
         std::nullopt,
         ""},
        {"the workbench from a lesson file",
         {"--explore", "lessons/mine.toml"},
         "auto",
         std::nullopt,
         std::nullopt,
         "lessons/mine.toml"},
        {"the workbench from a shared link's lesson",
         {"--adapter", "vga", "--shared-link", "linked-network.toml"},
         "vga",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "linked-network.toml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        const std::optional<PageRun> run = readPageArguments(c.arguments, problem);
        // Must be an ASSERT, as the lines below dereference run; a refusal ends the whole test
        // here and prints its message.
        ASSERT_TRUE(run.has_value()) << problem;
        EXPECT_EQ(run->adapter, c.adapter);
        EXPECT_EQ(run->plan.lessons, c.lessons);
        EXPECT_EQ(run->plan.report, c.report);
        EXPECT_EQ(run->plan.explore, c.explore);
        EXPECT_EQ(run->plan.sharedLink, c.sharedLink);
        // An accepted list leaves the message untouched.
        EXPECT_EQ(problem, "");
    }
}

// Walks the command line's own table, so a card added there is tested here without a new row.
TEST(PageArguments, EveryCardOfTheCommandLineIsOne) {
    for (const auto& [name, adapter] : adapterNames()) {
        SCOPED_TRACE(name);
        std::string problem;
        const std::vector<std::string> arguments{"--adapter", name};
        const std::optional<PageRun> run = readPageArguments(arguments, problem);
        ASSERT_TRUE(run.has_value()) << problem;
        // The run carries the name as typed, not the table's value for it.
        EXPECT_EQ(run->adapter, name);
    }
}

// Both spellings count as one option: "--adapter vga" followed by "--adapter=cga" is a repeat. A
// missing value and an empty one are told apart, "--adapter" needing a value and "--lessons=" a
// file name.
TEST(PageArguments, AnythingElseIsRefusedSayingWhat) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        // A fragment of the message, so the wording around it may change; the row for mda, though,
        // spells out the card names in order.
        const char* said;
    } cases[] = {
        {"an option of the command line only", {"--headless"}, "not --headless"},
        {"a word", {"vga"}, "not vga"},
        {"no value", {"--adapter"}, "--adapter needs a value"},
        {"no card", {"--adapter", "mda"}, "mda is none of auto, cga, ega, hercules, none, vga"},
        {"an empty file name", {"--lessons="}, "--lessons needs a file name"},
        {"a card twice", {"--adapter", "vga", "--adapter=cga"}, "--adapter is given twice"},
        {"a lesson file twice", {"--lessons", "a", "--lessons", "b"}, "--lessons is given twice"},
        {"a report without its file", {"--report"}, "--report needs a value"},
        {"the workbench twice", {"--explore", "--explore"}, "--explore is given twice"},
        {"a shared link without its file", {"--shared-link"}, "--shared-link needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        // Refusal is the empty optional; the reason comes back only through problem, which starts
        // empty for each row.
        EXPECT_FALSE(readPageArguments(c.arguments, problem).has_value());
        EXPECT_THAT(problem, StartsWith("smith-tutor: "));
        EXPECT_THAT(problem, HasSubstr(c.said));
        // The message brings its own line end.
        EXPECT_EQ(problem.back(), '\n');
    }
}

}  // namespace
}  // namespace smith
