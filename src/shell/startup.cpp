// From process start to the menu.
#include "shell/startup.h"

#include "calc/circuit.h"
#include "calc/startup_values.h"
#include "chart/chart_grid.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "prompts/prompts.h"
#include "prompts/video_choices.h"
#include "shell/console_lines.h"
#include "shell/menu.h"
#include "shell/startup_pages.h"
#include "shell/video_config.h"
#include "shell/video_question.h"

namespace smith {

namespace {

constexpr std::int16_t kPageTextMode = 2;  // 80 x 25, black-and-white variant

}  // namespace

// Registers each built-in driver, then lets detection pick one; a failure at either stage prints
// the reason and ends the program with exit code 1.
void initGraphics() {
    // Registered from memory, so that no driver file is needed.
    for (GraphicsDriver driver : kBuiltInDrivers) {
        if (registerDriver(driver) < 0) {
            writeJoinedLine({driverName(driver), ": ", graphErrorMsg(graphResult())});
            endProgram(1);
        }
    }
    std::int16_t driver = static_cast<std::int16_t>(GraphicsDriver::detect);
    std::int16_t mode = 0;  // initGraph's choice; every screen uses graphMode instead
    initGraph(driver, mode, "");
    const std::int16_t code = graphResult();
    if (code != kGraphicsOk) {
        writeJoinedLine({"Graphics Error: ", graphErrorMsg(code)});
        writeLine("You probably don't have a graphics card!");
        writeLine("Program Aborted...");
        endProgram(1);
    }
}

namespace {

void powerOn() {
    initConsole();
    resetGraphicsKernel();
    clearScreen();
    setStartupDisplayOptions();
}

// Once the video configuration is taken.
void enterGraphicsOnce() {
    clearScreen();
    initGraphics();
    setGraphMode(displayOptions.graphMode);  // a mode the card lacks is simply not entered
    restoreCrtMode();
}

}  // namespace

void startUpWithoutPages() {
    powerOn();
    applyVideoConfigLetter(videoConfigLetterOrAnswer());
    enterGraphicsOnce();
    buildChartGrid();
    setTextMode(kPageTextMode);
    clearScreen();
    setStartupSpeedOfLight();
}

void startUp(std::optional<char> videoConfigLetter) {
    powerOn();
    if (videoConfigLetter) {
        applyVideoConfigLetter(videoConfigLetter);
    } else {
        readVideoConfig(kVideoConfigFile);
    }
    enterGraphicsOnce();
    showCreditScreen();
    buildChartGrid();  // scales the grid's rows: vq.cfg must be read before
    setTextMode(kPageTextMode);
    clearScreen();
    beep();
    setStartupSpeedOfLight();
    clearScreen();
    setTextColor(kPageTextColor);
    showIntroduction();
    clearScreen();
}

// runMenu never returns, so control leaves here only by an exception.
void runTutorial() {
    startUp();
    runMenu();
}

int runTutorialOnHost(Host& host) {
    return runProgramOnHost(host, runTutorial);
}

int runProgramOnHost(Host& host, void (*program)()) {
    installHost(host);
    int exitCode = 0;
    try {
        program();
    } catch (const ProgramExit& exit) {
        exitCode = exit.code;
    } catch (const std::exception& error) {
        host.programFailed(error.what());
        host.programEnded(kProgramFailedExitCode);
        throw;
    }
    host.programEnded(exitCode);
    return exitCode;
}

}  // namespace smith
