// The exit codes of the program, shared by the command line and the web page's program.
#pragma once

#include <exception>
#include <iostream>

#include "lessons/lesson_commands.h"
#include "output/standard_output.h"
#include "prompts/product.h"
#include "shell/startup.h"

namespace smith {

inline constexpr int kUsageExitCode = 2;  // a bad command line, or a refused input
// The host or its output failed, or the program stopped on an error.
inline constexpr int kFailureExitCode = kProgramFailedExitCode;

constexpr int exitCodeOf(LessonCommandResult result) {
    switch (result) {
        case LessonCommandResult::done:
            return 0;
        case LessonCommandResult::refused:
            return kUsageExitCode;
        case LessonCommandResult::failed:
            return kFailureExitCode;
    }
    return kFailureExitCode;
}

// A run's exit code once standard output is flushed: a failure when output was lost,
// even though the run itself succeeded.
inline int exitCodeWithOutputFlushed(int exitCode) {
    if (!flushStandardOutput(kProgramName) && exitCode == 0) {
        return kFailureExitCode;
    }
    return exitCode;
}

// What a program's main returns: the run's exit code once standard output is flushed;
// for an error nothing handled, "smith-tutor: MESSAGE" on standard error and a failure.
template <typename Run>
int exitCodeOfRun(Run&& run) {
    try {
        return exitCodeWithOutputFlushed(run());
    } catch (const std::exception& error) {
        std::cerr << kProgramName << ": " << error.what() << "\n";
        return kFailureExitCode;
    }
}

}  // namespace smith
