// The transmission-line parts of a ladder: a lossless line in cascade and a lossless
// shorted or open stub in shunt.
#pragma once

#include "calc/part_formula.h"

namespace smith {

// The formulas of the two kinds (PartFormula): the part applied to the running impedance.
void applyLine(Impedance& running, const PartSlot& part, const AnalysisFrequency& at);
void applyStub(Impedance& running, const PartSlot& part, const AnalysisFrequency& at);

}  // namespace smith
