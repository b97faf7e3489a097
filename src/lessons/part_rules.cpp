#include "lessons/part_rules.h"

#include "calc/circuit.h"

namespace smith {

ValueRule partValueRule(char kind) {
    switch (kind) {
        case kKindCapacitor:
            return {"pF", "a capacitor's value is in pF", false};
        case kKindInductor:
            return {"nH", "an inductor's value is in nH", false};
        case kKindResistor:
            return {"ohms", "a resistor's value is in ohms", false};
        case kKindReactance:
            return {"ohms", "a reactance's value is in ohms", true};
        case kKindLine:
            return {"in", "a line's length is in inches", false};
        case kKindStub:
            return {"in", "a stub's length is in inches", false};
        default:
            return {"", "", true};
    }
}

}  // namespace smith
