// Circles of constant |Gamma| about the chart's centre: the standing-wave ratio of the
// point as it stands, and an exercise's goal, each in its own dot pattern.
#pragma once

namespace smith {

class KeptPixels;

// The circle through a point of this |Gamma|: dashes.
void drawVswrCircle(KeptPixels& layer, double gammaMagnitude);
// The circle an exercise's goal asks the point to come inside: single dots, sparser.
void drawGoalCircle(KeptPixels& layer, double gammaMagnitude);

}  // namespace smith
