// Where each example's sweep ends, so that a teacher can confirm a design without
// running it: "example 302: 40 points; ends at 49.9900 + j0.0600 ohms, |Γ| 0.0006, ...".
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "calc/circuit.h"
#include "touchstone/measured_load.h"
#include "tutorial/examples.h"

namespace smith {

// Keeps the three circuit records and the measured load in use while it lives, and puts
// them back when it goes, with the speed of light that lines and stubs need set
// meanwhile: for working out a network without disturbing the running one.
class KeptRecords {
  public:
    KeptRecords();
    ~KeptRecords();
    KeptRecords(const KeptRecords&) = delete;
    KeptRecords& operator=(const KeptRecords&) = delete;

  private:
    CircuitState circuit_;
    SweepPlan sweepPlan_;
    DisplayOptions displayOptions_;
    const MeasuredLoad* measuredLoad_;
};

// One line per example, in the order the menu's "A" stages them. The network is stepped
// and evaluated as the chart screen does it; the circuit records are left as they were.
std::vector<std::string> sweepEndLines(const Tutorial& tutorial);
// Those lines, each ended by a line end.
void printSweepEnds(const Tutorial& tutorial, std::ostream& out);

}  // namespace smith
