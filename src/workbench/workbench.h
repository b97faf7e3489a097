// The workbench: the student types a network into a form, runs it as the tutorial runs
// an example (schematic, then the swept chart), tunes its values live on the chart and
// saves it as a lesson file.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/form.h"

namespace smith {

// What F3 did, in the status line's words.
struct SaveOutcome {
    bool saved = false;
    std::string words;
};

// F3: the form's lesson file as workbench-NNN.toml. A host that offers files itself
// (the browser) gets it, numbered by the saves of this run; else it is written in the
// current folder under the next free number from 001, always as a new file (never
// replacing one, never through a link).
SaveOutcome saveLessonText(std::string_view text);

// Called by main before runWorkbench; the workbench starts from this form, its status
// line saying `opening` (empty: how to begin).
void prepareWorkbench(const WorkbenchForm& form, std::string opening = {});

// The whole workbench program on the emulated PC: start-up without the tutorial's pages,
// then the form. Ends only by throwing ProgramExit (Escape).
[[noreturn]] void runWorkbench();

// --- Its pieces, for the tests --------------------------------------------------------

// The help page's pages, each shown with the pager; `tabReachesTheForm`: the host
// passes Tab to the program (a browser page keeps it for moving between its controls).
std::vector<std::vector<std::string_view>> workbenchHelpPages(bool tabReachesTheForm);

// F2: the form checked as a lesson file, then run. A problem goes to the status line
// with its field selected (false, the error tone sounded); else the schematic page, the
// chart with its sweep and live tuning, and back with the tuned values in the form.
bool runForm(FormEditor& editor);

// F3: the form checked as F2 checks it, then saved; a problem is said as F2 says it and
// nothing is saved.
void saveForm(FormEditor& editor);

// Whether the form differs from the one last saved (or the one the workbench began
// with): Escape then asks before it ends.
bool formUnsaved(const WorkbenchForm& form);

// The name F3 gives the NNNth saved file.
std::string workbenchFileName(int number);

}  // namespace smith
