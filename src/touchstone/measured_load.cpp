/*
 * Defines the one shared pointer to the measured load in use, null at first.
 */
#include "touchstone/measured_load.h"

namespace smith {

const MeasuredLoad* measuredLoadInUse = nullptr;

}  // namespace smith
