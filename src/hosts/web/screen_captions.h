// The words on a graphics screen, for a screen reader: the texts still to be seen, as
// the lines they make there (a label and its value together), grouped by the areas of
// the screen they sit in.
#pragma once

#include <string>
#include <string_view>

#include "hosts/screen_texts/screen_texts.h"
#include "platform/host.h"

namespace smith::web {

// A graphics screen's words in their two kinds, each as text() lays it out.
struct CaptionParts {
    std::string passages;
    std::string labels;
};
// Both, the labels after a blank line.
std::string wholeText(const CaptionParts& parts);

class ScreenCaptions {
  public:
    // Every trace record of the program, in order. A new mode forgets the description.
    void record(const TraceEvent& event);
    // The program's own words for the screen, which stand for its texts until the next
    // mode (Host::describeScreen).
    void describe(std::string_view words) { description_ = words; }
    // The description when there is one. Else the screen's passages (lines one under
    // another, such as a panel of readouts) top to bottom, a blank line between them,
    // each read line by line, then the labels of its drawing (lone words: a chart's
    // axis values, a part's name) in reading order. Lines side by side are separated
    // by two blanks.
    std::string text() const;
    // The same, its passages and its labels apart; a description is all passages.
    CaptionParts parts() const;

  private:
    ScreenTexts texts_;
    std::string description_;
};

}  // namespace smith::web
