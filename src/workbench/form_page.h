// The form on the 80x25 text screen: the fields in their places, the meaning of the
// selected one, a status line and the key line.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/keyboard.h"
#include "workbench/form.h"

namespace smith {

inline constexpr std::int16_t kMeaningRow = 21;
inline constexpr std::int16_t kStatusRow = 22;  // and the row below it, for a long message
inline constexpr std::int16_t kStatusRows = 2;
inline constexpr std::int16_t kKeyLineRow = 24;

// A function key of the form, by the name its key line gives it.
struct FormFunctionKey {
    std::uint8_t scanCode;
    std::string_view name;
};
inline constexpr std::array kFormFunctionKeys{FormFunctionKey{kScanF1, "Help"},
                                              FormFunctionKey{kScanF2, "Run"},
                                              FormFunctionKey{kScanF3, "Save"}};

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
