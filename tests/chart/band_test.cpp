// The band a match holds: its edges on the measured dipole against the test's own
// reading of the file and its own circuit theory, the lines' words, and the band page.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "calc/circuit.h"
#include "chart/band_page.h"
#include "chart/band_sweep.h"
#include "chart/match_drawings.h"
#include "chart_pc.h"
#include "touchstone/touchstone.h"

namespace smith {
namespace {

using Complex = std::complex<double>;

const std::filesystem::path kDipole =
    std::filesystem::path(SMITH_SOURCE_DIR) / "examples/dipole.s1p";

// The file as the test reads it: "MHz S RI R 50", a frequency and Gamma's parts a line.
struct Sample {
    double mhz;
    Complex gamma;
};

std::vector<Sample> readDipole() {
    std::ifstream file(kDipole);
    std::vector<Sample> points;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '!' || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        double mhz = 0, re = 0, im = 0;
        if (fields >> mhz >> re >> im) {
            points.push_back({mhz, {re, im}});
        }
    }
    return points;
}

// The dipole behind the exercise's solution: a shunt capacitor of 12.8 pF across it, an
// inductor of 38.8 nH in series in front; Gamma interpolated between the file's points.
double ownVswr(const std::vector<Sample>& points, double mhz) {
    std::size_t above = 1;
    while (above + 1 < points.size() && points[above].mhz < mhz) {
        ++above;
    }
    const Sample& a = points[above - 1];
    const Sample& b = points[above];
    const Complex gamma = a.gamma + (mhz - a.mhz) / (b.mhz - a.mhz) * (b.gamma - a.gamma);
    const double omega = 2 * std::numbers::pi * mhz * 1e6;
    Complex z = 50.0 * (1.0 + gamma) / (1.0 - gamma);
    z = 1.0 / (1.0 / z + Complex(0, omega * 12.8e-12));
    z += Complex(0, omega * 38.8e-9);
    const double magnitude = std::abs((z - 50.0) / (z + 50.0));
    return (1 + magnitude) / (1 - magnitude);
}

// Where the VSWR crosses `threshold` on either side of 145 MHz, by bisection.
std::pair<double, double> ownEdges(const std::vector<Sample>& points, double threshold) {
    const auto crossing = [&](double inside, double outside) {
        for (int i = 0; i < 60; ++i) {
            const double middle = (inside + outside) / 2;
            (ownVswr(points, middle) < threshold ? inside : outside) = middle;
        }
        return (inside + outside) / 2;
    };
    return {crossing(145, 130), crossing(145, 160)};
}

Network dipoleNetwork(const TouchstoneData& data) {
    Network network;
    network.measuredLoad = &data;
    network.slots[1] = {.kind = PartKind::capacitor, .link = kLinkShunt, .value = 12.8};
    network.slots[2] = {.kind = PartKind::inductor, .link = kLinkSeries, .value = 38.8};
    network.slots[kFrequencySlot].value = 145;
    return network;
}

TEST(Band, TheEdgesOnTheMeasuredDipoleAreTheTestsOwn) {
    TouchstoneData data;
    TouchstoneProblem problem;
    std::vector<TouchstoneProblem> warnings;
    ASSERT_TRUE(readTouchstoneFile(kDipole, data, problem, warnings)) << problem.message;
    const Network network = dipoleNetwork(data);
    const FrequencyRange range = bandRange(network);
    EXPECT_EQ(range.lowMHz, 130);
    EXPECT_EQ(range.highMHz, 160);
    std::vector<double> vswr(585);
    sampleVswr(network, range, vswr);
    const std::vector<Sample> points = readDipole();
    for (double threshold : {1.5, 2.0}) {
        SCOPED_TRACE(threshold);
        const Band band = bandBelow(network, range, vswr, threshold);
        ASSERT_EQ(band.reach, BandReach::part);
        const auto [low, high] = ownEdges(points, threshold);
        EXPECT_NEAR(band.lowMHz, low, 0.005);
        EXPECT_NEAR(band.highMHz, high, 0.005);
        EXPECT_LT(low, 145);
        EXPECT_GT(high, 145);
    }
}

TEST(Band, TheLinesSayWhereTheVswrStaysBelowEachThreshold) {
    struct Case {
        const char* name;
        double threshold;
        Band band;
        const char* line;
    } cases[] = {
        {"APart",
         1.5,
         {BandReach::part, 142.5, 147.5},
         "VSWR below 1.5 from 142.50 to 147.50 MHz (5.00 MHz, 3.4 %)"},
        {"TwoPointZero",
         2,
         {BandReach::part, 99.996, 100.004},
         "VSWR below 2.0 from 100.00 to 100.00 MHz (0.01 MHz, 0.0 %)"},
        {"AGoalOfItsOwn",
         1.2222222,
         {BandReach::part, 10, 30},
         "VSWR below 1.22 from 10.00 to 30.00 MHz (20.00 MHz, 100.0 %)"},
        {"Nowhere", 1.5, {}, "VSWR below 1.5 nowhere in this range"},
        {"TheWholeRange",
         2,
         {BandReach::wholeRange, 130, 160},
         "VSWR below 2.0 in the whole range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bandLine(c.threshold, c.band).view(), c.line);
    }
}

// A fixed load: half to one and a half times the frequency. A load matched everywhere
// holds the whole range; one matched nowhere has no band.
TEST(Band, AFixedLoadSpansHalfToOneAndAHalfTimesTheFrequency) {
    Network matched;
    matched.slots[kFrequencySlot].value = 200;
    const FrequencyRange range = bandRange(matched);
    EXPECT_FALSE(range.measured);
    EXPECT_EQ(range.lowMHz, 100);
    EXPECT_EQ(range.highMHz, 300);
    std::vector<double> vswr(100);
    sampleVswr(matched, range, vswr);
    EXPECT_EQ(bandBelow(matched, range, vswr, 1.5).reach, BandReach::wholeRange);
    Network open = matched;
    open.load = {1e6, 0};
    sampleVswr(open, range, vswr);
    EXPECT_EQ(bandBelow(open, range, vswr, 2).reach, BandReach::nowhere);
}

// The page: a point of the curve in every column of the graph, the lines under it, the
// goal's line too, and any key back.
TEST(Band, ThePageHasAPointAtEveryColumnAndALineForEachThreshold) {
    testing::ChartHost host(testing::kVga.adapter);
    testing::startPcAfterStartUp(host, testing::kVga);
    resetCircuit();
    slotAt(1) = {.kind = PartKind::inductor, .link = kLinkSeries, .value = 30};
    showChartDrawings({});
    showGoalCircle(0.1);
    host.typeCodes({kKeyEscape});
    EXPECT_EQ(testing::runUntilExit(showBandPage), -1) << "Escape goes back too";
    std::vector<bool> columns(640, false);
    for (const testing::RecordedEvent& pixel : host.eventsOf(TraceOp::putPixel)) {
        if (pixel.color == 14) {
            columns[static_cast<std::size_t>(pixel.x1)] = true;
        }
    }
    for (int column = 48; column <= 632; ++column) {
        EXPECT_TRUE(columns[static_cast<std::size_t>(column)]) << column;
    }
    std::vector<std::string> lines;
    for (const testing::RecordedEvent& text : host.eventsOf(TraceOp::outText)) {
        if (text.text.starts_with("VSWR below")) {
            lines.push_back(text.text);
        }
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].starts_with("VSWR below 1.5 "));
    EXPECT_TRUE(lines[1].starts_with("VSWR below 2.0 "));
    EXPECT_TRUE(lines[2].starts_with("VSWR below 1.22 ")) << "the goal's |Gamma| of 0.1";
}

}  // namespace
}  // namespace smith
