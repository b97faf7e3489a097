// The workbench: the student types a network into a form, runs it as the tutorial runs
// an example (schematic, then the swept chart), tunes its values live on the chart and
// saves it as a lesson file.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "workbench/form.h"

namespace smith {

// F3: the form's lesson file as workbench-NNN.toml. A host that offers files itself
// (the browser) gets it, numbered by the saves of this run; else it is written in the
// current folder under the next free number from 001, always as a new file (never
// replacing one, never through a link). Returns the status line's words for it.
std::string saveLessonText(std::string_view text);

// Called by main before runWorkbench; the workbench starts from this form.
void prepareWorkbench(const WorkbenchForm& form);

// The whole workbench program on the emulated PC: start-up without the tutorial's pages,
// then the form. Ends only by throwing ProgramExit (Escape).
[[noreturn]] void runWorkbench();

// --- Its pieces, for the tests --------------------------------------------------------

// The help page's pages, each shown with the pager.
std::span<const std::span<const std::string_view>> workbenchHelpPages();

// F2: the form checked as a lesson file, then run. A problem goes to the status line
// with its field selected (false, the error tone sounded); else the schematic page, the
// chart with its sweep and live tuning, and back with the tuned values in the form.
bool runForm(FormEditor& editor);

// The name F3 gives the NNNth saved file.
std::string workbenchFileName(int number);

}  // namespace smith
