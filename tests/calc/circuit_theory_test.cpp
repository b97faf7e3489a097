// The ladder evaluation against textbook circuit theory in complex arithmetic, for
// networks where no floor, substitution or clamp acts.
#include <gtest/gtest.h>

#include <complex>
#include <numbers>
#include <vector>

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "calc/network.h"
#include "calc_fixture.h"

namespace smith::testing {
namespace {

using enum PartKind;

using Complex = std::complex<double>;
constexpr Complex kJ{0, 1};

// The open end of a stub is a termination of 10^6 times its line impedance, as the
// program models it; everything else is ideal.
constexpr double kOpenEndOfLineZ0 = 1e6;

// Input impedance of a lossless line, from the tangent of its electrical length. A tangent of 0
// returns the load, and a load equal to lineZ0 comes back unchanged at any length. As the tangent
// grows, 25 ohms on a 50 ohm line approaches 50 * 50 / 25 = 100 ohms.
Complex lineInput(Complex load, double lineZ0, double tangent) {
    return lineZ0 * (load + kJ * lineZ0 * tangent) / (lineZ0 + kJ * load * tangent);
}

// Adds the two admittances, so neither argument may be 0. For example, 300 and 150 ohms give 100.
Complex parallel(Complex a, Complex b) {
    return 1.0 / (1.0 / a + 1.0 / b);
}

// Input impedance of the parts in slots 1 to 5 on the load, by circuit theory.
Complex theoreticalInput(Complex load, const std::vector<PartPlacement>& parts,
                         double frequencyMHz) {
    // Radians per second from MHz. The factors 1e-12 and 1e-9 below then make capacitor values
    // picofarads and inductor values nanohenries.
    const double omega = 2 * std::numbers::pi * 1e6 * frequencyMHz;
    Complex z = load;
    for (const PartPlacement& placed : parts) {
        const PartSlot& part = placed.part;
        // A wave at v times the speed of light: a wavelength v times as long.
        const double wavelengthInches = kTutorialSpeedOfLight * part.velocityFactor / frequencyMHz;
        // Worked out for every part but used only by lines and stubs, whose value is a length in
        // inches. In the coax row, 13.4 inches at 145 MHz with factor 0.66 meets a wavelength of
        // about 53.76 inches, so the angle is about 1.566 rad, just short of a quarter wave.
        const double betaLength = 2 * std::numbers::pi * part.value / wavelengthInches;
        const double t = std::tan(betaLength);
        Complex own;
        switch (part.kind) {
            case PartKind::capacitor:
                own = 1.0 / (kJ * omega * part.value * 1e-12);
                break;
            case PartKind::inductor:
                own = kJ * omega * part.value * 1e-9;
                break;
            case PartKind::resistor:
                own = part.value;
                break;
            case PartKind::reactance:
                own = kJ * part.value;
                break;
            case PartKind::line:
                z = lineInput(z, part.lineZ0, t);
                // A line transforms the impedance behind it instead of adding one of its own, so
                // it must skip the series or parallel step after the switch.
                continue;
            case PartKind::stub:
                // A stub's link tells how its far end is terminated, not how the stub is
                // connected, so it is put in parallel here and skips the link test below. The
                // shorted form is lineInput with a load of 0.
                own = part.link == kLinkShortedStub
                          ? kJ * part.lineZ0 * t
                          : lineInput(kOpenEndOfLineZ0 * part.lineZ0, part.lineZ0, t);
                z = parallel(z, own);
                continue;
            case PartKind::wire:
            case PartKind::frequency:
                continue;  // no part
        }
        // Any link other than series counts as parallel here, so the table must give these parts
        // only 'S' or 'P'.
        z = part.link == kLinkSeries ? z + own : parallel(z, own);
    }
    return z;
}

// One network for both tests. The parts must fill slots 1, 2, 3 and so on without gaps and in
// order: the theory follows the vector's order, and the node test takes parts[node - 1] as the
// part in slot `node`.
struct NetworkCase {
    const char* name;
    Complex load;
    double frequencyMHz;
    std::vector<PartPlacement> parts;
};

// The first row by hand: 10 pF at 100 MHz is about -j159.2 ohms, which across 300 ohms gives about
// 65.9 - j124.2. The 180 nH in series add about j113.1, so the input is about 65.9 - j11.1 ohms.
const NetworkCase kNetworkCases[] = {
    {"LowPassLNetwork", {300, 0}, 100, {{1, capacitor, 'P', 10}, {2, inductor, 'S', 180}}},
    {"HighPassLNetwork", {12, 30}, 250, {{1, inductor, 'P', 40}, {2, capacitor, 'S', 8}}},
    {"FiveParts",
     {10, -15},
     1500,
     {{1, capacitor, 'S', 4.7},
      {2, inductor, 'P', 33},
      {3, line, 'S', 0.9, 0, 30},
      {4, stub, 'O', 0.6, 0, 30},
      {5, inductor, 'S', 6.8}}},
    {"ResistorsReactancesShortStub",
     {75, 20},
     300,
     {{1, resistor, 'P', 150},
      {2, reactance, 'S', -40},
      {3, reactance, 'P', 60},
      {4, resistor, 'S', 12},
      {5, stub, 'S', 2, 0, 50}}},
    {"TwoLinesBeyondAQuarterWave",
     {25, 10},
     200,
     {{1, line, 'S', 19, 0, 75},
      {2, line, 'S', 7, 0, 50},
      {3, capacitor, 'P', 2},
      {4, inductor, 'S', 50}}},
    {"CoaxLineAndStubsOfTheirVelocityFactors",
     {73, -40},
     145,
     {{1, line, 'S', 13.4, 0, 50, 0.66},
      {2, stub, 'S', 9, 0, 50, 0.8},
      {3, stub, 'O', 5, 0, 75, 0.66},
      {4, line, 'S', 30, 0, 93, 0.84}}},
};

// CalcTest's SetUp runs before each row, so no part of an earlier network stays in the shared
// circuit records.
class CircuitTheory : public CalcTest, public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(CircuitTheory, InputImpedanceAndGammaAgree) {
    const NetworkCase& network = GetParam();
    circuit.loadR = network.load.real();
    circuit.loadX = network.load.imag();
    frequencyMHz() = network.frequencyMHz;
    for (const PartPlacement& part : network.parts) {
        placePart(part);
    }
    // Reads the load, frequency and slots set above from the shared records and leaves its results
    // there too, so everything must be in place before this call.
    evaluateNetwork();

    const Complex expected = theoreticalInput(network.load, network.parts, network.frequencyMHz);
    const Complex actual{circuit.inputR, circuit.inputX};
    // The error is taken relative to the size of the whole impedance, so a resistance or reactance
    // near 0 does not tighten the limit.
    EXPECT_LT(std::abs(actual - expected) / std::abs(expected), 1e-9)
        << "evaluated " << actual << ", theory " << expected;

    // The reflection coefficient is referred to 50 ohms, whatever line impedances the network
    // uses.
    const Complex expectedGamma = (expected - 50.0) / (expected + 50.0);
    EXPECT_NEAR(circuit.gammaRe, expectedGamma.real(), 1e-9);
    EXPECT_NEAR(circuit.gammaIm, expectedGamma.imag(), 1e-9);
    EXPECT_NEAR(circuit.gammaMag, std::abs(expectedGamma), 1e-9);
}

// The impedance at every node of the same networks as values: after the load and after
// each part, the theory of the parts up to there.
TEST_P(CircuitTheory, EveryNodeIsTheTheoryOfThePartsUpToIt) {
    // This test passes the network as a value, so it needs no placePart and does not go through
    // the circuit records; load, speed and frequency must all be set in it.
    const NetworkCase& c = GetParam();
    Network network{.load = {c.load.real(), c.load.imag()}, .speedOfLight = kTutorialSpeedOfLight};
    network.slots[kFrequencySlot].value = c.frequencyMHz;
    for (const PartPlacement& placed : c.parts) {
        network.slots[static_cast<std::size_t>(placed.slot)] = placed.part;
    }
    const NodeImpedances nodes = nodeImpedances(network);
    std::vector<PartPlacement> upToNode;
    // Node 0 is the bare load. Past the last part `upToNode` stops growing, so the same impedance
    // is expected again: in a two-part row, nodes 3 and up must equal node 2, which checks that
    // empty slots pass it on unchanged.
    for (std::size_t node = 0; node <= kLastPartSlot; ++node) {
        SCOPED_TRACE(node);
        if (node > 0 && node <= c.parts.size()) {
            upToNode.push_back(c.parts[node - 1]);
        }
        const Complex expected = theoreticalInput(c.load, upToNode, c.frequencyMHz);
        const Complex actual{nodes[node].resistanceOhms, nodes[node].reactanceOhms};
        EXPECT_LT(std::abs(actual - expected) / std::abs(expected), 1e-9)
            << "evaluated " << actual << ", theory " << expected;
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, CircuitTheory, ::testing::ValuesIn(kNetworkCases), RowName{});

}  // namespace
}  // namespace smith::testing
