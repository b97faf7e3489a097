// The calculator's two hot calls: one evaluation of a five-part ladder, and one readout
// text. Both run at every sweep step, and neither may touch the heap. Beside them, what a
// view of a match evaluates per frame: every node of the same network as a value, and
// the network across a band of frequencies.
#include <benchmark/benchmark.h>

#include <array>

#include "calc/circuit.h"
#include "calc/evaluate.h"
#include "calc/network.h"
#include "calc/readout_text.h"
#include "support/allocation_counter.h"

namespace {

using namespace smith;

void setPart(std::int16_t slot, PartKind kind, char link, double value, double lineZ0 = 0) {
    PartSlot& part = slotAt(slot);
    part.kind = kind;
    part.link = link;
    part.value = value;
    part.lineZ0 = lineZ0;
}

// Two lumped parts, a line, an open stub and a lumped part on a transistor's input.
void stageFivePartNetwork() {
    clearAllRecords();
    resetCircuit();
    circuit.speedOfLight = 11810.4;
    circuit.loadR = 10;
    circuit.loadX = -15;
    frequencyMHz() = 1500;
    setPart(1, PartKind::capacitor, kLinkSeries, 4.7);
    setPart(2, PartKind::inductor, kLinkShunt, 33);
    setPart(3, PartKind::line, kLinkSeries, 0.9, 30);
    setPart(4, PartKind::stub, kLinkOpenStub, 0.6, 30);
    setPart(5, PartKind::capacitor, kLinkShunt, 3.6);
}

void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(bench::allocationsSoFar() - before),
                           benchmark::Counter::kAvgIterations);
}

void evaluateFivePartNetwork(benchmark::State& state) {
    stageFivePartNetwork();
    const long before = bench::allocationsSoFar();
    for (auto _ : state) {
        evaluateNetwork();
        benchmark::DoNotOptimize(circuit.gammaAngleRad);
    }
    reportAllocations(state, before);
}
BENCHMARK(evaluateFivePartNetwork);

void nodesOfFivePartNetwork(benchmark::State& state) {
    stageFivePartNetwork();
    const Network network = networkOfCircuit();
    const long before = bench::allocationsSoFar();
    for (auto _ : state) {
        NodeImpedances nodes = nodeImpedances(network);
        benchmark::DoNotOptimize(nodes);
    }
    reportAllocations(state, before);
}
BENCHMARK(nodesOfFivePartNetwork);

// 101 frequencies across 1400 to 1600 MHz, each a copy of the network.
void bandOfFivePartNetwork(benchmark::State& state) {
    constexpr int kBandPoints = 101;
    constexpr double kLowMHz = 1400;
    constexpr double kStepMHz = 2;
    stageFivePartNetwork();
    const Network network = networkOfCircuit();
    const long before = bench::allocationsSoFar();
    for (auto _ : state) {
        for (int point = 0; point < kBandPoints; ++point) {
            Impedance input = inputImpedance(atFrequency(network, kLowMHz + kStepMHz * point));
            benchmark::DoNotOptimize(input);
        }
    }
    reportAllocations(state, before);
}
BENCHMARK(bandOfFivePartNetwork)->Unit(benchmark::kMicrosecond);

// Values of the kinds a chart screen shows: impedances, millisiemens, angles, losses.
constexpr std::array<double, 8> kReadoutValues = {50.0,     -110.9412, 3237.5617, 0.3333333,
                                                  214.5848, -9.5424,   1e12,      -0.0004};

void formatTypicalReadouts(benchmark::State& state) {
    std::size_t next = 0;
    const long before = bench::allocationsSoFar();
    for (auto _ : state) {
        ReadoutText text = formatReadout(kReadoutValues[next]);
        benchmark::DoNotOptimize(text);
        next = (next + 1) % kReadoutValues.size();
    }
    reportAllocations(state, before);
}
BENCHMARK(formatTypicalReadouts);

}  // namespace
