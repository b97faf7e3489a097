// The lumped parts of a ladder: capacitor, inductor, resistor and bare reactance, each
// in series or in shunt.
#pragma once

#include "calc/part_formula.h"

namespace smith {

// The formulas of the four kinds (PartFormula): the part applied to the running impedance.
void applyCapacitor(Impedance& running, const PartSlot& part, const AnalysisFrequency& at);
void applyInductor(Impedance& running, const PartSlot& part, const AnalysisFrequency& at);
void applyResistor(Impedance& running, const PartSlot& part, const AnalysisFrequency& at);
void applyReactance(Impedance& running, const PartSlot& part, const AnalysisFrequency& at);

// A capacitor or inductor of 0 is evaluated as 0.000001 pF or nH; the records keep that
// value, so the parts panel and the sweep's next step go on from it.
inline constexpr double kZeroReactivePartValue = 0.000001;

}  // namespace smith
