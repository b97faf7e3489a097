// The form on the 80x25 text screen: the fields in their places, the meaning of the
// selected one, a status line and the key line.
#pragma once

#include <cstdint>

#include "workbench/form.h"

namespace smith {

inline constexpr std::int16_t kMeaningRow = 21;
inline constexpr std::int16_t kStatusRow = 22;  // and the row below it, for a long message
inline constexpr std::int16_t kStatusRows = 2;
inline constexpr std::int16_t kKeyLineRow = 24;

struct FieldPlace {
    std::int16_t row = 0;
    std::int16_t column = 0;  // of the first character inside the brackets
    std::int16_t width = 0;
};

// Where a field stands on the form.
FieldPlace fieldPlace(FieldRef field);

// Draws the whole form, every row of the screen.
void drawFormPage(const FormEditor& editor);

}  // namespace smith
