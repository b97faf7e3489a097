// The plotted points of the handout against the screens: each CSV row, formatted as the
// chart screen formats its readouts, must equal the texts that a run of the same
// section draws at that point.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/readout_text.h"
#include "calc/readouts.h"
#include "export/handout.h"
#include "export/locus_point.h"
#include "temp_folder.h"
#include "tutorial/examples.h"
#include "tutorial_run.h"

namespace smith::testing {
namespace {

namespace fs = std::filesystem;

// One data line of the CSV. The fields stand in the order of the columns, since readCsv fills the
// struct by position; a field moved here has to move there too. The first column, the point's
// number, is checked while reading and not kept.
struct CsvRow {
    std::string part;
    double value = 0;
    double frequencyMHz = 0;
    double rOhm = 0, xOhm = 0, gMs = 0, bMs = 0;
    double gammaMag = 0, gammaAngleDeg = 0, returnLossDb = 0, vswr = 0;
    int xPx = 0, yPx = 0;
    std::array<std::string, 5> partColumns;  // a to e as written: empty where no part
};

// The whole field has to be a number: an empty one, or "12x" with its letter left over, fails the
// test. The failure does not stop the run, and the caller gets what was read so far, 0 if nothing
// was.
double number(const std::string& field) {
    double value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    EXPECT_TRUE(error == std::errc() && end == field.data() + field.size()) << field;
    return value;
}

// The point's number, the part, ten quantities from the value to the VSWR, two pixel coordinates
// and five part values: 1 + 1 + 10 + 2 + 5 = 19.
constexpr std::size_t kCsvColumns = 19;

// Empty fields count, the last one too.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // A comma ends a field, so "1,a,," gives "1", "a", "" from the loop and a last "" from the
    // push after it. Quotes have no special meaning here.
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos;
         start = comma + 1) {
        fields.push_back(line.substr(start, comma - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

// A file that can't be opened leaves the line empty, so the header check fails and no rows come
// back. The checks are EXPECT, as ASSERT can't be used in a function that returns a value.
std::vector<CsvRow> readCsv(const fs::path& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, kLocusCsvHeader);
    std::vector<CsvRow> rows;
    while (std::getline(file, line)) {
        const std::vector<std::string> f = fieldsOf(line);
        EXPECT_EQ(f.size(), kCsvColumns) << line;
        // The indexing below goes up to f[18], so a line of another length ends the reading; the
        // rows before it are still returned.
        if (f.size() != kCsvColumns) {
            break;
        }
        // Points are numbered from 1 without gaps: with three rows read, the next has to say 4.
        EXPECT_EQ(number(f[0]), static_cast<double>(rows.size() + 1));
        rows.push_back({f[1],
                        number(f[2]),
                        number(f[3]),
                        number(f[4]),
                        number(f[5]),
                        number(f[6]),
                        number(f[7]),
                        number(f[8]),
                        number(f[9]),
                        number(f[10]),
                        number(f[11]),
                        static_cast<int>(number(f[12])),
                        static_cast<int>(number(f[13])),
                        {f[14], f[15], f[16], f[17], f[18]}});
    }
    return rows;
}

// CSV numbers carry full precision and the screen's texts don't, so the two are compared after the
// same formatting.
std::string shown(double value) {
    return std::string(formatReadout(value).view());
}

// "f" marks a frequency sweep and has a slot constant of its own; other names go by their first
// letter, and a letter without a slot gives 0.
std::int16_t slotOfPart(const std::string& part) {
    return part == "f" ? kFrequencySlot : slotOfLetter(part[0]).value_or(0);
}

// The whole tutorial exported once on VGA for every case.
class LocusCsv : public ::testing::Test {
  protected:
    // GoogleTest calls this once for each suite derived from the fixture, so both parameterized
    // suites make an export of their own and their cases share it.
    static void SetUpTestSuite() {
        folder_ = new TempFolder("smith-export-csv");
        writeHandout({.folder = folder_->path() / "handout",
                      .adapter = Adapter::vga,
                      .videoConfigLetter = 'V',
                      .sections = tutorialSections()});
    }
    static void TearDownTestSuite() {
        delete folder_;
        // The pointer is shared by the derived suites, which run one after another; cleared, it
        // can't lead to the folder just deleted.
        folder_ = nullptr;
    }
    static fs::path csvOf(int number) {
        return folder_->path() / "handout" / (std::to_string(number) + "-locus.csv");
    }

    static TempFolder* folder_;
};

TempFolder* LocusCsv::folder_ = nullptr;

// The example's chart as a run of its section on the scripted PC draws it.
std::vector<Events> screenPointsOf(int number) {
    for (const TutorialSection& section : tutorialSections()) {
        for (std::size_t i = 0; i < section.examples.size(); ++i) {
            if (section.examples[i].number != number) {
                continue;
            }
            ScriptedHost host;
            startTutorialPc(host);
            // The section's keys are scripted before it starts, because runSection has the program
            // reading them until the section is over.
            typeKeysFor(host, section.letter);
            runSection(section.letter);
            return plottedPoints(chartScreens(host.events()).at(i));
        }
    }
    ADD_FAILURE() << "no example " << number;
    return {};
}

struct Sample {
    const char* name;
    int example;
    std::vector<std::string> partsInOrder;  // the stepped parts, each switch a new one
    bool admittanceShown;                   // before the last point, which shows reflection
};

// GoogleTest finds this by its name and the argument's type, and prints the sample's name in
// messages where it would otherwise dump the struct's bytes.
void PrintTo(const Sample& sample, std::ostream* out) {
    *out << sample.name;
}

class LocusCsvAgainstScreen : public LocusCsv, public ::testing::WithParamInterface<Sample> {};

TEST_P(LocusCsvAgainstScreen, EveryRowReadsAsTheScreenAtThatPoint) {
    const Sample& sample = GetParam();
    const std::vector<CsvRow> rows = readCsv(csvOf(sample.example));
    const std::vector<Events> points = screenPointsOf(sample.example);
    // Rows and points are read with the same index below, so a difference in number has to stop
    // the test here.
    ASSERT_EQ(rows.size(), points.size());

    std::vector<std::string> parts;
    int admittancePoints = 0;
    int reflectionPoints = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE("point " + std::to_string(k + 1));
        const CsvRow& row = rows[k];
        const Events& point = points[k];
        // Runs of the same part collapse into one entry: rows a, a, b, b give "a", "b". A part
        // that came back after another would be listed again.
        if (parts.empty() || parts.back() != row.part) {
            parts.push_back(row.part);
        }
        // A point's events begin with its marker, whose corner lies 2 pixels left of and 1 above
        // the plotted position: for a row at 300, 200 the bar starts at 298, 199.
        const RecordedEvent& bar = point.front();
        EXPECT_EQ(bar.x1, row.xPx - 2);
        EXPECT_EQ(bar.y1, row.yPx - 1);
        EXPECT_EQ(textAt(point, 50, 50), shown(row.rOhm));
        EXPECT_EQ(textAt(point, 50, 60), shown(row.xOhm));
        EXPECT_EQ(textAt(point, 60, partsPanelRow(slotOfPart(row.part))), shown(row.value));
        if (row.part == "f") {
            EXPECT_EQ(row.value, row.frequencyMHz);
        }
        // Admittance and reflection readouts use the same screen positions, 142, 150 and 154, 160,
        // so the label decides which columns the texts are compared with.
        if (hasText(point, "Real-Y = G = ")) {
            ++admittancePoints;
            EXPECT_EQ(textAt(point, 142, 150), shown(row.gMs));
            EXPECT_EQ(textAt(point, 154, 160), shown(row.bMs));
        }
        if (hasText(point, "Gamma Magnitude = ")) {
            ++reflectionPoints;
            EXPECT_EQ(textAt(point, 142, 150), shown(row.gammaMag));
            EXPECT_EQ(textAt(point, 154, 160), shown(row.gammaAngleDeg));
            EXPECT_EQ(textAt(point, 154, 170), shown(row.returnLossDb));
            EXPECT_EQ(textAt(point, 140, 180), shown(row.vswr));
        }
    }
    EXPECT_EQ(parts, sample.partsInOrder);
    // The counts prove that the conditional comparisons above ran at all. With admittance shown,
    // 20 rows must give 19 such points, the last one showing reflection.
    EXPECT_EQ(admittancePoints, sample.admittanceShown ? static_cast<int>(rows.size()) - 1 : 0);
    EXPECT_GE(reflectionPoints, 1);
}

INSTANTIATE_TEST_SUITE_P(Samples, LocusCsvAgainstScreen,
                         ::testing::Values(Sample{"AdmittanceReadout", 104, {"a"}, true},
                                           Sample{"SwitchSweep", 107, {"a", "b"}, false},
                                           Sample{"ReflectionReadout", 109, {"a"}, false},
                                           Sample{"FrequencySweep", 119, {"f"}, false}),
                         [](const ::testing::TestParamInfo<Sample>& row) {
                             // This becomes part of the test's name, so it has to be unique among
                             // the samples and made of letters, digits or underscores.
                             return std::string(row.param.name);
                         });

// Throws where screenPointsOf reports a failure, since there is no example a reference could be
// returned to.
const Example& exampleNumbered(int number) {
    for (const TutorialSection& section : tutorialSections()) {
        for (const Example& example : section.examples) {
            if (example.number == number) {
                return example;
            }
        }
    }
    throw std::out_of_range("no example " + std::to_string(number));
}

// A part's value at point k (from 1) by the plan: the first slot steps up to the switch
// point s, where it takes its last step; the second steps from point s + 1 on.
double plannedValue(const ExampleSetup& setup, std::int16_t slot, int k) {
    // With s = 5, a first part of 10 stepping by 2 is 10 at point 1, 18 at point 5 and still 18 at
    // point 6. The second keeps its starting value through point 5 and has taken one step at point
    // 6. Other parts never move. The setup must have a sweep switch, as it is read unchecked.
    const PartSlot& part = setup.parts[slot];
    const int s = setup.sweepSwitch->atStep;
    if (slot == setup.sweepSlot) {
        return part.value + part.step * (std::min(k, s) - 1);
    }
    if (slot == setup.sweepSwitch->toSlot) {
        return part.value + part.step * std::max(k - s, 0);
    }
    return part.value;
}

std::string partLetter(std::int16_t slot) {
    return std::string(1, slotLetter(slot));
}

// The parameter is the number of an example, which must have a sweep switch.
class LocusCsvAroundTheSwitch : public LocusCsv, public ::testing::WithParamInterface<int> {};

// Each row names the part that moved to reach it, and lists every part's value; the
// zero values the evaluation stores as 0.000001 read as the screen shows them.
TEST_P(LocusCsvAroundTheSwitch, NamesThePartThatMovedAndEveryPartsValue) {
    const ExampleSetup& setup = exampleNumbered(GetParam()).setup;
    ASSERT_TRUE(setup.sweepSwitch.has_value());
    const int s = setup.sweepSwitch->atStep;
    const std::vector<CsvRow> rows = readCsv(csvOf(GetParam()));
    // The last point looked at is s + 1, at index s, so there must be more than s rows.
    ASSERT_GT(rows.size(), static_cast<std::size_t>(s));
    for (int k = s - 1; k <= s + 1; ++k) {
        SCOPED_TRACE("point " + std::to_string(k));
        const CsvRow& row = rows[static_cast<std::size_t>(k - 1)];
        // Point s is still reached by the first part's last step; the second part's name first
        // appears at s + 1.
        const std::int16_t moved = k <= s ? setup.sweepSlot : setup.sweepSwitch->toSlot;
        EXPECT_EQ(row.part, partLetter(moved));
        EXPECT_EQ(shown(row.value), shown(plannedValue(setup, moved, k)));
        for (std::int16_t slot = 1; slot <= 5; ++slot) {
            const std::string& column = row.partColumns[static_cast<std::size_t>(slot - 1)];
            if (!setup.parts.has(slot)) {
                EXPECT_EQ(column, "") << "column " << partLetter(slot);
            } else {
                EXPECT_EQ(shown(number(column)), shown(plannedValue(setup, slot, k)))
                    << "column " << partLetter(slot);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SwitchedSweeps, LocusCsvAroundTheSwitch, ::testing::Values(107, 115, 123),
                         [](const ::testing::TestParamInfo<int>& row) {
                             return "Example" + std::to_string(row.param);
                         });

// The shortest form reads back to the very double the program computed.
TEST(LocusCsvText, NumbersReadBackToTheSameDouble) {
    // Values that a fixed number of digits would spoil: 0.1 + 0.2 is not the double 0.3, 5e-324 is
    // the smallest positive double, and 0.9999999999999997 lies just below 1.
    const LocusPoint point{.part = 'c',
                           .value = 0.1 + 0.2,
                           .frequencyMHz = 1296,
                           .rOhm = 1e-14,
                           .xOhm = -187.28921234567891,
                           .gMs = 5e-324,
                           .bMs = -0.0,
                           .gammaMag = 0.9999999999999997,
                           .gammaAngleDeg = 179.99999999999997,
                           .returnLossDb = -1e300,
                           .vswr = 6004799503160660,
                           .xPx = -32768,
                           .yPx = 286,
                           .partValues = {0.1 + 0.2, std::nullopt, -0.0, std::nullopt, 1e-6}};
    const std::string csv = locusCsv(std::span(&point, 1));
    std::string row = csv.substr(csv.find('\n') + 1);
    ASSERT_EQ(row.back(), '\n');
    // Left on, the newline would end up in the last field, which number() would then refuse.
    row.pop_back();
    const std::vector<std::string> f = fieldsOf(row);
    ASSERT_EQ(f.size(), kCsvColumns);
    EXPECT_EQ(f[1], "c");
    const double expected[] = {
        point.value, point.frequencyMHz, point.rOhm,          point.xOhm,         point.gMs,
        point.bMs,   point.gammaMag,     point.gammaAngleDeg, point.returnLossDb, point.vswr};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Compared exactly, with no tolerance. The quantities start at column 2, after the point's
        // number and the part.
        EXPECT_EQ(number(f[i + 2]), expected[i]) << f[i + 2];
    }
    EXPECT_EQ(f[3], "1296");
    EXPECT_EQ(f[12], "-32768");
    EXPECT_EQ(f[13], "286");
    EXPECT_EQ(number(f[14]), 0.1 + 0.2);
    EXPECT_EQ(f[15], "") << "no part in slot b";
    EXPECT_EQ(f[16], "-0");
    // Checked as text because -0.0 and 0.0 compare equal as numbers, so a lost sign would go
    // unnoticed. It also shows that a part of value zero is written, unlike an absent one.
    EXPECT_EQ(f[17], "");
    EXPECT_EQ(number(f[18]), 1e-6);
}

}  // namespace
}  // namespace smith::testing
