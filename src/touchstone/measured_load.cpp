/*
 * Keeps one file-wide pointer to the measured load in use; nested holds set it and, ending in
 * reverse order, put back what they found.
 */
#include "touchstone/measured_load.h"

namespace smith {

namespace {
const MeasuredLoad* loadInUse = nullptr;
}  // namespace

const MeasuredLoad* measuredLoadInUse() {
    return loadInUse;
}

MeasuredLoadHold::MeasuredLoadHold(const MeasuredLoad* load) : before_(loadInUse) {
    loadInUse = load;
}

MeasuredLoadHold::~MeasuredLoadHold() {
    if (holding_) {
        loadInUse = before_;
    }
}

MeasuredLoadHold::MeasuredLoadHold(MeasuredLoadHold&& other) noexcept : before_(other.before_) {
    // Only the new hold may restore; the pointer stays as it is.
    other.holding_ = false;
}

}  // namespace smith
