// The six section scripts of the tutorial.
#pragma once

namespace smith {

struct Example;
struct TutorialSection;

// Told of each example just before it is staged, so that the screens that follow can be
// put down to it (the handout export names its files by the example).
class ExampleListener {
  public:
    virtual void exampleStarting(const Example& example) = 0;

  protected:
    ~ExampleListener() = default;
};

// Called by the menu with a section letter ("R", "L", "T", "M", "W", "N").
void runSection(char sectionLetter);
// Stages every example of the section, then its closing page.
void runSection(const TutorialSection& section, ExampleListener* listener = nullptr);

}  // namespace smith
