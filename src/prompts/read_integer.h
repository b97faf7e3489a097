// Integer entry on the console, as the DOS program's line input took it.
#pragma once

#include <cstdint>

namespace smith {

// Reads a decimal or "$"-hexadecimal integer; an empty line keeps the value; a bad
// one sounds the error tone, says so and reads again. Called by the menu's delay dialogue.
void readInteger(std::int16_t& variable);

}  // namespace smith
