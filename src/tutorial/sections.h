// The section scripts: those of the built-in tutorial or of a lesson file.
#pragma once

#include "tutorial/examples.h"

namespace smith {

// Told of each example just before it is staged, so that the screens that follow can be
// put down to it (the handout export names its files by the example).
class ExampleListener {
  public:
    virtual void exampleStarting(const Example& example) = 0;

  protected:
    ~ExampleListener() = default;
};

// The tutorial the menu offers; the built-in one unless a lesson file was loaded.
const Tutorial& runningTutorial();
// Called before the menu starts; the tutorial must outlive the run.
void useTutorial(const Tutorial& tutorial);

// Called by the menu with the letter of one of the running tutorial's sections.
void runSection(char sectionLetter);
// Stages every example of the section, then its closing page.
void runSection(const TutorialSection& section, ExampleListener* listener = nullptr);

}  // namespace smith
