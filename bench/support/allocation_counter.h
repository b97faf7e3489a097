// Counts every heap allocation of the benchmark program, so a benchmark can show that
// the code it times makes none.
#pragma once

namespace smith::bench {

long allocationsSoFar();

}  // namespace smith::bench
