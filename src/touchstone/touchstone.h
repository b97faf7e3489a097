// Measured loads: one-port Touchstone files (.s1p), as a small vector network analyser
// saves them, and the load they give at any frequency between their points.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input_files/plain_file.h"
#include "rf/rf_arithmetic.h"

namespace smith {

// One measured frequency: the reflection coefficient against the file's reference
// resistance, whatever parameter and format the file wrote it in.
struct TouchstonePoint {
    double frequencyMHz = 0;
    double gammaRe = 0;
    double gammaIm = 0;
};

// A one-port file's data: its points by strictly rising frequency.
struct TouchstoneData {
    double referenceOhms = 50;
    std::vector<TouchstonePoint> points;
};

// What is wrong with a file. Line and column count from 1; line 0: the whole file.
struct TouchstoneProblem {
    int line = 0;
    int column = 0;
    std::string message;
};

// How a one-port file's name ends: what a load is, and what the page takes as one.
inline constexpr std::string_view kOnePortExtension = ".s1p";

// A real analyser's file of 100,001 points takes about 5 MB; a larger one is refused
// unread.
inline constexpr std::size_t kLargestTouchstoneFileBytes = 8 * 1024 * 1024;

// Reads the text of a one-port file, version 1 or 2.0. Fills data and returns true, with
// what the file holds that is worth a warning (points of no passive load, |Γ| above 1),
// or returns false with the first problem. Called by the lesson reader for a measured
// load.
bool readTouchstone(std::string_view text, TouchstoneData& data, TouchstoneProblem& problem,
                    std::vector<TouchstoneProblem>& warnings);

// What a file's name says against it as a load: more ports than one (".s2p"). Any other
// name is read for what it holds.
std::optional<std::string> touchstoneNameProblem(const std::filesystem::path& name);
// The same as the text's reading for a file as something read it (a lesson's named files):
// a file that could not be read or is too large is a problem too.
bool readTouchstone(const PlainFileRead& file, TouchstoneData& data, TouchstoneProblem& problem,
                    std::vector<TouchstoneProblem>& warnings);
// The same for a file on disk, its name first.
bool readTouchstoneFile(const std::filesystem::path& path, TouchstoneData& data,
                        TouchstoneProblem& problem, std::vector<TouchstoneProblem>& warnings);

// The reflection coefficient interpolated linearly in its real and imaginary parts
// between the two neighbouring points (exact at a point), then turned into ohms. False,
// and nothing written, outside the file's range. Called at every sweep step: it does not
// allocate.
bool measuredImpedanceAt(const TouchstoneData& data, double frequencyMHz, Impedance& impedance);

}  // namespace smith
