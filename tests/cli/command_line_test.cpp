// The command line as parsed: what a run asks for, and the answers it gives at once.
#include "cli/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/help_text.h"
#include "cli/host_table.h"
#include "hosts/headless/key_script.h"

namespace smith {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Both optional exports are on, so a refusal in the tests using it comes from the arguments and
// not from a feature left out of the build.
constexpr ProgramFeatures kWithExport{.handoutExport = true, .scormExport = true};

// One command line and what must come out of it. An unset optional means that the option was not
// given, which differs from an empty value.
struct RunCase {
    const char* name;
    std::vector<std::string> arguments;
    // Kept as the option's text and looked up while the test runs, so this table needs no host
    // entry when it is initialised.
    const char* host;  // the option of the host chosen; nullptr: the default
    const char* adapter;
    std::string keys;
    std::optional<std::filesystem::path> outDir;
    std::optional<std::filesystem::path> exportDir;
    std::optional<std::string> lessons;
    HostOptions options;  // its adapter is not compared: main resolves it
};

// The entries are filled by position: after the keys come the output folder, the export folder and
// the lessons, then the host options. A field added in the middle of RunCase shifts them all. {}
// leaves an optional unset and the host options at their defaults. The two blanks before "A{Esc}"
// are part of the script and have to survive parsing.
const RunCase kRunCases[] = {
    {"nothing: the default host, the card of vq.cfg", {}, nullptr, "auto", "", {}, {}, {}, {}},
    {"a window on a Hercules card, muted, at scale 3",
     {"--window", "--adapter", "hercules", "--mute", "--scale", "3"},
     "--window",
     "hercules",
     "",
     {},
     {},
     {},
     {.mute = true, .scale = 3}},
    {"the terminal in braille, full screen",
     {"--terminal", "--terminal-graphics", "braille", "--fullscreen"},
     "--terminal",
     "auto",
     "",
     {},
     {},
     {},
     {.fullscreen = true, .terminalGraphics = TerminalGraphics::braille}},
    {"headless with keys and a record",
     {"--headless", "--keys", "  A{Esc}", "--out", "run", "--adapter", "none"},
     "--headless",
     "none",
     "  A{Esc}",
     "run",
     {},
     {},
     {}},
    {"headless on a lesson file",
     {"--headless", "--lessons", "mine.toml"},
     "--headless",
     "auto",
     "",
     {},
     {},
     "mine.toml",
     {}},
    {"the handout of a lesson file on CGA",
     {"--export", "handout", "--adapter", "cga", "--lessons", "mine.toml"},
     nullptr,
     "cga",
     "",
     {},
     "handout",
     "mine.toml",
     {}},
};

TEST(CommandLine, ParsesWhatARunAsksFor) {
    for (const RunCase& c : kRunCases) {
        SCOPED_TRACE(c.name);
        const ParsedCommandLine parsed = parseCommandLine(c.arguments, kWithExport);
        // Fatal, since the next line dereferences run; on failure the parser's own error text is
        // shown.
        ASSERT_TRUE(parsed.run.has_value()) << parsed.answer.standardError;
        const CommandLine& run = *parsed.run;
        // With no host option the parser leaves the host null and does not pick an entry itself.
        // Otherwise the pointer must be that of the very table entry hostOfOption finds.
        EXPECT_EQ(run.host, c.host != nullptr ? hostOfOption(c.host) : nullptr);
        // Still the name as typed, or "auto" without the option; turning a name into an Adapter is
        // the work of resolveAdapter.
        EXPECT_EQ(run.adapter, c.adapter);
        EXPECT_EQ(run.hostRequest.keys, c.keys);
        EXPECT_EQ(run.hostRequest.outDir, c.outDir);
        EXPECT_EQ(run.exportDir, c.exportDir);
        EXPECT_EQ(run.plan.lessons, c.lessons);
        EXPECT_EQ(run.hostRequest.options.mute, c.options.mute);
        EXPECT_EQ(run.hostRequest.options.fullscreen, c.options.fullscreen);
        EXPECT_EQ(run.hostRequest.options.scale, c.options.scale);
        EXPECT_EQ(run.hostRequest.options.terminalGraphics, c.options.terminalGraphics);
        // None of the cases gives a lesson command, so both must stay unset.
        EXPECT_FALSE(run.checkLessons || run.writeLessons);
    }
}

// The report needs --lessons but no host option; kUsageCases holds the opposite case, a report
// without lessons.
TEST(CommandLine, AReportGoesWithTheLessonsOfARun) {
    const ParsedCommandLine parsed =
        parseCommandLine({"--lessons", "a.toml", "--report", "r.jsonl"}, kWithExport);
    ASSERT_TRUE(parsed.run.has_value()) << parsed.answer.standardError;
    EXPECT_EQ(parsed.run->plan.lessons, "a.toml");
    EXPECT_EQ(parsed.run->plan.report, "r.jsonl");
}

// What a teacher runs: the report's student, the handout's answers, the gradebook of
// many files and its CSV (--out is its file, not a headless folder), the package.
TEST(CommandLine, TheClassOptionsTakeTheirValues) {
    const ParsedCommandLine report = parseCommandLine(
        {"--lessons", "a.toml", "--report", "class/", "--student", "Ada L."}, kWithExport);
    ASSERT_TRUE(report.run.has_value()) << report.answer.standardError;
    EXPECT_EQ(report.run->plan.report, "class/");
    EXPECT_EQ(report.run->plan.student, "Ada L.");
    const ParsedCommandLine answers = parseCommandLine({"--export", "h", "--answers"}, kWithExport);
    ASSERT_TRUE(answers.run.has_value()) << answers.answer.standardError;
    EXPECT_TRUE(answers.run->answers);
    // --gradebook takes values up to the next option, so --out ends its list. The same --out
    // without --gradebook is refused for want of --headless, as kUsageCases shows.
    const ParsedCommandLine gradebook =
        parseCommandLine({"--gradebook", "a.jsonl", "b.jsonl", "--out", "g.csv"}, kWithExport);
    ASSERT_TRUE(gradebook.run.has_value()) << gradebook.answer.standardError;
    // The parentheses keep the preprocessor from splitting the macro's arguments at the comma
    // inside the braces.
    EXPECT_EQ(gradebook.run->gradebook, (std::vector<std::string>{"a.jsonl", "b.jsonl"}));
    EXPECT_EQ(gradebook.run->gradebookCsv, "g.csv");
    // The value of --out must land in one place only: were the folder set as well, a CSV name
    // could be taken for a headless record.
    EXPECT_FALSE(gradebook.run->hostRequest.outDir.has_value());
    // The package needs --lessons, and --site needs the package, so this line satisfies both rules
    // at once. The check after it drops only the site and the SCORM feature, and must then fail.
    const ParsedCommandLine package = parseCommandLine(
        {"--export-scorm", "p.zip", "--lessons", "a.toml", "--site", "site"}, kWithExport);
    ASSERT_TRUE(package.run.has_value()) << package.answer.standardError;
    EXPECT_EQ(package.run->scormFile, "p.zip");
    EXPECT_EQ(package.run->site, "site");
    EXPECT_EQ(package.run->plan.lessons, "a.toml");
    // A build without zlib (the browser's) offers no package.
    EXPECT_FALSE(parseCommandLine({"--export-scorm", "p.zip", "--lessons", "a.toml"},
                                  {.handoutExport = true})
                     .run.has_value());
}

TEST(CommandLine, TheLessonCommandsTakeTheirFile) {
    const ParsedCommandLine check = parseCommandLine({"--check-lessons", "a.toml"}, kWithExport);
    ASSERT_TRUE(check.run.has_value());
    EXPECT_EQ(check.run->checkLessons, "a.toml");
    const ParsedCommandLine write = parseCommandLine({"--write-lessons", "b.toml"}, kWithExport);
    ASSERT_TRUE(write.run.has_value());
    EXPECT_EQ(write.run->writeLessons, "b.toml");
}

// Three outcomes have to stay apart: no --explore leaves the optional unset, --explore alone sets
// it to an empty string, and a file name is kept as given.
TEST(CommandLine, ExploreTakesAFileOrNone) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::optional<std::string> explore;
    } cases[] = {
        {"no workbench", {"--headless"}, std::nullopt},
        {"the default network", {"--explore"}, ""},
        {"a file's network", {"--explore", "mine.toml"}, "mine.toml"},
        {"headless, with keys after it", {"--explore", "--headless", "--keys", "{F2}"}, ""},
    };
    // In the last case "--headless" follows --explore directly and must be read as an option, not
    // swallowed as the name of a file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedCommandLine parsed = parseCommandLine(c.arguments, kWithExport);
        ASSERT_TRUE(parsed.run.has_value()) << parsed.answer.standardError;
        EXPECT_EQ(parsed.run->plan.explore, c.explore);
    }
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
    // --mute comes first to show that a valid option beside the flag does not turn the answer into
    // a run.
    for (const char* flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        const ParsedCommandLine parsed = parseCommandLine({"--mute", flag}, kWithExport);
        EXPECT_FALSE(parsed.run.has_value());
        EXPECT_EQ(parsed.answer.exitCode, 0);
        // The parser must hand out the text of helpText() unchanged, not a help page of the
        // parsing library.
        EXPECT_EQ(parsed.answer.standardOutput, helpText());
        EXPECT_THAT(parsed.answer.standardError, IsEmpty());
    }
    const ParsedCommandLine version = parseCommandLine({"--version"}, kWithExport);
    EXPECT_FALSE(version.run.has_value());
    EXPECT_EQ(version.answer.exitCode, 0);
    // The blank at the end of the prefix demands that something follow the name; the version
    // itself is left open so that a release does not break the test.
    EXPECT_THAT(version.answer.standardOutput,
                StartsWith("smith-tutor (Calvera Smith Chart Tutorial) "));
    EXPECT_EQ(version.answer.standardOutput.back(), '\n');
}

// The message is a part of the error to look for, not its whole text.
struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
};

// Where the message is just "excludes", the kind of refusal is tested and not which pair is named:
// the handout with --headless and --keys may break more than one rule. Rules of the form
// "requires" are spelled out in full, as their direction matters. The unknown card shows that
// adapter names are checked while parsing, although the run keeps them as text.
const UsageCase kUsageCases[] = {
    {"unknown option", {"--colour"}, "--colour"},
    {"two hosts", {"--window", "--headless"}, "--window excludes --headless"},
    {"terminal and window", {"--terminal", "--window"}, "excludes"},
    {"keys without headless", {"--keys", "x"}, "--keys requires --headless"},
    {"an empty output folder", {"--headless", "--out", ""}, "--out: needs a folder name"},
    {"an unknown card", {"--adapter", "mda"}, "mda"},
    {"an unknown kind of terminal graphics", {"--terminal-graphics", "ascii"}, "ascii"},
    {"a scale too large", {"--scale", "17"}, "--scale"},
    {"the handout in a window", {"--export", "h", "--window"}, "excludes"},
    {"the handout with keys", {"--export", "h", "--headless", "--keys", "x"}, "excludes"},
    {"an empty handout folder", {"--export", ""}, "--export: needs a folder name"},
    {"a lesson command with a card", {"--check-lessons", "a.toml", "--adapter", "cga"}, "excludes"},
    {"a report without lessons to run",
     {"--headless", "--report", "r.jsonl"},
     "--report requires --lessons"},
    {"a report of the handout", {"--export", "h", "--lessons", "a", "--report", "r"}, "excludes"},
    {"a lesson command with a run's lessons",
     {"--write-lessons", "a", "--lessons", "b"},
     "excludes"},
    {"the workbench with a run's lessons", {"--explore", "--lessons", "b"}, "excludes"},
    {"the workbench's handout", {"--explore", "a", "--export", "h"}, "excludes"},
    {"the workbench with a lesson command", {"--check-lessons", "a", "--explore"}, "excludes"},
    {"a student without a report",
     {"--lessons", "a", "--student", "Ada"},
     "--student requires --report"},
    {"answers without the handout", {"--answers"}, "--answers requires --export"},
    {"an output file without a gradebook or a headless run",
     {"--out", "o"},
     "--out requires --headless"},
    {"the gradebook on a host", {"--gradebook", "a.jsonl", "--headless"}, "excludes"},
    {"the gradebook with lessons", {"--gradebook", "a.jsonl", "--lessons", "b"}, "excludes"},
    {"a gradebook of nothing", {"--gradebook"}, "--gradebook"},
    {"a package without lessons", {"--export-scorm", "p.zip"}, "--export-scorm requires --lessons"},
    {"a package in a window",
     {"--export-scorm", "p.zip", "--lessons", "a", "--window"},
     "excludes"},
    {"a site without a package", {"--site", "s"}, "--site requires --export-scorm"},
};

// An error has three parts on standard error: the program's name, the reason and the usage.
// Standard output stays empty, so a caller who redirects it gets no error text in the file.
TEST(CommandLine, UsageErrorsAnswerOnStandardErrorWithExit2) {
    for (const UsageCase& c : kUsageCases) {
        SCOPED_TRACE(c.name);
        const ParsedCommandLine parsed = parseCommandLine(c.arguments, kWithExport);
        EXPECT_FALSE(parsed.run.has_value());
        EXPECT_EQ(parsed.answer.exitCode, kUsageExitCode);
        EXPECT_THAT(parsed.answer.standardOutput, IsEmpty());
        EXPECT_THAT(parsed.answer.standardError, StartsWith("smith-tutor: "));
        EXPECT_THAT(parsed.answer.standardError, HasSubstr(c.message));
        EXPECT_THAT(parsed.answer.standardError, HasSubstr("Usage: smith-tutor"));
    }
}

TEST(CommandLine, ABuildWithoutTheHandoutHasNoExportOption) {
    // A value-initialised ProgramFeatures has neither export, so an otherwise good command line is
    // refused and the message names the option.
    const ParsedCommandLine parsed = parseCommandLine({"--export", "h"}, ProgramFeatures{});
    EXPECT_FALSE(parsed.run.has_value());
    EXPECT_EQ(parsed.answer.exitCode, kUsageExitCode);
    EXPECT_THAT(parsed.answer.standardError, HasSubstr("--export"));
}

// CLI11's word for an option it was never told of.
bool unknownTo(const ParsedCommandLine& parsed) {
    // Rests on the library's wording. Other refusals, such as a bad value or a missing companion
    // option, do not count as unknown.
    return parsed.answer.standardError.find("not expected") != std::string::npos;
}

TEST(CommandLine, EveryOptionOfTheHelpIsOneTheParserKnows) {
    // Guards the loop below: if the library changed its words, unknownTo would return false for
    // everything and the loop would pass without testing anything. That is why it is fatal.
    ASSERT_TRUE(unknownTo(parseCommandLine({"--colour"}, kWithExport))) << "the check itself";
    for (const OptionGroup& group : optionGroups()) {
        for (const OptionHelp& option : group.options) {
            SCOPED_TRACE(option.option);
            std::vector<std::string> arguments{option.option};
            // The value is added only where the help names one. After a plain flag the "1" would
            // be a stray argument, which the library reports in the same words as an unknown
            // option.
            if (!option.value.empty()) {
                arguments.push_back("1");  // maybe not a good value, but one
            }
            // Many of these lines fail to parse, for instance --student without a report, and that
            // is fine here. Both exports have to be on, or their options would look unknown.
            EXPECT_FALSE(unknownTo(parseCommandLine(arguments, kWithExport)));
        }
    }
}

TEST(CommandLine, AdapterNamesResolveToTheirCards) {
    // "auto", the adapter of a run that names none, is not in this list: kRunCases describes it as
    // the card of vq.cfg, so the name alone does not settle it.
    const struct {
        const char* name;
        Adapter adapter;
    } cases[] = {{"cga", Adapter::cga},
                 {"ega", Adapter::ega},
                 {"vga", Adapter::vga},
                 {"hercules", Adapter::hercules},
                 {"none", Adapter::none}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolveAdapter(c.name), c.adapter);
    }
}

TEST(HostTable, EveryHostHasAnOptionAFactoryAndHelp) {
    // An empty table would let the loop pass without a single check.
    ASSERT_THAT(hostTable(), Not(IsEmpty()));
    for (const HostEntry& host : hostTable()) {
        SCOPED_TRACE(host.option);
        EXPECT_THAT(std::string(host.option), StartsWith("--"));
        EXPECT_NE(host.start, nullptr);
        EXPECT_THAT(host.help, Not(IsEmpty()));
        // Compares addresses, so the lookup must return the table's own entry and not a copy. It
        // also catches two hosts sharing an option, since one lookup cannot yield both entries.
        EXPECT_EQ(hostOfOption(host.option), &host);
    }
    // A real option of the program that chooses no host must give null, the same value the parser
    // leaves for the default host.
    EXPECT_EQ(hostOfOption("--adapter"), nullptr);
}

// A bad key script stops the headless host before it writes anything.
TEST(HostTable, TheHeadlessHostRefusesABadKeyScriptBeforeItsRecord) {
    // The folder must not exist beforehand: one left there by hand or by a failed run would make
    // the last check fail even when the host behaves.
    const std::filesystem::path outDir =
        std::filesystem::temp_directory_path() / "smith-cli-test-never-written";
    HostRequest request{.options = {}, .keys = "{Escape}", .outDir = outDir};
    // The script is parsed when the host starts, not with the command line, which keeps --keys as
    // plain text. The order inside start matters: reading the keys after creating the folder would
    // still throw, but leave the folder behind for the next check to find.
    EXPECT_THROW(hostOfOption("--headless")->start(request), KeyScriptError);
    EXPECT_FALSE(std::filesystem::exists(outDir));
}

}  // namespace
}  // namespace smith
