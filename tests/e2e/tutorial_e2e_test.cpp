// The whole tutorial through the built program: "A" from the menu, the pager's "M"
// during it, the target cross after section N, and a section run twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

constexpr const char* kMenuTitle = "        MENU -- Calvera, Smith Chart Tutorial";
// The records of each graphics screen, from its graphmode record to the next text mode.
std::vector<std::vector<TraceRecord>> graphicsScreens(const TutorRun& run) {
    std::vector<std::vector<TraceRecord>> screens;
    bool inGraphics = false;
    for (const TraceRecord& record : run.trace) {
        if (record.op == "graphmode") {
            screens.emplace_back();
            inGraphics = true;
        } else if (record.op == "textmode") {
            inGraphics = false;
        }
        if (inGraphics) {
            screens.back().push_back(record);
        }
    }
    return screens;
}

// The chart screens: those with locus bars (the schematic page and start-up draw none).
std::vector<std::vector<TraceRecord>> chartScreens(const TutorRun& run) {
    std::vector<std::vector<TraceRecord>> charts;
    for (const auto& screen : graphicsScreens(run)) {
        for (const TraceRecord& record : screen) {
            if (record.op == "Bar") {
                charts.push_back(screen);
                break;
            }
        }
    }
    return charts;
}

int linesOf(const std::vector<TraceRecord>& screen) {
    int lines = 0;
    for (const TraceRecord& record : screen) {
        lines += record.op == "Line";
    }
    return lines;
}

int countOf(const std::vector<std::string>& lines, const std::string& text) {
    int count = 0;
    for (const std::string& line : lines) {
        count += line == text;
    }
    return count;
}

// Where each "Example NNN" is first named on a page, in the order of the run.
std::vector<int> examplesInOrderOfFirstMention(const TutorRun& run) {
    std::vector<int> order;
    for (const std::string& line : run.linesWritten()) {
        for (int number = 101; number <= 124; ++number) {
            const bool seen = std::find(order.begin(), order.end(), number) != order.end();
            if (!seen && line.find("Example " + std::to_string(number)) != std::string::npos) {
                order.push_back(number);
            }
        }
    }
    return order;
}

TEST(TutorialEndToEnd, AllRunsTheTwentyFourExamplesInOrderAndReturnsToTheMenu) {
    const TutorRun run =
        runTutor({.keys = std::string(kStartupKeys) + "A" + keysOfAll() + "{Esc}"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<int> expected;
    for (int number = 101; number <= 124; ++number) {
        expected.push_back(number);
    }
    EXPECT_EQ(examplesInOrderOfFirstMention(run), expected);
    EXPECT_EQ(chartScreens(run).size(), 24U);
    const std::vector<std::string> lines = run.linesWritten();
    EXPECT_EQ(countOf(lines, kMenuTitle), 2);  // before "A" and after it
    EXPECT_EQ(lines.back(), "  of your own circuits. ");
}

TEST(TutorialEndToEnd, MenuKeyAtAPagerDuringAllStartsNoLaterSection) {
    // Section R, then "M" at the first pager of section L.
    const TutorRun run =
        runTutor({.keys = std::string(kStartupKeys) + "A" + keysOfSection('R') + "M{Esc}"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(chartScreens(run).size(), 4U);
    const std::vector<int> mentioned = examplesInOrderOfFirstMention(run);
    EXPECT_EQ(mentioned, (std::vector<int>{101, 102, 103, 104, 105}));
    EXPECT_EQ(countOf(run.linesWritten(), kMenuTitle), 2);
}

TEST(TutorialEndToEnd, NoChartAfterSectionNShowsTheCross) {
    struct Case {
        const char* name;
        std::string keys;
        std::size_t crossCharts;  // the charts of section N itself
    } const cases[] = {
        {"after section N", std::string("N") + keysOfSection('N') + "L" + keysOfSection('L'), 2},
        {"after leaving it at its first pager",
         "NM"
         "L" +
             keysOfSection('L'),
         0},
        {"after leaving it at the second page",
         "N M"
         "L" +
             keysOfSection('L'),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TutorRun run = runTutor({.keys = kStartupKeys + c.keys + "{Esc}"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto charts = chartScreens(run);
        ASSERT_EQ(charts.size(), c.crossCharts + 3);
        for (std::size_t i = 0; i < charts.size(); ++i) {
            EXPECT_EQ(linesOf(charts[i]) > 0, i < c.crossCharts) << "chart " << i + 1;
        }
    }
}

// A chart screen's records without their times.
std::vector<std::string> withoutTimes(const std::vector<TraceRecord>& screen) {
    std::vector<std::string> records;
    for (const TraceRecord& record : screen) {
        std::string text = record.op;
        for (const auto& [name, value] : record.integers) {
            text += " " + name + "=" + std::to_string(value);
        }
        for (const auto& [name, value] : record.strings) {
            text += " " + name + "=" + value;
        }
        records.push_back(text);
    }
    return records;
}

TEST(TutorialEndToEnd, ASectionRunTwiceDrawsIdenticalCharts) {
    const std::string section = std::string("W") + keysOfSection('W');
    const TutorRun run = runTutor({.keys = kStartupKeys + section + section + "{Esc}"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto charts = chartScreens(run);
    ASSERT_EQ(charts.size(), 12U);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(withoutTimes(charts[i]), withoutTimes(charts[i + 6])) << "Example " << 117 + i;
    }
}

}  // namespace
}  // namespace smith::e2e
