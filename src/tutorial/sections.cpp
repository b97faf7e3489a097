#include "tutorial/sections.h"

#include "prompts/prompts.h"
#include "tutorial/examples.h"

namespace smith {

namespace {
// The cross belongs to the section whose examples set it: it must not follow the student
// into the charts of another section.
bool setsTargetMark(const TutorialSection& section) {
    for (const Example& example : section.examples) {
        if (example.setup.target) {
            return true;
        }
    }
    return false;
}
}  // namespace

void runSection(char sectionLetter) {
    if (const TutorialSection* section = findSection(sectionLetter)) {
        runSection(*section);
    }
}

void runSection(const TutorialSection& section, ExampleListener* listener) {
    bool first = true;
    for (const Example& example : section.examples) {
        if (listener != nullptr) {
            listener->exampleStarting(example);
        }
        stageExample(example, first);
        first = false;
    }
    if (!section.closingPage.empty()) {
        writePage(section.closingPage);
        waitPageKey();
    }
    if (setsTargetMark(section)) {
        displayOptions.showTargetMark = 0;
    }
}

}  // namespace smith
