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

// Start-up from process start up to the menu. The video configuration is read from
// vq.cfg, or, given its letter, taken as if vq.cfg held it: the handout export must not
// depend on (or create) a file in the current folder.
void startUp(std::optional<char> videoConfigLetter = std::nullopt);

// Start-up steps, in the order startUp calls them.
void readVideoConfig(const char* path);
// What vq.cfg's deciding letter sets; a letter that names no configuration (or none)
// shows the configuration error page and ends the program.
void applyVideoConfigLetter(std::optional<char> letter);
void initGraphics();
void showCreditScreen();
void showIntroduction();

}  // namespace smith
