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
// loadR + j loadX. Written by the staging for every example; read before every
// evaluation of a sweep step and by the schematic page. The owner of the data (a lesson
// book) keeps it while any example that names it can run.
extern const MeasuredLoad* measuredLoadInUse;

}  // namespace smith
