// The program: start-up from process start to the menu, which never returns.
#pragma once

#include <optional>

#include "platform/host.h"

namespace smith {

inline constexpr const char* kVideoConfigFile = "vq.cfg";

// The whole tutorial. Ends only by throwing ProgramExit (endProgram).
[[noreturn]] void runTutorial();

// Installs the host, runs the tutorial until it ends, lets the host record the end and
// returns the exit code. Called by main and by the whole-run benchmarks.
int runTutorialOnHost(Host& host);

// The deciding letter of a video configuration file without touching it: nothing if
// the file is missing, unreadable or has no character before its end. Used by main
// to give the emulated PC the adapter the configuration names.
std::optional<char> peekVideoConfigLetter(const char* path);
// True when readVideoConfig would accept the file, read the same way: main uses it to
// tell the user at the end which installer writes one.
bool videoConfigUsable(const char* path);

// Start-up steps, in the order runTutorial calls them.
void readVideoConfig(const char* path);
void initGraphics();
void showCreditScreen();
void showIntroduction();

}  // namespace smith
