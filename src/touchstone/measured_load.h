// A measured load as a lesson names it, and the one the example on screen uses.
#pragma once

#include <string>

#include "touchstone/touchstone.h"

namespace smith {

struct MeasuredLoad {
    std::string name;  // the file as the lesson names it: the schematic's caption
    TouchstoneData data;
};

// The load of the example on screen when it is measured, else null: its load is then
// loadR + j loadX. Read before every evaluation of a sweep step and by the schematic
// page; only a MeasuredLoadHold puts one in use.
const MeasuredLoad* measuredLoadInUse();

// Puts a measured load (or none) in use for as long as it lives, and the one before back
// when it goes, also when the program's end or the menu unwinds past it: a staged
// example holds its own from its set-up to the end of its chart, so no load outlives the
// example, nor the lesson book that keeps its data. Moving it hands the hold on.
class MeasuredLoadHold {
  public:
    explicit MeasuredLoadHold(const MeasuredLoad* load);
    ~MeasuredLoadHold();
    MeasuredLoadHold(MeasuredLoadHold&& other) noexcept;
    MeasuredLoadHold(const MeasuredLoadHold&) = delete;
    MeasuredLoadHold& operator=(const MeasuredLoadHold&) = delete;
    MeasuredLoadHold& operator=(MeasuredLoadHold&&) = delete;

  private:
    const MeasuredLoad* before_;
    bool holding_ = true;
};

}  // namespace smith
