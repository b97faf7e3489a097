// The program: start-up from process start to the menu, which never returns.
#pragma once

#include <optional>

#include "platform/host.h"

namespace smith {

// The whole tutorial. Ends only by throwing ProgramExit (endProgram).
[[noreturn]] void runTutorial();

// Installs the host, runs the tutorial until it ends, lets the host record the end and
// returns the exit code. Called by main and by the whole-run benchmarks.
int runTutorialOnHost(Host& host);
// The same for another program on the emulated PC (the workbench), which ends only by
// throwing ProgramExit. Any other exception ends it too, with kProgramFailedExitCode:
// the host is told and restores itself, then the exception goes on to main, which
// says its message.
int runProgramOnHost(Host& host, void (*program)());
inline constexpr int kProgramFailedExitCode = 1;

// Start-up from process start up to the menu. The video configuration is read from
// vq.cfg, or, given its letter, taken as if vq.cfg held it: the handout export must not
// depend on (or create) a file in the current folder.
void startUp(std::optional<char> videoConfigLetter = std::nullopt);

// Start-up for a program other than the menu: the PC, vq.cfg (without a usable one, the
// installer's question of shell/video_question.h in place of the error page), graphics
// and the chart grid, without the credit and introduction pages; ends on a cleared text
// page.
void startUpWithoutPages();

// Registers the drivers and enters graphics once; without a graphics card it says so
// and ends the program. A start-up step of runTutorial.
void initGraphics();

}  // namespace smith
