// The band a match holds: the network's VSWR across a range of frequencies, and where
// it stays below a threshold. Pure: the network is a value, evaluated at each frequency.
#pragma once

#include <cstdint>
#include <span>

#include "calc/network.h"
#include "chart/fixed_text.h"

namespace smith {

struct FrequencyRange {
    double lowMHz = 0;
    double highMHz = 0;
    bool measured = false;  // the measured load's file range
};

// The measured load's range, its first point to its last; or 0.5 to 1.5 times the
// analysis frequency for a load that is the same at every frequency.
FrequencyRange bandRange(const Network& network);

// The VSWR of the network at a frequency, as the reflection readout works it out.
double vswrAt(const Network& network, double frequencyMHz);

// The frequency of sample `index` of `count` spread evenly over the range, both ends
// included.
double sampleFrequency(const FrequencyRange& range, std::size_t index, std::size_t count);
// vswrAt for every sample.
void sampleVswr(const Network& network, const FrequencyRange& range, std::span<double> vswr);

enum class BandReach : std::uint8_t { nowhere, part, wholeRange };

struct Band {
    BandReach reach = BandReach::nowhere;
    double lowMHz = 0;
    double highMHz = 0;
};

// Where the VSWR stays below `threshold`: of the stretches of samples below it, the one
// that holds the analysis frequency, else the one nearest to it. Each edge between two
// samples is found by interpolating the network's VSWR between them, to well within
// 0.01 MHz; an edge at the range's end is that end.
Band bandBelow(const Network& network, const FrequencyRange& range, std::span<const double> vswr,
               double threshold);

// "VSWR below 1.5 from 142.50 to 147.50 MHz (5.00 MHz, 3.4 %)", or "... nowhere in this
// range", or "... in the whole range": the band page's line for a threshold.
FixedText bandLine(double threshold, const Band& band);
// "1.5", "2.0", "1.22": a threshold as the lines name it.
FixedText thresholdText(double threshold);

}  // namespace smith
