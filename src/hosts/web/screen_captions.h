// The words on a graphics screen, for a screen reader: the texts still to be seen, as
// the lines they make there (a label and its value together), grouped by the areas of
// the screen they sit in.
#pragma once

#include <string>

#include "hosts/screen_texts/screen_texts.h"
#include "platform/host.h"

namespace smith::web {

class ScreenCaptions {
  public:
    // Every trace record of the program, in order.
    void record(const TraceEvent& event) { texts_.follow(event); }
    // The screen's passages (lines one under another, such as a panel of readouts) top
    // to bottom, a blank line between them, each read line by line, then the labels of
    // its drawing (lone words: a chart's axis values, a part's name) in reading order.
    // Lines side by side are separated by two blanks.
    std::string text() const;

  private:
    ScreenTexts texts_;
};

}  // namespace smith::web
