// The handout: the whole tutorial written into a folder as a page to read or print
// (index.html), each example's screens as pictures, its chart also as a vector drawing,
// and its plotted points as CSV.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_host.h"
#include "platform/host.h"

namespace smith {

struct TutorialSection;

struct HandoutRequest {
    std::filesystem::path folder;
    Adapter adapter = Adapter::vga;  // a graphics card, for the screens to show
    char videoConfigLetter = 'V';    // stands in for vq.cfg, which the export never reads
    std::span<const TutorialSection> sections;  // the built-in tutorial, or a lesson file's
    bool answers = false;  // a teacher's copy: each exercise's solution and what it gives
};

struct HandoutSummary {
    int examples = 0;
    std::filesystem::path page;  // index.html
};

// "wrote the handout of N examples: PAGE", one example in the singular.
std::string handoutWrittenMessage(const HandoutSummary& summary);

// Runs every section on an ExportHost and writes the files. Throws HandoutRefused, before
// the folder is touched, for a PC without a graphics card or a folder that is not one to
// write into, std::runtime_error naming the file when a write fails or when the tutorial
// stops before its end.
HandoutSummary writeHandout(const HandoutRequest& request);

// index.html for what the export host wrote, shown on the named display: after an
// exercise's pages its task (the goal, the parts to tune, the hint), and with `answers`
// its solution with the readouts it gives; without, no solution appears anywhere.
std::string handoutPage(std::span<const TutorialSection> sections, const ExportHost& exported,
                        std::string_view displayName, bool answers);

}  // namespace smith
