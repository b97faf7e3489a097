/*
 * Takes one request through a whole export: the folder is claimed, the tutorial runs on an
 * ExportHost, and the page is built from that host once the last section has ended. The host is
 * handed the same HandoutFolder that the page is written to, and the folder's marker is completed
 * last. A failure leaves as an exception: HandoutRefused for a request or folder that cannot be
 * used, std::runtime_error when the tutorial ends early or memory runs out.
 */
#include "export/handout.h"

#include <new>
#include <span>
#include <stdexcept>
#include <string>

#include "export/handout_folder.h"
#include "platform/console.h"
#include "prompts/video_choices.h"
#include "shell/startup.h"
#include "tutorial/examples.h"
#include "tutorial/exercise.h"
#include "tutorial/sections.h"

namespace smith {

namespace {

void runSections(ExportHost& host, std::span<const TutorialSection> sections,
                 char videoConfigLetter) {
    // Each chart as its sweep ends: an exercise's tuning would wait for the student.
    useLiveExercises(false);
    try {
        startUp(videoConfigLetter);
        for (const TutorialSection& section : sections) {
            // By reference, because handoutPage matches examples to sections by address.
            host.sectionStarting(section);
            runSection(section, &host);
        }
    } catch (const ProgramExit& exit) {
        // Even exit code 0 counts as a failure here: the exception skips writing the page and
        // completing the marker.
        throw std::runtime_error("the tutorial ended (exit code " + std::to_string(exit.code) +
                                 ") before the handout was complete");
    }
}

int exampleCount(std::span<const TutorialSection> sections) {
    int count = 0;
    for (const TutorialSection& section : sections) {
        count += static_cast<int>(section.examples.size());
    }
    return count;
}

HandoutSummary writeHandoutFiles(const HandoutRequest& request) {
    // Tested before the HandoutFolder exists, whose constructor already removes an earlier
    // handout's files.
    if (request.adapter == Adapter::none) {
        throw HandoutRefused("it needs a graphics card: --adapter none has no screens to show");
    }
    HandoutFolder folder(request.folder);
    ExportHost host(request.adapter, folder);
    installHost(host);
    runSections(host, request.sections, request.videoConfigLetter);
    // A letter with no video choice gives null; the page then speaks of "a PC display".
    const VideoChoice* video = videoChoiceFor(request.videoConfigLetter);
    folder.write(kHandoutPageName,
                 handoutPage(request.sections, host, video != nullptr ? video->displayName : "PC",
                             request.answers));
    folder.finish();
    return {.examples = static_cast<int>(host.examples().size()),
            .page = request.folder / kHandoutPageName};
}

}  // namespace

std::string handoutWrittenMessage(const HandoutSummary& summary) {
    return "wrote the handout of " + std::to_string(summary.examples) +
           (summary.examples == 1 ? " example: " : " examples: ") + summary.page.string();
}

// The handout keeps every example's pages and points for its page: a lesson file of
// many long sweeps can need more memory than there is.
HandoutSummary writeHandout(const HandoutRequest& request) {
    try {
        return writeHandoutFiles(request);
    } catch (const std::bad_alloc&) {
        // Counted from the request: the unwinding has already destroyed the host and its examples.
        const int examples = exampleCount(request.sections);
        throw std::runtime_error("out of memory: the handout of " + std::to_string(examples) +
                                 (examples == 1 ? " example" : " examples") +
                                 " does not fit; export fewer examples at a time (the next "
                                 "export into " +
                                 request.folder.string() + " replaces what was written)");
    }
}

}  // namespace smith
