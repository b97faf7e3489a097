// Every text page against its layout: the blank/heading/text pattern, the line width,
// the word gaps and the fill of each paragraph.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "page_checker.h"
#include "tutorial/examples.h"

namespace smith {
namespace {

using page_check::analysePage;
using page_check::PageReport;
using page_check::wordsOf;

// --- The checker itself must catch the faults it is there for ------------------------

struct CheckerCase {
    const char* name;
    std::vector<std::string_view> lines;
    // Matched as a prefix, so the rest of the reported fault's wording can vary without breaking
    // the case.
    const char* fault;  // the start of the fault it must report
};

// Each case plants one fault in a small made-up page. The cases run with no heading expected, and
// a case passes when its fault is among those reported, even if others come with it.
TEST(PageChecker, ReportsEveryKindOfLayoutFault) {
    // 68 characters with single gaps. "away." would not fit after it within 71, yet the line still
    // counts as unfilled because it stops three short of the full width.
    const std::string_view full =
        "The quick brown fox jumps over the lazy dog and keeps on running far";
    // The same words at exactly 71 characters: the last three gaps are widened to two spaces,
    // which makes up the missing three.
    const std::string_view filled =
        "The quick brown fox jumps over the lazy dog and keeps  on  running  far";
    // The stuffed line also reaches 71, with 41 letters and ten gaps of three. At single gaps it
    // would take 51, leaving room for " on." at 55, so the padding hides a word that belonged on
    // that line.
    const CheckerCase cases[] = {
        {"line over 71",
         {"The quick brown fox jumps over the lazy dog and keeps on running far away"},
         "longer than 71"},
        {"unfilled paragraph line", {full, "away."}, "paragraph line not filled"},
        {"gap of four", {"The    quick fox."}, "word gap over 3"},
        {"stuffed with room to spare",
         {"The   quick   brown   fox   jumps   over   the   lazy   dog   and   run", "on."},
         "next word"},
        {"full last line", {filled, filled}, "last paragraph line not short"},
        {"leading blank", {" The quick fox."}, "leading or trailing"},
        {"tab character", {"The\tquick fox."}, "not printable"},
    };
    for (const CheckerCase& c : cases) {
        const PageReport report = analysePage(c.lines, std::nullopt);
        const bool found =
            std::any_of(report.faults.begin(), report.faults.end(),
                        [&c](const std::string& f) { return f.starts_with(c.fault); });
        EXPECT_TRUE(found) << c.name;
    }
    // The counterpart to the faulty cases: a filled line followed by a short last line must give
    // no faults at all, so a checker that complains about everything fails here.
    EXPECT_TRUE(
        analysePage(std::vector<std::string_view>{filled, "away."}, std::nullopt).faults.empty());
}

// --- Every page of the tutorial ------------------------------------------------------

struct PageCase {
    const char* name;
    char section;
    int example;    // 0 for the section's closing page
    int pageIndex;  // 0, or 1 for the second page of an example
    const char* layout;
};

// One row for each page that has text. In a layout, B is a blank line, H the heading and a number
// with T a run of text lines: "H B 5T B 3T" is a heading, a blank, five text lines, a blank and
// three more.
constexpr PageCase kPages[] = {
    {"101", 'R', 101, 0, "B 2T B 6T B 2T B 2T B 1T B"},
    {"102", 'R', 102, 0, "B 5T B 4T B"},
    {"103", 'R', 103, 0, "B 3T B"},
    {"104", 'R', 104, 0, "B 3T B 3T B"},
    {"105", 'L', 105, 0, "H B 5T B 3T"},
    {"106", 'L', 106, 0, "H B 6T B"},
    {"107", 'L', 107, 0, "H B 6T B"},
    {"L closing", 'L', 0, 0, "B 4T B 6T B"},
    {"108", 'T', 108, 0, "H B 4T B 6T B 3T B"},
    {"109", 'T', 109, 0, "B H B 3T B 13T B"},
    {"110", 'T', 110, 0, "H B 6T B"},
    {"111", 'T', 111, 0, "H B 5T B"},
    {"112", 'T', 112, 0, "H B 5T B"},
    {"113", 'M', 113, 0, "H B 5T B 2T B"},
    {"114", 'M', 114, 0, "B H B 4T B 5T B"},
    {"115", 'M', 115, 0, "B H B 5T B"},
    {"116", 'M', 116, 0, "B H B 3T B 2T B"},
    {"117", 'W', 117, 0, "B H B 5T B 2T B"},
    {"118", 'W', 118, 0, "B H B 2T B"},
    {"119", 'W', 119, 0, "B H B 4T B"},
    {"120", 'W', 120, 0, "H B 6T B 1T B"},
    {"121", 'W', 121, 0, "B H B 2T B"},
    {"122", 'W', 122, 0, "B H B 4T B"},
    {"W closing", 'W', 0, 0, "B 5T B"},
    {"123 first", 'N', 123, 0, "B H B 11T B 5T"},
    {"123 second", 'N', 123, 1, "B 3T B"},
    {"124", 'N', 124, 0, "B H B 4T B"},
};

// Gives nullopt for an unknown section or example number. The page index is not looked up that
// way, so a row must give one that exists in the example's pages.
std::optional<ExamplePage> findPage(const PageCase& c) {
    const TutorialSection* section = findSection(c.section);
    if (section == nullptr) {
        return std::nullopt;
    }
    if (c.example == 0) {
        return section->closingPage;
    }
    for (const Example& example : section->examples) {
        if (example.number == c.example) {
            return example.pages[static_cast<std::size_t>(c.pageIndex)];
        }
    }
    return std::nullopt;
}

// Section R's pages, the closing pages and the second page of Example 123 carry no heading.
bool hasHeading(const PageCase& c) {
    return c.section != 'R' && c.example != 0 && c.pageIndex == 0;
}

TEST(TutorialPages, EachFollowsItsLayoutAndTheFillRule) {
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.name);
        const std::optional<ExamplePage> page = findPage(c);
        // Must be an ASSERT, since the page is dereferenced below; a row that finds no page ends
        // the test there.
        ASSERT_TRUE(page.has_value());
        const std::string heading = "Example " + std::to_string(c.example);
        // Looking for the heading on every page proves the headless ones have none.
        const PageReport report = analysePage(*page, heading);
        EXPECT_EQ(report.layout, c.layout);
        // Checks the table as well as the page: an H wrongly added to both a row and its page
        // would pass the layout comparison but fail here.
        EXPECT_EQ(report.layout.find('H') != std::string::npos, hasHeading(c));
        for (const std::string& fault : report.faults) {
            ADD_FAILURE() << fault;
        }
    }
}

TEST(TutorialPages, TheTableAboveCoversEveryPageOfTheTutorial) {
    std::size_t pagesInData = 0;
    for (const TutorialSection& section : tutorialSections()) {
        // Empty closing pages and empty page slots count as no page, so they need no row.
        pagesInData += section.closingPage.empty() ? 0U : 1U;
        for (const Example& example : section.examples) {
            for (ExamplePage page : example.pages) {
                pagesInData += page.empty() ? 0U : 1U;
            }
        }
    }
    // Adding a page to the tutorial without a row in kPages fails here.
    EXPECT_EQ(pagesInData, std::size(kPages));
}

// Read as the student reads it: word by word, whatever the gaps and line breaks.
std::string proseOf(ExamplePage page) {
    std::string prose;
    for (std::string_view line : page) {
        for (std::string_view word : wordsOf(line)) {
            // The space after every word, the last included, lets a name be found even when a line
            // break or a wide gap splits "Example" from its number.
            prose += std::string(word) + " ";
        }
    }
    return prose;
}

TEST(TutorialPages, SectionRNamesEachExampleInItsProse) {
    for (const Example& example : findSection('R')->examples) {
        // The trailing space makes the number a whole word: "Example 101," with a comma would not
        // match.
        const std::string name = "Example " + std::to_string(example.number) + " ";
        EXPECT_NE(proseOf(example.pages[0]).find(name), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace smith
