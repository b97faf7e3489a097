// The six sections of the tutorial and the data of their 24 worked examples.
#pragma once

#include <span>
#include <string_view>

#include "tutorial/staging.h"

namespace smith {

struct TutorialSection {
    char letter = 0;                    // the menu key
    std::string_view title{};           // as the menu lists it
    std::span<const Example> examples;  // in the order they are staged
    ExamplePage closingPage{};          // empty: the section has none
};

// All six, in the order the menu's "A" runs them.
std::span<const TutorialSection> tutorialSections();
// The section of a menu letter, or nullptr.
const TutorialSection* findSection(char letter);

}  // namespace smith
