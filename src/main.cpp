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
#ifdef SMITH_WITH_EXPORT  // the page has no folder to write a handout into
#include "export/handout.h"
#include "export/handout_folder.h"
#endif
#include "hosts/headless/key_script.h"
#include "hosts/host_factories.h"
#include "lessons/lesson_commands.h"
#include "prompts/product.h"
#include "prompts/video_choices.h"
#include "shell/startup.h"
#include "shell/video_config.h"
#include "shell/video_question.h"
#include "tutorial/examples.h"
#include "workbench/workbench.h"
#include "workbench/workbench_file.h"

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

int runOnHost(const CommandLine& commandLine) {
    // The workbench asks the installer's question where vq.cfg is missing; the answer
    // is the card of --adapter auto.
    letCardFollowTheAnswer(commandLine.adapter == "auto");
    // The host is gone with the statement: stderr is the terminal's again.
    const int exitCode = commandLine.explore
                             ? runProgramOnHost(*startHost(commandLine), runWorkbench)
                             : runTutorialOnHost(*startHost(commandLine));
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
                                              .lessons = *commandLine.lessons,
                                              .site = commandLine.site.value_or(SMITH_SITE_DIR)},
                                             std::cout, std::cerr));
    }
#endif
    if (!commandLine.gradebook.empty()) {
        return exitCodeOf(gradebookCommand(commandLine.gradebook, commandLine.gradebookCsv,
                                           std::cout, std::cerr));
    }
    if (commandLine.lessons) {
        if (LessonCommandResult loaded = loadLessonsForRun(*commandLine.lessons, std::cerr);
            loaded != LessonCommandResult::done) {
            return exitCodeOf(loaded);
        }
    }
    // Checked before the run, so that a name already taken is said before any screen.
    std::unique_ptr<ExerciseReport> report;
    if (commandLine.report) {
        report = openExerciseReport({*commandLine.report, commandLine.student}, std::cerr);
        if (!report) {
            return exitCodeOf(LessonCommandResult::refused);
        }
    }
    if (commandLine.explore && !prepareWorkbenchFromFile(*commandLine.explore, std::cerr)) {
        return kUsageExitCode;
    }
    commandLine.hostRequest.options.adapter = resolveAdapter(commandLine.adapter);
#ifdef SMITH_WITH_EXPORT
    if (commandLine.exportDir) {
        return runExport(commandLine);
    }
#endif
    return runOnHost(commandLine);
}

}  // namespace
}  // namespace smith

int main(int argc, char** argv) {
    using smith::kProgramName;
    try {
        return smith::exitCodeWithOutputFlushed(smith::run({argv + 1, argv + argc}));
    } catch (const smith::KeyScriptError& error) {
        std::cerr << smith::usageErrorText(std::string("--keys: ") + error.what());
        return smith::kUsageExitCode;
#ifdef SMITH_WITH_EXPORT
    } catch (const smith::HandoutRefused& error) {
        std::cerr << kProgramName << ": --export: " << error.what() << "\n";
        return smith::kUsageExitCode;
#endif
    } catch (const smith::HostUnavailable& error) {
        std::cerr << kProgramName << ": " << error.what() << "\n";
        return smith::kUsageExitCode;
    } catch (const std::exception& error) {
        std::cerr << kProgramName << ": " << error.what() << "\n";
        return smith::kFailureExitCode;
    }
}
