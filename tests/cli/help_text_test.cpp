// --help and the manual page: every option has its line in both, and the help fits
// the terminal it is read in.
#include "cli/help_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace smith {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr std::size_t kTerminalColumns = 80;

// Each option and what follows it ("CARD"; empty for a flag).
std::map<std::string, std::string> helpOptions() {
    std::map<std::string, std::string> options;
    for (const OptionGroup& group : optionGroups()) {
        for (const OptionHelp& option : group.options) {
            EXPECT_TRUE(options.emplace(option.option, option.value).second)
                << option.option << " twice";
        }
    }
    return options;
}

TEST(HelpText, ListsEveryOptionWithItsValueInLinesThatFit) {
    const std::string help = helpText();
    for (const auto& [option, value] : helpOptions()) {
        SCOPED_TRACE(option);
        EXPECT_THAT(help, HasSubstr("\n  " + option + (value.empty() ? "" : " " + value)));
    }
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LT(line.size(), kTerminalColumns) << line;
        EXPECT_EQ(line.find_last_not_of(' ') + 1, line.size()) << "trailing blanks: " << line;
    }
}

// In the usage lines, an option "--terminal" must not be taken for "--terminal-graphics".
bool namesOption(const std::string& text, const std::string& option) {
    return std::regex_search(text, std::regex(option + "(?![a-z-])"));
}

TEST(HelpText, TheUsageLinesNameEveryOption) {
    const std::string usage = usageErrorText("a message");
    for (const auto& [option, value] : helpOptions()) {
        EXPECT_TRUE(namesOption(usage, option)) << option;
    }
}

// --- The manual page ---------------------------------------------------------------

std::string manualPage() {
    std::ifstream file(std::string(SMITH_SOURCE_DIR) + "/packaging/man/smith-tutor.1.in");
    std::stringstream text;
    text << file.rdbuf();
    // The page's escaped hyphens read as the options are typed.
    return std::regex_replace(text.str(), std::regex(R"(\\-)"), "-");
}

// From ".SH NAME" to the next ".SH".
std::string sectionOf(const std::string& page, const std::string& name) {
    const std::size_t start = page.find("\n.SH " + name + "\n");
    if (start == std::string::npos) {
        ADD_FAILURE() << "no section " << name;
        return {};
    }
    const std::size_t end = page.find("\n.SH ", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The entries of OPTIONS: the line after each ".TP" names an option (".BR -h ", " --help")
// and, in italics, its value (".BI --adapter " CARD""; one that may be left out in
// brackets, ".BI --explore " [FILE]""; many, ".BI --gradebook " FILE...""; of a kind,
// ".BI --export-scorm " FILE.zip"").
std::map<std::string, std::string> manualPageOptions(const std::string& options) {
    std::map<std::string, std::string> found;
    const std::regex entry(
        R"re(\n\.TP\n\.B[IR]? (?:-h ", " )?(--[a-z][a-z-]*)(?: " (\[?[A-Z]+\]?(?:\.\.\.|\.[a-z]+)?)")?)re");
    for (std::sregex_iterator match(options.begin(), options.end(), entry), end; match != end;
         ++match) {
        found[(*match)[1].str()] = (*match)[2].str();
    }
    return found;
}

TEST(ManualPage, DescribesEveryOptionOfTheHelpAndNoOther) {
    const std::string page = manualPage();
    ASSERT_THAT(page, Not(IsEmpty()));
    const std::map<std::string, std::string> described =
        manualPageOptions(sectionOf(page, "OPTIONS"));
    EXPECT_EQ(described, helpOptions()) << "OPTIONS: each option and its value";
    const std::string synopsis = sectionOf(page, "SYNOPSIS");
    for (const auto& [option, value] : helpOptions()) {
        EXPECT_TRUE(namesOption(synopsis, option)) << option << " is not in SYNOPSIS";
    }
}

}  // namespace
}  // namespace smith
