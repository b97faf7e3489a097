// smith-tutor: reads the command line, gives the emulated PC its host and graphics
// card, and runs the tutorial until it ends. The options describe the PC; only the
// lesson-file options change what runs. Without them the tutorial reads nothing but
// vq.cfg.

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "class/class_commands.h"
#ifdef SMITH_WITH_SCORM  // the browser build has no zlib to pack with
#include "class/scorm_package.h"
#endif
#include "cli/command_line.h"
#include "cli/help_text.h"
#include "cli/run_plan.h"
#ifdef SMITH_WITH_EXPORT  // the page has no folder to write a handout into
#include "export/handout.h"
#include "export/handout_folder.h"
#endif
#include "hosts/headless/key_script.h"
#include "hosts/host_factories.h"
#include "lessons/lesson_commands.h"
#include "prompts/product.h"
#include "prompts/video_choices.h"
#include "shell/video_config.h"
#include "shell/video_question.h"
#include "tutorial/sections.h"

namespace smith {
namespace {

#ifdef SMITH_WITH_EXPORT
constexpr bool kHandoutExport = true;
#else
constexpr bool kHandoutExport = false;
#endif
#ifdef SMITH_WITH_SCORM
constexpr bool kScormExport = true;
#else
constexpr bool kScormExport = false;
#endif
constexpr ProgramFeatures kFeatures{.handoutExport = kHandoutExport, .scormExport = kScormExport};

// The tutorial's own error page names the DOS installer; this names ours, and the
// desktop's launcher, which writes one for itself: what an installed tutorial has.
constexpr const char* kInstallerHint =
    "smith-tutor: no usable vq.cfg in this folder. Write one with the installer, for\n"
    "example 'dirovo vga' (or cga, ega, hercules), or start the tutorial from the desktop\n"
    "menu, whose launcher writes one in a folder of its own.\n";

#ifdef SMITH_WITH_EXPORT
// --export: every example's screens into a folder, on the card asked for (auto: the
// one vq.cfg names, with its own letter, as a run here would show them).
int runExport(const CommandLine& commandLine) {
    const HandoutSummary summary = writeHandout(
        {.folder = *commandLine.exportDir,
         .adapter = commandLine.hostRequest.options.adapter,
         .videoConfigLetter = videoConfigLetterFor(commandLine.adapter, kVideoConfigFile),
         .sections = runningTutorial().sections,
         .answers = commandLine.answers});
    std::cout << handoutWrittenMessage(summary) << "\n";
    return 0;
}
#endif

int runOnHost(const CommandLine& commandLine, const PreparedRun& prepared) {
    // The workbench asks the installer's question where vq.cfg is missing; the answer
    // is the card of --adapter auto.
    letCardFollowTheAnswer(commandLine.adapter == "auto");
    // The host is gone with the statement: stderr is the terminal's again.
    const int exitCode = prepared.runOn(*startHost(commandLine));
    // After the run: the workbench's question may have written one.
    const bool configUsable = videoChoiceFor(peekVideoConfigLetter(kVideoConfigFile)) != nullptr;
    if (!configUsable) {
        std::cerr << kInstallerHint;
    }
    return exitCode;
}

int run(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed = parseCommandLine(arguments, kFeatures);
    if (!parsed.run) {  // help, the version or a usage error
        std::cout << parsed.answer.standardOutput;
        std::cerr << parsed.answer.standardError;
        return parsed.answer.exitCode;
    }
    CommandLine& commandLine = *parsed.run;
    if (commandLine.checkLessons) {
        return exitCodeOf(checkLessonsCommand(*commandLine.checkLessons, std::cout, std::cerr));
    }
    if (commandLine.writeLessons) {
        return exitCodeOf(writeLessonsCommand(*commandLine.writeLessons, std::cerr));
    }
#ifdef SMITH_WITH_SCORM
    if (commandLine.scormFile) {
        return exitCodeOf(exportScormCommand({.zipFile = *commandLine.scormFile,
                                              .lessons = *commandLine.plan.lessons,
                                              .site = commandLine.site.value_or(SMITH_SITE_DIR)},
                                             std::cout, std::cerr));
    }
#endif
    if (!commandLine.gradebook.empty()) {
        return exitCodeOf(gradebookCommand(commandLine.gradebook, commandLine.gradebookCsv,
                                           std::cout, std::cerr));
    }
    // Refused before any screen: a lesson file with problems, a report's name taken.
    const PreparedRun prepared = prepareRun(commandLine.plan, std::cerr);
    if (!prepared.ready()) {
        return prepared.exitCode();
    }
    commandLine.hostRequest.options.adapter = resolveAdapter(commandLine.adapter);
#ifdef SMITH_WITH_EXPORT
    if (commandLine.exportDir) {
        return runExport(commandLine);
    }
#endif
    return runOnHost(commandLine, prepared);
}

// What was asked found wrong only as it runs (a key script, the handout's folder, the
// host) is a usage error.
int runAsAsked(const std::vector<std::string>& arguments) {
    try {
        return run(arguments);
    } catch (const KeyScriptError& error) {
        std::cerr << usageErrorText(std::string("--keys: ") + error.what());
#ifdef SMITH_WITH_EXPORT
    } catch (const HandoutRefused& error) {
        std::cerr << kProgramName << ": --export: " << error.what() << "\n";
#endif
    } catch (const HostUnavailable& error) {
        std::cerr << kProgramName << ": " << error.what() << "\n";
    }
    return kUsageExitCode;
}

}  // namespace
}  // namespace smith

int main(int argc, char** argv) {
    return smith::exitCodeOfRun([&] { return smith::runAsAsked({argv + 1, argv + argc}); });
}
