// The form as a lesson file and back. Running, checking and saving all go through the
// text, so the form is checked in the words of --check-lessons and runs exactly as a
// lesson example with its values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tutorial/examples.h"
#include "workbench/form.h"

namespace smith {

// The section and example the form becomes.
inline constexpr char kWorkbenchSectionKey = 'X';
inline constexpr std::string_view kWorkbenchTitle = "Workbench";
inline constexpr std::int16_t kWorkbenchExampleNumber = 1;

struct FormLessonText {
    std::string text;
    // The field each line of the text (from line 1) holds; nullopt: no field's.
    std::vector<std::optional<FieldRef>> lineFields;

    // The field of a problem's line, if that line holds one.
    std::optional<FieldRef> fieldOfLine(int line) const;
};

// The form as a lesson file of one section and one example, with a page that describes
// the network.
FormLessonText formLessonText(const WorkbenchForm& form);

// The form that an example's set-up fills in: the first example of a file --explore reads.
// A measured load keeps the name the lesson gives it.
WorkbenchForm formFromSetup(const ExampleSetup& setup);

}  // namespace smith
