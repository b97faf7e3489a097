// The section scripts: those of the built-in tutorial or of a lesson file.
#pragma once

#include "tutorial/examples.h"

namespace smith {

// The tutorial the menu offers; the built-in one unless a lesson file was loaded.
const Tutorial& runningTutorial();
// Called before the menu starts; the tutorial must outlive the run.
void useTutorial(const Tutorial& tutorial);

// Called by the menu with the letter of one of the running tutorial's sections.
void runSection(char sectionLetter);

}  // namespace smith
