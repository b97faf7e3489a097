// Fuzz target: any bytes as a one-port Touchstone file (seeds in
// tests/fuzz/corpus/touchstone). The reader must end every input with data or a problem,
// never a crash, a hang or a read out of bounds; data it gives must rise in frequency and
// give a finite load everywhere in its range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "touchstone/touchstone.h"

namespace {

void requireFiniteLoadAt(const smith::TouchstoneData& data, double frequencyMHz) {
    smith::Impedance load;
    if (!smith::measuredImpedanceAt(data, frequencyMHz, load) ||
        !std::isfinite(load.resistanceOhms) || !std::isfinite(load.reactanceOhms)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    smith::TouchstoneData data;
    smith::TouchstoneProblem problem;
    std::vector<smith::TouchstoneProblem> warnings;
    if (!smith::readTouchstone(text, data, problem, warnings)) {
        if (problem.message.empty() || !data.points.empty()) {
            std::abort();  // refused without saying why, or kept half a file
        }
        return 0;
    }
    if (data.points.empty() || !(data.referenceOhms > 0)) {
        std::abort();
    }
    for (std::size_t i = 0; i < data.points.size(); ++i) {
        if (i > 0 && !(data.points[i].frequencyMHz > data.points[i - 1].frequencyMHz)) {
            std::abort();
        }
        requireFiniteLoadAt(data, data.points[i].frequencyMHz);
    }
    const double low = data.points.front().frequencyMHz;
    const double high = data.points.back().frequencyMHz;
    requireFiniteLoadAt(data, low + (high - low) / 3);
    return 0;
}
