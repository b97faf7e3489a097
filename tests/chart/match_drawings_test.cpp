// The drawings of how a match is built, checked against circuit theory of the test's
// own: the admittance grid's dots on their seven circles, the path's pixels on the circles
// of their parts with its ends and nodes where the network puts them, the VSWR and goal
// circles' radius, the node table's figures, and each drawing taken off leaving the chart
// as it was.
#include "chart/match_drawings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "chart/admittance_grid.h"
#include "chart/live_tuning.h"
#include "chart/node_table.h"
#include "chart/sweep_plot.h"
#include "chart_pc.h"
#include "platform/graphics.h"

namespace smith {
namespace {

using Complex = std::complex<double>;
using testing::VideoSetup;

// The colours the drawings are told apart by on a colour card.
constexpr int kAdmittanceGridColor = 11;
constexpr int kPathColor = 14;
constexpr int kNodeMarkColor = 15;
constexpr int kVswrColor = 10;
constexpr int kGoalColor = 13;

constexpr double kChartZ0 = 50;
constexpr double kSpeedOfLightInchesPerUs = 11810.4;

// --- The chart's geometry and circuit theory, as the test works them out -------------

struct Point {
    double x;
    double y;
};

Point screenOf(Complex gamma, double verticalScale) {
    return {432 + 202.3 * gamma.real(), (100 - 85 * gamma.imag()) * verticalScale};
}

Complex gammaOf(Complex z) {
    return (z - kChartZ0) / (z + kChartZ0);
}

// A curve of the chart as dense points on the screen: a parameter from 0 to 1.
std::vector<Point> samples(const std::function<Complex(double)>& curve, double verticalScale) {
    constexpr int kSamples = 8000;  // a tenth of a pixel apart round the whole chart
    std::vector<Point> points;
    points.reserve(kSamples + 1);
    for (int i = 0; i <= kSamples; ++i) {
        points.push_back(screenOf(curve(static_cast<double>(i) / kSamples), verticalScale));
    }
    return points;
}

// A circle of Gamma, whole.
std::vector<Point> circle(Complex centre, double radius, double verticalScale) {
    return samples([=](double t) { return centre + std::polar(radius, 2 * std::numbers::pi * t); },
                   verticalScale);
}

double distanceTo(const std::vector<Point>& curve, double x, double y) {
    double nearest = INFINITY;
    for (const Point& p : curve) {
        nearest = std::min(nearest, std::hypot(p.x - x, p.y - y));
    }
    return nearest;
}

double perimeterOf(const std::vector<Point>& curve) {
    double length = 0;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        length += std::hypot(curve[i].x - curve[i - 1].x, curve[i].y - curve[i - 1].y);
    }
    return length;
}

// The circles of constant resistance, conductance, reactance and susceptance through a
// point, normalised to the chart's Z0.
std::vector<Point> constantR(Complex z, double vs) {
    const double r = z.real() / kChartZ0;
    return circle({r / (1 + r), 0}, 1 / (1 + r), vs);
}
std::vector<Point> constantG(Complex z, double vs) {
    const double g = (kChartZ0 / z).real();
    return circle({-g / (1 + g), 0}, 1 / (1 + g), vs);
}
std::vector<Point> constantX(Complex z, double vs) {
    const double x = z.imag() / kChartZ0;
    return circle({1, 1 / x}, 1 / std::fabs(x), vs);
}
std::vector<Point> constantB(Complex z, double vs) {
    const double b = (kChartZ0 / z).imag();
    return circle({-1, -1 / b}, 1 / std::fabs(b), vs);
}
// The circle a line of its own impedance turns a point round: constant |Gamma| against
// the line's impedance, seen on the chart's.
std::vector<Point> lineCircle(Complex z, double lineZ0, double vs) {
    const double radius = std::abs((z - lineZ0) / (z + lineZ0));
    return samples(
        [=](double t) {
            const Complex gammaLine = std::polar(radius, 2 * std::numbers::pi * t);
            return gammaOf(lineZ0 * (1.0 + gammaLine) / (1.0 - gammaLine));
        },
        vs);
}

double omegaOf(double mhz) {
    return 2 * std::numbers::pi * mhz * 1e6;
}

double lineTangent(double inches, double mhz) {
    return std::tan(2 * std::numbers::pi * inches * mhz / kSpeedOfLightInchesPerUs);
}

// One part of a network: how it changes the impedance, and the circle it moves along.
struct TestPart {
    std::int16_t slot;
    PartSlot record;
    std::function<Complex(Complex)> apply;
    std::function<std::vector<Point>(Complex, double)> circleThrough;
};

struct TestNetwork {
    const char* name;
    Complex load;
    double mhz;
    std::vector<TestPart> parts;
};

TestPart shuntCapacitor(std::int16_t slot, double pf, double mhz) {
    return {slot,
            {.kind = PartKind::capacitor, .link = kLinkShunt, .value = pf},
            [=](Complex z) { return 1.0 / (1.0 / z + Complex(0, omegaOf(mhz) * pf * 1e-12)); },
            constantG};
}
TestPart seriesInductor(std::int16_t slot, double nh, double mhz) {
    return {slot,
            {.kind = PartKind::inductor, .link = kLinkSeries, .value = nh},
            [=](Complex z) { return z + Complex(0, omegaOf(mhz) * nh * 1e-9); },
            constantR};
}
TestPart seriesResistor(std::int16_t slot, double ohms) {
    return {slot,
            {.kind = PartKind::resistor, .link = kLinkSeries, .value = ohms},
            [=](Complex z) { return z + ohms; },
            constantX};
}
TestPart shuntResistor(std::int16_t slot, double ohms) {
    return {slot,
            {.kind = PartKind::resistor, .link = kLinkShunt, .value = ohms},
            [=](Complex z) { return 1.0 / (1.0 / z + 1.0 / ohms); },
            constantB};
}
TestPart line(std::int16_t slot, double inches, double lineZ0, double mhz) {
    return {slot,
            {.kind = PartKind::line, .value = inches, .lineZ0 = lineZ0},
            [=](Complex z) {
                const Complex jt(0, lineTangent(inches, mhz));
                return lineZ0 * (z + lineZ0 * jt) / (lineZ0 + z * jt);
            },
            [=](Complex z, double vs) { return lineCircle(z, lineZ0, vs); }};
}
TestPart shortedStub(std::int16_t slot, double inches, double stubZ0, double mhz) {
    return {slot,
            {.kind = PartKind::stub, .link = kLinkShortedStub, .value = inches, .lineZ0 = stubZ0},
            [=](Complex z) {
                const Complex stub(0, stubZ0 * lineTangent(inches, mhz));
                return 1.0 / (1.0 / z + 1.0 / stub);
            },
            constantG};
}

// The three networks of the issue: an L-match of 100 + j50 ohms at 100 MHz, a line and
// shorted stub match of 25 - j40 ohms at 500 MHz, and a series resistor, a line of 75
// ohms and a shunt resistor.
std::vector<TestNetwork> testNetworks() {
    return {
        {"LMatch", {100, 50}, 100, {shuntCapacitor(1, 21.96, 100), seriesInductor(2, 97.46, 100)}},
        {"LineAndShortedStub",
         {25, -40},
         500,
         {line(1, 0.9767, 50, 500), shortedStub(2, 2.4181, 50, 500)}},
        {"ResistorsAndA75OhmLine",
         {20, 10},
         300,
         {seriesResistor(1, 10), line(2, 5, 75, 300), shuntResistor(4, 100)}},
    };
}

// The impedance at the load and after each part, in ladder order.
std::vector<Complex> nodesOf(const TestNetwork& network) {
    std::vector<Complex> nodes{network.load};
    for (const TestPart& part : network.parts) {
        nodes.push_back(part.apply(nodes.back()));
    }
    return nodes;
}

// --- The chart on the emulated PC -------------------------------------------------------

struct Pixel {
    int x;
    int y;
    bool operator<(const Pixel& other) const { return x != other.x ? x < other.x : y < other.y; }
    bool operator==(const Pixel&) const = default;
};

class DrawingsTest : public ::testing::TestWithParam<VideoSetup> {
  protected:
    void SetUp() override { start(GetParam()); }

    void start(const VideoSetup& video) {
        host = std::make_unique<testing::ChartHost>(video.adapter);
        testing::startPcAfterStartUp(*host, video);
        verticalScale = video.verticalScale;
        showChartDrawings({});
    }

    // The network in the records, its chart drawn with its one point.
    void stage(const TestNetwork& network) {
        resetCircuit();
        circuit.loadR = network.load.real();
        circuit.loadX = network.load.imag();
        frequencyMHz() = network.mhz;
        for (const TestPart& part : network.parts) {
            slotAt(part.slot) = part.record;
        }
        sweepPlan.sweepSlot = 1;
        sweepPlan.shownSlot = 1;
        drawChartScreen();
        plotNetworkPoint();
        host->clearEvents();
    }

    std::vector<Pixel> pixelsIn(int color) const {
        std::vector<Pixel> pixels;
        for (const testing::RecordedEvent& event : host->eventsOf(TraceOp::putPixel)) {
            if (event.color == color) {
                pixels.push_back({event.x1, event.y1});
            }
        }
        return pixels;
    }

    std::unique_ptr<testing::ChartHost> host;
    double verticalScale = 1;
};

// --- The admittance grid -----------------------------------------------------------------

TEST_P(DrawingsTest, EveryAdmittanceDotLiesWithinAPixelOfItsSevenCircles) {
    resetCircuit();
    drawChartScreen();
    plotNetworkPoint();
    host->clearEvents();
    toggleChartDrawing(ChartView::admittanceGrid);
    const double vs = verticalScale;
    const std::vector<std::vector<Point>> curves{
        circle({-1.0 / 3, 0}, 2.0 / 3, vs),
        circle({-0.5, 0}, 0.5, vs),          // g = 0.5, 1
        circle({-2.0 / 3, 0}, 1.0 / 3, vs),  // g = 2
        circle({-1, -2}, 2, vs),
        circle({-1, -1}, 1, vs),  // b = +0.5, +1
        circle({-1, 2}, 2, vs),
        circle({-1, 1}, 1, vs),  // b = -0.5, -1
    };
    const std::vector<Pixel> dots = pixelsIn(kAdmittanceGridColor);
    std::vector<int> onCurve(curves.size(), 0);
    for (const Pixel& dot : dots) {
        std::size_t nearest = 0;
        double distance = INFINITY;
        for (std::size_t c = 0; c < curves.size(); ++c) {
            if (const double d = distanceTo(curves[c], dot.x, dot.y); d < distance) {
                distance = d;
                nearest = c;
            }
        }
        EXPECT_LE(distance, 1.0) << "a dot at " << dot.x << ", " << dot.y;
        ++onCurve[nearest];
        // Inside the chart, where the impedance grid is.
        const Complex gamma((dot.x - 432) / 202.3, (100 * vs - dot.y) / (85 * vs));
        EXPECT_LE(std::abs(gamma), 1.02) << dot.x << ", " << dot.y;
    }
    for (std::size_t c = 0; c < curves.size(); ++c) {
        EXPECT_GE(onCurve[c], 25) << "circle or arc " << c << " is hardly drawn";
    }
    // The texts are the labels, clear of the impedance grid's.
    std::set<std::string> labels;
    for (const testing::RecordedEvent& text : host->eventsOf(TraceOp::outText)) {
        labels.insert(text.text);
        EXPECT_FALSE(touchesChartText(text.x1, text.y1, text.x1 + 8 * int(text.text.size()) - 1,
                                      text.y1 + 7))
            << text.text;
    }
    EXPECT_EQ(labels,
              (std::set<std::string>{"g=0.5", "g=1", "g=2", "b=0.5", "b=1", "b=-0.5", "b=-1"}));
}

// Under the locus and the impedance grid: no pixel that was not background changes.
TEST_P(DrawingsTest, TheAdmittanceGridLiesUnderWhatTheChartShows) {
    stage(testNetworks()[0]);
    const Framebuffer before = framebuffer();
    toggleChartDrawing(ChartView::admittanceGrid);
    const Framebuffer& after = framebuffer();
    int drawn = 0;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            if (before.at(x, y) != after.at(x, y)) {
                ++drawn;
                const bool label = touchesAdmittanceLabel(x, y, x, y);
                EXPECT_TRUE(before.at(x, y) == 0 || label) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(drawn, 250);
}

// --- The path -------------------------------------------------------------------------------

TEST_P(DrawingsTest, ThePathRunsOnEachPartsCircleFromTheLoadToTheInput) {
    for (const TestNetwork& network : testNetworks()) {
        SCOPED_TRACE(network.name);
        stage(network);
        toggleChartDrawing(ChartView::path);
        const std::vector<Complex> nodes = nodesOf(network);
        const std::vector<Pixel> arcs = pixelsIn(kPathColor);
        ASSERT_FALSE(arcs.empty());

        // The ends: the load's point, and the input's, where the bar stands.
        const Point load = screenOf(gammaOf(nodes.front()), verticalScale);
        EXPECT_LE(std::fabs(arcs.front().x - load.x), 0.5);
        EXPECT_LE(std::fabs(arcs.front().y - load.y), 0.5);
        EXPECT_EQ(arcs.back(), (Pixel{displayOptions.markerX, displayOptions.markerY}));
        const Point input = screenOf(gammaOf(nodes.back()), verticalScale);
        EXPECT_LE(std::fabs(arcs.back().x - input.x), 0.5);
        EXPECT_LE(std::fabs(arcs.back().y - input.y), 0.5);

        // Each part's arc, from its start node to its end node, on its circle, connected,
        // and the short way: less than half its circle.
        std::size_t at = 0;
        for (std::size_t p = 0; p < network.parts.size(); ++p) {
            SCOPED_TRACE(network.parts[p].slot);
            const std::vector<Point> own = network.parts[p].circleThrough(nodes[p], verticalScale);
            const Point end = screenOf(gammaOf(nodes[p + 1]), verticalScale);
            const std::size_t first = at;
            bool reachedEnd = false;
            for (; at < arcs.size() && !reachedEnd; ++at) {
                EXPECT_LE(distanceTo(own, arcs[at].x, arcs[at].y), 1.0)
                    << "a pixel at " << arcs[at].x << ", " << arcs[at].y;
                if (at > first) {
                    EXPECT_LE(std::max(std::abs(arcs[at].x - arcs[at - 1].x),
                                       std::abs(arcs[at].y - arcs[at - 1].y)),
                              1);
                }
                reachedEnd =
                    std::fabs(arcs[at].x - end.x) <= 0.5 && std::fabs(arcs[at].y - end.y) <= 0.5;
            }
            EXPECT_TRUE(reachedEnd) << "the arc does not reach its end node";
            EXPECT_LT(static_cast<double>(at - first), perimeterOf(own) / 2);
        }
        EXPECT_EQ(at, arcs.size()) << "pixels after the input";

        // A mark at every node: a plus of white pixels round the node's point.
        const std::vector<Pixel> marks = pixelsIn(kNodeMarkColor);
        const std::set<Pixel> markSet(marks.begin(), marks.end());
        for (const Complex& node : nodes) {
            const Point point = screenOf(gammaOf(node), verticalScale);
            const Pixel centre{static_cast<int>(std::lround(point.x)),
                               static_cast<int>(std::lround(point.y))};
            bool marked = false;
            for (int dx = -1; dx <= 1 && !marked; ++dx) {
                for (int dy = -1; dy <= 1 && !marked; ++dy) {
                    const Pixel c{centre.x + dx, centre.y + dy};
                    marked = markSet.contains({c.x - 2, c.y}) && markSet.contains({c.x + 2, c.y}) &&
                             markSet.contains({c.x, c.y - 1}) && markSet.contains({c.x, c.y + 1});
                }
            }
            EXPECT_TRUE(marked) << "no mark at " << point.x << ", " << point.y;
        }
        // Lettered L, then each part's slot letter.
        std::string letters;
        for (const testing::RecordedEvent& text : host->eventsOf(TraceOp::outText)) {
            letters += text.text;
        }
        std::string expected = "L";
        for (const TestPart& part : network.parts) {
            expected += slotLetter(part.slot);
        }
        EXPECT_EQ(letters, expected);
        toggleChartDrawing(ChartView::path);
    }
}

// The nodes are the impedances the readouts show: the input's R and X beside the chart,
// every node's figures on the node table.
TEST_P(DrawingsTest, TheNodesAreTheImpedancesTheReadoutsShow) {
    for (const TestNetwork& network : testNetworks()) {
        SCOPED_TRACE(network.name);
        stage(network);
        const std::vector<Complex> nodes = nodesOf(network);
        EXPECT_NEAR(circuit.inputR, nodes.back().real(), 1e-6);
        EXPECT_NEAR(circuit.inputX, nodes.back().imag(), 1e-6);
        const NodeTable table = nodeTable(networkOfCircuit(), "");
        std::vector<std::string> lines;
        for (std::size_t line = 0; line < table.count; ++line) {
            lines.emplace_back(table.lines[line].view());
        }
        std::size_t node = 0;
        for (std::size_t at = 0; at + 1 < lines.size() && node < nodes.size(); ++at) {
            const char letter = node == 0 ? 'L' : slotLetter(network.parts[node - 1].slot);
            if (lines[at].rfind(std::string("  ") + letter + "  ", 0) != 0) {
                continue;
            }
            std::istringstream figures(lines[at + 1]);
            double r = 0, x = 0, g = 0, b = 0, magnitude = 0, angle = 0, vswr = 0;
            ASSERT_TRUE(figures >> r >> x >> g >> b >> magnitude >> angle >> vswr) << lines[at + 1];
            const Complex z = nodes[node];
            const Complex y = 1000.0 / z;
            const Complex gamma = gammaOf(z);
            EXPECT_NEAR(r, z.real(), 1e-4);
            EXPECT_NEAR(x, z.imag(), 1e-4);
            EXPECT_NEAR(g, y.real(), 1e-4);
            EXPECT_NEAR(b, y.imag(), 1e-4);
            EXPECT_NEAR(magnitude, std::abs(gamma), 1e-4);
            const double degrees = std::fmod(std::arg(gamma) * 180 / std::numbers::pi + 360, 360);
            EXPECT_NEAR(angle, degrees, 1e-3);
            EXPECT_NEAR(vswr, (1 + std::abs(gamma)) / (1 - std::abs(gamma)), 1e-3);
            ++node;
        }
        EXPECT_EQ(node, nodes.size()) << "a node missing from the table";
        EXPECT_NE(lines[lines.size() - 4].find(": the input"), std::string::npos)
            << "the last node is the input";
    }
}

// --- The circles of constant VSWR -------------------------------------------------------

TEST_P(DrawingsTest, TheVswrCirclePassesThroughThePointAndTheGoalCircleAtItsLimit) {
    const TestNetwork network = testNetworks()[2];
    stage(network);
    showGoalCircle(0.1);
    toggleChartDrawing(ChartView::vswrCircle);
    const double radius = std::abs(gammaOf(nodesOf(network).back()));
    for (const auto& [color, r] : {std::pair{kVswrColor, radius}, std::pair{kGoalColor, 0.1}}) {
        SCOPED_TRACE(color);
        const std::vector<Point> own = circle({0, 0}, r, verticalScale);
        const std::vector<Pixel> pixels = pixelsIn(color);
        for (const Pixel& pixel : pixels) {
            EXPECT_LE(distanceTo(own, pixel.x, pixel.y), 1.0) << pixel.x << ", " << pixel.y;
        }
        // A dotted or dashed circle all round.
        EXPECT_GT(static_cast<double>(pixels.size()), perimeterOf(own) / 6);
    }
    const Pixel point{displayOptions.markerX, displayOptions.markerY};
    const std::vector<Point> own = circle({0, 0}, radius, verticalScale);
    EXPECT_LE(distanceTo(own, point.x, point.y), 1.0) << "the circle misses the point";
}

// --- Taken off again ---------------------------------------------------------------------

bool sameScreen(const Framebuffer& a, const Framebuffer& b) {
    return a.width == b.width && a.height == b.height &&
           std::equal(a.pixels.begin(), a.pixels.begin() + a.width * a.height, b.pixels.begin());
}

TEST_P(DrawingsTest, EachDrawingSwitchedOnAndOffLeavesTheChartAsItWas) {
    constexpr ChartView kDrawings[] = {ChartView::admittanceGrid, ChartView::path,
                                       ChartView::vswrCircle};
    stage(testNetworks()[2]);  // a circle of VSWR 1.5, clear of the point's bar
    const Framebuffer plain = framebuffer();
    for (ChartView drawing : kDrawings) {
        toggleChartDrawing(drawing);
        EXPECT_FALSE(sameScreen(framebuffer(), plain));
        toggleChartDrawing(drawing);
        EXPECT_TRUE(sameScreen(framebuffer(), plain)) << static_cast<int>(drawing);
    }
    // All three on, then off in another order, the one under the others first.
    for (ChartView drawing : kDrawings) {
        toggleChartDrawing(drawing);
    }
    const Framebuffer allOn = framebuffer();
    toggleChartDrawing(ChartView::admittanceGrid);
    toggleChartDrawing(ChartView::admittanceGrid);
    EXPECT_TRUE(sameScreen(framebuffer(), allOn)) << "the grid again, under the others";
    toggleChartDrawing(ChartView::admittanceGrid);
    toggleChartDrawing(ChartView::vswrCircle);
    toggleChartDrawing(ChartView::path);
    EXPECT_TRUE(sameScreen(framebuffer(), plain));
}

// Redrawn at every tuning step: tuning with the drawings on, then switching them off,
// leaves the chart the same tuning leaves without them.
TEST_P(DrawingsTest, TuningWithTheDrawingsOnLeavesNothingBehind) {
    const auto tuned = [&](bool drawings) {
        stage(testNetworks()[0]);
        sweepPlan.shownSlot = 2;
        if (drawings) {
            toggleChartDrawing(ChartView::admittanceGrid);
            toggleChartDrawing(ChartView::path);
            toggleChartDrawing(ChartView::vswrCircle);
        }
        beginTuning();
        for (int steps : {10, 10, -3, 10}) {
            EXPECT_TRUE(tuneShownSlot(steps));
        }
        if (drawings) {
            toggleChartDrawing(ChartView::path);
            toggleChartDrawing(ChartView::vswrCircle);
            toggleChartDrawing(ChartView::admittanceGrid);
        }
        return framebuffer();
    };
    const Framebuffer without = tuned(false);
    EXPECT_TRUE(sameScreen(tuned(true), without));
}

INSTANTIATE_TEST_SUITE_P(Adapters, DrawingsTest,
                         ::testing::Values(testing::kVga, testing::kCga, testing::kHercules),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace smith
