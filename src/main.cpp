// smith-tutor: reads the command line, gives the emulated PC its host and graphics
// card, and runs the tutorial until it ends. The options describe the PC; only the
// lesson-file options change what runs. Without them the tutorial reads nothing but
// vq.cfg.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#ifdef SMITH_WITH_EXPORT  // the page has no folder to write a handout into
#include "export/handout.h"
#include "export/handout_folder.h"
#endif
#include "hosts/headless/headless_host.h"
#include "hosts/headless/key_script.h"
#include "hosts/host_factories.h"
#include "hosts/host_options.h"
#include "hosts/standard_output.h"
#include "lessons/lesson_file.h"
#include "platform/host.h"
#include "prompts/product.h"
#include "prompts/video_choices.h"
#include "shell/startup.h"
#include "shell/video_config.h"
#include "tutorial/examples.h"

namespace smith {

namespace {

constexpr const char* kProgramName = "smith-tutor";
constexpr int kUsageExitCode = 2;
constexpr int kFailureExitCode = 1;
constexpr int kMaxWindowScale = 16;

enum class HostKind { automatic, window, terminal, headless };

struct CommandLine {
    HostKind host = HostKind::automatic;
    std::string adapter = "auto";
    std::string terminalGraphics = "auto";
    HostOptions options;
    std::optional<std::string> keys;
    std::optional<std::filesystem::path> outDir;
    std::optional<std::string> lessons;       // run this lesson file's sections
    std::optional<std::string> writeLessons;  // write the built-in tutorial there
    std::optional<std::string> checkLessons;  // check this lesson file, run nothing
    std::optional<std::filesystem::path> exportDir;
};

// The terminal host needs only POSIX; the window host needs SDL2 at build time. The
// WebAssembly builds have neither: under node they run headless, in a page on the page.
#ifdef SMITH_WITH_SDL
constexpr bool kWindowHostBuiltIn = true;
#else
constexpr bool kWindowHostBuiltIn = false;
#endif
#ifdef SMITH_WITH_TERMINAL
constexpr bool kTerminalHostBuiltIn = true;
#else
constexpr bool kTerminalHostBuiltIn = false;
#endif

std::unique_ptr<Host> startWindowHost([[maybe_unused]] const HostOptions& options) {
#ifdef SMITH_WITH_SDL
    return makeWindowHost(options);
#else
    throw HostUnavailable(
        "this build has no window host (it was built without SDL2); "
        "use --terminal or --headless");
#endif
}

std::unique_ptr<Host> startTerminalHost([[maybe_unused]] const HostOptions& options) {
#ifdef SMITH_WITH_TERMINAL
    return makeTerminalHost(options);
#else
    throw HostUnavailable("this build has no terminal host; use --headless");
#endif
}

bool displayPresent() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

bool onTerminal() {
    return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

// Without a choice: the window when there is a display, else the terminal when both
// ends are one, else nothing that could show the tutorial. The browser build: its page.
std::unique_ptr<Host> startDefaultHost(const HostOptions& options) {
#ifdef SMITH_WITH_WEB
    return makeWebHost(options);  // in a web page the page is the only screen
#endif
    std::string windowProblem =
        kWindowHostBuiltIn ? "no display ($DISPLAY, $WAYLAND_DISPLAY)" : "no window host built in";
    if (kWindowHostBuiltIn && displayPresent()) {
        try {
            return startWindowHost(options);
        } catch (const HostUnavailable& error) {
            windowProblem = error.what();
        }
    }
    if (kTerminalHostBuiltIn && onTerminal()) {
        return startTerminalHost(options);
    }
    throw HostUnavailable("no host can show the tutorial here: " + windowProblem +
                          "; standard input and output are not a terminal. For a scripted run "
                          "use --headless --keys KEYS");
}

std::unique_ptr<Host> chooseHost(const CommandLine& commandLine) {
    switch (commandLine.host) {
        case HostKind::headless:
            return std::make_unique<HeadlessHost>(commandLine.options.adapter,
                                                  parseKeyScript(commandLine.keys.value_or("")),
                                                  commandLine.outDir);
        case HostKind::window:
            return startWindowHost(commandLine.options);
        case HostKind::terminal:
            return startTerminalHost(commandLine.options);
        case HostKind::automatic:
            break;
    }
    return startDefaultHost(commandLine.options);
}

// --adapter auto: the card that vq.cfg names, read without touching the file.
Adapter adapterFromVideoConfig() {
    const VideoChoice* choice = videoChoiceFor(peekVideoConfigLetter(kVideoConfigFile));
    return choice != nullptr ? choice->adapter : kAdapterWithoutVideoConfig;
}

// The --adapter values; auto (no card of its own) is decided by vq.cfg.
const std::map<std::string, std::optional<Adapter>> kAdapterNames{
    {"auto", std::nullopt}, {"cga", Adapter::cga},           {"ega", Adapter::ega},
    {"vga", Adapter::vga},  {"hercules", Adapter::hercules}, {"none", Adapter::none},
};

const std::map<std::string, TerminalGraphics> kTerminalGraphicsNames{
    {"auto", TerminalGraphics::automatic},
    {"kitty", TerminalGraphics::kitty},
    {"sixel", TerminalGraphics::sixel},
    {"braille", TerminalGraphics::braille},
};

Adapter resolveAdapter(const std::string& name) {
    std::optional<Adapter> adapter = kAdapterNames.at(name);
    return adapter ? *adapter : adapterFromVideoConfig();
}

#ifdef SMITH_WITH_EXPORT
// The vq.cfg letter the export takes in place of the file: the one the installer writes
// for the card asked for (--adapter names a card as the installer does), or for auto the
// one vq.cfg holds, so the handout shows what a run here would; VGA's without one.
char exportVideoConfigLetter(const std::string& adapterName) {
    constexpr char kVgaLetter = 'V';
    const bool automatic = adapterName == "auto";
    const std::optional<char> configured =
        automatic ? peekVideoConfigLetter(kVideoConfigFile) : std::nullopt;
    for (const VideoChoice& choice : kVideoChoices) {
        if (automatic ? choice.letter == configured : choice.installerArgument == adapterName) {
            return choice.letter;
        }
    }
    return kVgaLetter;
}

// --export: every example's screens into a folder, on the card asked for (auto: the
// one vq.cfg names, with its own letter, as a run here would show them).
int runExport(const CommandLine& commandLine) {
    const Adapter adapter = commandLine.options.adapter;
    if (adapter == Adapter::none) {
        throw HandoutRefused("it needs a graphics card: --adapter none has no screens to show");
    }
    const HandoutSummary summary =
        writeHandout({.folder = *commandLine.exportDir,
                      .adapter = adapter,
                      .videoConfigLetter = exportVideoConfigLetter(commandLine.adapter),
                      .sections = runningTutorial().sections});
    std::cout << "wrote the handout of " << summary.examples
              << " examples: " << summary.page.string() << "\n";
    return 0;
}
#endif

constexpr const char* kUsage =
    "Usage: smith-tutor [--window | --terminal | --headless]\n"
    "         [--adapter auto|cga|ega|vga|hercules|none] [--mute] [--fullscreen]\n"
    "         [--scale N] [--terminal-graphics auto|kitty|sixel|braille]\n"
    "         [--keys KEYS] [--out DIR] [--lessons FILE] [--help] [--version]\n"
    "       smith-tutor --export DIR [--adapter CARD] [--lessons FILE]\n"
    "       smith-tutor --write-lessons FILE | --check-lessons FILE\n";

constexpr const char* kHelpIntroduction =
    "The Calvera Smith Chart Tutorial: 24 worked examples of the Smith chart on\n"
    "an emulated DOS PC. Run it in the folder that holds vq.cfg, the video\n"
    "configuration that the installation program dirovo writes.\n\n";

// Where lesson files are described: the manual page and the guide that an install puts
// beside the example lessons; a build that is not installed has them in its README.
#ifdef SMITH_DOC_DIR
#define SMITH_LESSONS_GUIDE "man 5 smith-tutor-lessons and " SMITH_DOC_DIR "/lessons.md"
#else
#define SMITH_LESSONS_GUIDE "the README"
#endif

constexpr const char* kHelpOptions =
    "\nThe host that shows the PC (default: a window when there is a display,\n"
    "else this terminal when standard input and output are one):\n"
    "  --window        a window; Alt+Enter: the whole desktop and back\n"
    "  --terminal      this terminal: text in colour, graphics as kitty or sixel\n"
    "                  images or in braille\n"
    "  --headless      no screen: keys from --keys, virtual time (tests, scripts)\n"
    "\n"
    "The PC:\n"
    "  --adapter CARD  its graphics card: auto (the one that vq.cfg names), cga,\n"
    "                  ega, vga, hercules, or none (no graphics card). The tutorial\n"
    "                  reads vq.cfg whatever the card: without a usable one it\n"
    "                  shows its configuration error and ends\n"
    "  --mute          silence the speaker\n"
    "  --fullscreen    start the window on the whole desktop\n"
    "  --scale N       start the window at N times the screen size (1 to 16), or\n"
    "                  the largest that fits the desktop\n"
    "  --terminal-graphics KIND\n"
    "                  how the terminal draws graphics: auto (ask it: kitty\n"
    "                  graphics, else sixel images, else braille), kitty, sixel\n"
    "                  or braille, for a terminal that answers wrongly\n"
    "\n"
    "Lesson files (TOML: sections of worked examples of your own, described in\n"
    "  " SMITH_LESSONS_GUIDE
    "):\n"
    "  --lessons FILE  the menu offers FILE's sections instead of the built-in six;\n"
    "                  the file is checked first and its problems end the run\n"
    "  --check-lessons FILE\n"
    "                  check FILE without running it: \"FILE: ok: ...\" or each\n"
    "                  problem as FILE:LINE:COLUMN: message\n"
    "  --write-lessons FILE\n"
    "                  write the built-in tutorial as a lesson file to start from\n"
    "                  (an existing FILE is never overwritten)\n"
    "\n"
    "Headless runs:\n"
    "  --keys KEYS     the keys to type, in order. Every character is typed as\n"
    "                  itself; these name the others:\n";

constexpr const char* kHelpOutput =
    "  --out DIR       write DIR/trace.jsonl, one JSON record per platform call,\n"
    "                  and a snapshot of the screen before every key and at the\n"
    "                  end: screen-NNNN.txt in text mode, .png in graphics. The\n"
    "                  files of an earlier run into DIR are removed first; any\n"
    "                  other file of one of these names ends the run (exit 1)\n"
    "                  and is left as it is, a symbolic link never followed\n"
    "\n"
    "The handout:\n"
    "  --export DIR    run every example without a window, keys or sound and write\n"
    "                  into DIR: index.html (the whole tutorial to read or print),\n"
    "                  each example's pages (NNN-page-K.txt), schematic and chart\n"
    "                  (NNN-schematic.png, NNN-chart.png, NNN-chart.svg) and its\n"
    "                  plotted points (NNN-locus.csv), and the closing pages of the\n"
    "                  sections (section-L-closing.txt). DIR is created when\n"
    "                  missing; an existing DIR must be empty or hold an earlier\n"
    "                  export, whose files are replaced. --adapter picks the screens\n"
    "\n"
    "  --help          this text\n"
    "  --version       the program's name and version\n"
    "\n"
    "Exit codes:\n"
    "  0    the tutorial ended (Escape), also after the video configuration error\n"
    "  1    no graphics card (--adapter none), or the host or its output failed\n"
    "       (a file of --out or --export could not be written)\n"
    "  2    a bad command line or key script, no host can run here, an --export\n"
    "       folder that holds other files, or a lesson file with problems (or one\n"
    "       that would overwrite a file)\n"
    "  124  headless: the key script ran out while the tutorial waited for a key\n"
    "  N    \"Runtime error N\": vq.cfg could not be read or created\n";

constexpr std::size_t kHelpWidth = 80;
constexpr const char* kHelpIndent = "                  ";

// Words wrapped under kHelpIndent, each line shorter than kHelpWidth.
std::string wrappedUnderIndent(std::string_view words) {
    std::string text = kHelpIndent;
    std::size_t lineStart = 0;
    while (!words.empty()) {
        std::size_t wordEnd = std::min(words.find(' '), words.size());
        if (text.size() - lineStart + wordEnd + 1 >= kHelpWidth) {
            text += '\n';
            lineStart = text.size();
            text += kHelpIndent;
        } else if (text.size() - lineStart > std::string_view(kHelpIndent).size()) {
            text += ' ';
        }
        text += words.substr(0, wordEnd);
        words.remove_prefix(std::min(wordEnd + 1, words.size()));
    }
    return text + '\n';
}

void printHelp() {
    std::cout << kHelpIntroduction << kUsage << kHelpOptions
              << wrappedUnderIndent(std::string(kKeyNamesHelp) +
                                    " (a raw code: two hex digits; {x7B} types \"{\")")
              << kHelpOutput;
}

void printUsageError(std::string_view message) {
    std::cerr << kProgramName << ": " << message << "\n"
              << kUsage << "Run 'smith-tutor --help' for the options.\n";
}

// An empty --out would name no folder at all.
const CLI::Validator kFolderName(
    [](const std::string& name) { return name.empty() ? std::string("needs a folder name") : ""; },
    "DIR");

// Fills commandLine; returns an exit code when the program should stop at once
// (help, version, a usage error).
std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& commandLine) {
    CLI::App app{"", kProgramName};
    app.set_help_flag();  // our own text: CLI11's would not list the key names
    bool help = false;
    app.add_flag("-h,--help", help);
    app.set_version_flag("--version", std::string(kProgramName) + " (" + kProductName +
                                          " Smith Chart Tutorial) " + SMITH_VERSION);

    bool window = false;
    bool terminal = false;
    bool headless = false;
    CLI::Option* windowFlag = app.add_flag("--window", window);
    CLI::Option* terminalFlag = app.add_flag("--terminal", terminal);
    CLI::Option* headlessFlag = app.add_flag("--headless", headless);
    windowFlag->excludes(terminalFlag)->excludes(headlessFlag);
    terminalFlag->excludes(headlessFlag);

    app.add_option("--adapter", commandLine.adapter)->check(CLI::IsMember(kAdapterNames));
    app.add_flag("--mute", commandLine.options.mute);
    app.add_flag("--fullscreen", commandLine.options.fullscreen);
    app.add_option("--scale", commandLine.options.scale)->check(CLI::Range(1, kMaxWindowScale));
    app.add_option("--terminal-graphics", commandLine.terminalGraphics)
        ->check(CLI::IsMember(kTerminalGraphicsNames));
    app.add_option("--keys", commandLine.keys)->needs(headlessFlag);
    app.add_option("--out", commandLine.outDir)->needs(headlessFlag)->check(kFolderName);
#ifdef SMITH_WITH_EXPORT
    CLI::Option* exportOption =
        app.add_option("--export", commandLine.exportDir)->check(kFolderName);
    for (CLI::Option* interactive :
         {windowFlag, terminalFlag, headlessFlag, app.get_option("--out"), app.get_option("--keys"),
          app.get_option("--mute"), app.get_option("--fullscreen"), app.get_option("--scale")}) {
        exportOption->excludes(interactive);
    }
#endif
    app.add_option("--lessons", commandLine.lessons);
    CLI::Option* writeLessons = app.add_option("--write-lessons", commandLine.writeLessons);
    CLI::Option* checkLessons = app.add_option("--check-lessons", commandLine.checkLessons);
    // The two file commands run no tutorial: nothing else goes with them.
    for (CLI::Option* command : {writeLessons, checkLessons}) {
        for (CLI::Option* other : app.get_options()) {
            if (other != command && other->get_name() != "--help" &&
                other->get_name() != "--version") {
                command->excludes(other);
            }
        }
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {  // --version
            return app.exit(error, std::cout, std::cerr);
        }
        printUsageError(error.what());
        return kUsageExitCode;
    }
    if (help) {
        printHelp();
        return 0;
    }
    if (headless) {
        commandLine.host = HostKind::headless;
    } else if (window) {
        commandLine.host = HostKind::window;
    } else if (terminal) {
        commandLine.host = HostKind::terminal;
    }
    return std::nullopt;
}

std::string countsText(const LessonBook& book) {
    const std::size_t sections = book.tutorial().sections.size();
    const std::size_t examples = book.exampleCount();
    return std::to_string(sections) + (sections == 1 ? " section, " : " sections, ") +
           std::to_string(examples) + (examples == 1 ? " example" : " examples");
}

void printProblems(const std::string& fileName, const std::vector<LessonProblem>& problems) {
    for (const LessonProblem& problem : problems) {
        std::cerr << formatProblem(fileName, problem) << "\n";
    }
}

int checkLessonsCommand(const std::string& fileName) {
    std::vector<LessonProblem> problems;
    std::unique_ptr<LessonBook> book = readLessonFile(fileName, problems);
    if (!book) {
        printProblems(fileName, problems);
        return kUsageExitCode;
    }
    std::cout << fileName << ": ok: " << countsText(*book) << "\n";
    return 0;
}

#ifndef SMITH_WITH_WEB  // a page has no folder to write a lesson file into
// "x": the file is created, never opened if it exists already.
int writeLessonsCommand(const std::string& fileName) {
    std::FILE* file = std::fopen(fileName.c_str(), "wx");
    if (file == nullptr) {
        const int error = errno;
        const std::string reason = error == EEXIST
                                       ? "exists already; it is not overwritten"
                                       : std::string("cannot be created: ") + std::strerror(error);
        std::cerr << kProgramName << ": " << fileName << " " << reason << "\n";
        return kUsageExitCode;
    }
    const std::string text = lessonFileText(builtInTutorial());
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) {
        std::remove(fileName.c_str());  // it was made here: no half a lesson file left behind
        std::cerr << kProgramName << ": " << fileName << " could not be written in full\n";
        return kFailureExitCode;
    }
    return 0;
}
#endif

// The tutorial's own error page names the DOS installer; this names ours.
constexpr const char* kInstallerHint =
    "smith-tutor: no usable vq.cfg in this folder. Write one with the installer, for\n"
    "example 'dirovo vga' (or cga, ega, hercules), or start with 'make run'.\n";

int runOnHost(const CommandLine& commandLine) {
    std::unique_ptr<Host> host = chooseHost(commandLine);
    return runTutorialOnHost(*host);
}

int run(int argc, char** argv) {
    CommandLine commandLine;
    if (std::optional<int> exitCode = parseCommandLine(argc, argv, commandLine)) {
        return *exitCode;
    }
    if (commandLine.checkLessons) {
        return checkLessonsCommand(*commandLine.checkLessons);
    }
#ifndef SMITH_WITH_WEB
    if (commandLine.writeLessons) {
        return writeLessonsCommand(*commandLine.writeLessons);
    }
#endif
    if (commandLine.lessons) {
        std::vector<LessonProblem> problems;
        if (!loadLessonFile(*commandLine.lessons, problems)) {
            printProblems(*commandLine.lessons, problems);
            return kUsageExitCode;
        }
    }
    commandLine.options.adapter = resolveAdapter(commandLine.adapter);
    commandLine.options.terminalGraphics = kTerminalGraphicsNames.at(commandLine.terminalGraphics);
#ifdef SMITH_WITH_EXPORT
    if (commandLine.exportDir) {
        return runExport(commandLine);
    }
#endif
    const bool configUsable = videoChoiceFor(peekVideoConfigLetter(kVideoConfigFile)) != nullptr;
    const int exitCode = runOnHost(commandLine);  // the host is gone: stderr is ours again
    if (!configUsable) {
        std::cerr << kInstallerHint;
    }
    return exitCode;
}

}  // namespace

}  // namespace smith

namespace smith {
namespace {

int runAndFlush(int argc, char** argv) {
    const int exitCode = run(argc, argv);
    if (!flushStandardOutput(kProgramName) && exitCode == 0) {
        return kFailureExitCode;
    }
    return exitCode;
}

}  // namespace
}  // namespace smith

int main(int argc, char** argv) {
    try {
        return smith::runAndFlush(argc, argv);
    } catch (const smith::KeyScriptError& error) {
        smith::printUsageError(std::string("--keys: ") + error.what());
        return smith::kUsageExitCode;
#ifdef SMITH_WITH_EXPORT
    } catch (const smith::HandoutRefused& error) {
        std::cerr << smith::kProgramName << ": --export: " << error.what() << "\n";
        return smith::kUsageExitCode;
#endif
    } catch (const smith::HostUnavailable& error) {
        std::cerr << smith::kProgramName << ": " << error.what() << "\n";
        return smith::kUsageExitCode;
    } catch (const std::exception& error) {
        std::cerr << smith::kProgramName << ": " << error.what() << "\n";
        return smith::kFailureExitCode;
    }
}
