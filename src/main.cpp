// smith-tutor: reads the command line, gives the emulated PC its host and graphics
// card, and runs the tutorial until it ends. The options describe the PC only; the
// tutorial itself still reads nothing but vq.cfg.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/key_script.h"
#include "hosts/host_factories.h"
#include "hosts/host_options.h"
#include "platform/console.h"
#include "platform/host.h"
#include "shell/product.h"
#include "shell/startup.h"

namespace smith {

namespace {

constexpr const char* kProgramName = "smith-tutor";
constexpr int kUsageExitCode = 2;
constexpr int kFailureExitCode = 1;
constexpr int kMaxWindowScale = 16;

// A command line that cannot run here: main prints it and exits with kUsageExitCode.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class HostKind { automatic, window, terminal, headless };

struct CommandLine {
    HostKind host = HostKind::automatic;
    std::string adapter = "auto";
    HostOptions options;
    std::optional<std::string> keys;
    std::optional<std::filesystem::path> outDir;
};

// The interactive hosts this build can start; each wires itself in below.
constexpr bool kWindowHostBuiltIn = false;
constexpr bool kTerminalHostBuiltIn = false;

std::string builtInHosts() {
    std::string hosts = "headless";
    if (kWindowHostBuiltIn) {
        hosts += ", window";
    }
    if (kTerminalHostBuiltIn) {
        hosts += ", terminal";
    }
    return hosts;
}

[[noreturn]] void notBuiltIn(const char* hostName) {
    throw UsageError(std::string("this build has no ") + hostName +
                     " host; the hosts built in: " + builtInHosts());
}

std::unique_ptr<Host> startWindowHost(const HostOptions& /*options*/) {
    notBuiltIn("window");
}

std::unique_ptr<Host> startTerminalHost(const HostOptions& /*options*/) {
    notBuiltIn("terminal");
}

bool displayPresent() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

bool onTerminal() {
    return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

// Without a choice: the window when there is a display, else the terminal when both
// ends are one, else nothing that could show the tutorial.
std::unique_ptr<Host> startDefaultHost(const HostOptions& options) {
    if (kWindowHostBuiltIn && displayPresent()) {
        return startWindowHost(options);
    }
    if (kTerminalHostBuiltIn && onTerminal()) {
        return startTerminalHost(options);
    }
    throw UsageError("no host can show the tutorial here (no display" +
                     std::string(kTerminalHostBuiltIn ? " and no terminal" : "") +
                     "; the hosts built in: " + builtInHosts() +
                     "); for a scripted run use --headless --keys KEYS");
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
    switch (peekVideoConfigLetter(kVideoConfigFile).value_or('V')) {
        case 'C':
            return Adapter::cga;
        case 'H':
            return Adapter::hercules;
        default:
            return Adapter::vga;
    }
}

Adapter resolveAdapter(const std::string& name) {
    static const std::map<std::string, Adapter> kAdapters{
        {"cga", Adapter::cga},           {"ega", Adapter::ega},   {"vga", Adapter::vga},
        {"hercules", Adapter::hercules}, {"none", Adapter::none},
    };
    auto found = kAdapters.find(name);
    return found != kAdapters.end() ? found->second : adapterFromVideoConfig();
}

constexpr const char* kDescription =
    "The Calvera Smith Chart Tutorial: 24 worked examples of the Smith chart, from a\n"
    "single resistor to stub matching, on an emulated DOS PC. Run it in the folder that\n"
    "holds vq.cfg, the video configuration that the installation program dirovo writes.\n";

constexpr const char* kFooter =
    "\nThe options describe the PC the tutorial runs on. Without a host option it opens\n"
    "a window when there is a display, else it runs in the terminal.\n"
    "\n"
    "Key scripts (--keys): every character is typed as itself; these name the others:\n"
    "  {Esc} {Enter} {Backspace} {Tab} {Up} {Down} {Left} {Right} {Insert} {Delete}\n"
    "  {Home} {End} {PgUp} {PgDn} {F1}..{F10}, and {xHH} for one raw code ({x7B} is \"{\").\n"
    "  Time is virtual in the headless host: delays take no time.\n"
    "\n"
    "--out DIR (headless) writes DIR/trace.jsonl, one JSON record per platform call,\n"
    "and a snapshot of the screen before every key and at the end (screen-NNNN.txt in\n"
    "text mode, .png in graphics).\n"
    "\n"
    "Exit codes:\n"
    "  0    the tutorial ended (Escape), also after the video configuration error page\n"
    "  1    no graphics card (--adapter none), or the host or its output failed\n"
    "  2    a bad command line or key script, or no host can run here\n"
    "  124  headless: the key script ran out while the tutorial waited for a key\n"
    "  N    \"Runtime error N\": vq.cfg could not be read or created\n";

// Fills commandLine; returns an exit code when the program should stop at once
// (help, version, a usage error).
std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& commandLine) {
    CLI::App app{kDescription, kProgramName};
    app.set_version_flag("--version", std::string(kProgramName) + " (" + kProductName +
                                          " Smith Chart Tutorial) " + SMITH_VERSION);
    app.footer(kFooter);

    bool window = false;
    bool terminal = false;
    bool headless = false;
    CLI::Option* windowFlag = app.add_flag("--window", window, "Show the PC's screen in a window");
    CLI::Option* terminalFlag =
        app.add_flag("--terminal", terminal, "Show the PC's screen in this terminal");
    CLI::Option* headlessFlag = app.add_flag(
        "--headless", headless, "No screen: keys from --keys, virtual time (tests, scripts)");
    windowFlag->excludes(terminalFlag)->excludes(headlessFlag);
    terminalFlag->excludes(headlessFlag);

    app.add_option("--adapter", commandLine.adapter,
                   "The PC's graphics card; auto takes the one vq.cfg names (VGA without one)")
        ->check(CLI::IsMember({"auto", "cga", "ega", "vga", "hercules", "none"}))
        ->default_str("auto");
    app.add_flag("--mute", commandLine.options.mute, "Silence the PC speaker");
    app.add_flag("--fullscreen", commandLine.options.fullscreen,
                 "Start the window on the whole desktop (Alt+Enter toggles)");
    app.add_option("--scale", commandLine.options.scale, "Start the window at N times its size")
        ->check(CLI::Range(1, kMaxWindowScale));
    app.add_option("--keys", commandLine.keys, "Headless: the keys to type, in order")
        ->needs(headlessFlag);
    app.add_option("--out", commandLine.outDir,
                   "Headless: write the trace and the screen snapshots to DIR")
        ->type_name("DIR")
        ->needs(headlessFlag);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        int code = app.exit(error, std::cout, std::cerr);
        return code == 0 ? 0 : kUsageExitCode;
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

int runOnHost(Host& host) {
    installHost(host);
    int exitCode = 0;
    try {
        runTutorial();
    } catch (const ProgramExit& exit) {
        exitCode = exit.code;
    }
    host.programEnded(exitCode);
    return exitCode;
}

int run(int argc, char** argv) {
    CommandLine commandLine;
    if (std::optional<int> exitCode = parseCommandLine(argc, argv, commandLine)) {
        return *exitCode;
    }
    commandLine.options.adapter = resolveAdapter(commandLine.adapter);
    std::unique_ptr<Host> host = chooseHost(commandLine);
    return runOnHost(*host);
}

}  // namespace

}  // namespace smith

int main(int argc, char** argv) {
    try {
        return smith::run(argc, argv);
    } catch (const smith::KeyScriptError& error) {
        std::cerr << smith::kProgramName << ": --keys: " << error.what() << "\n";
        return smith::kUsageExitCode;
    } catch (const smith::UsageError& error) {
        std::cerr << smith::kProgramName << ": " << error.what() << "\n";
        return smith::kUsageExitCode;
    } catch (const std::exception& error) {
        std::cerr << smith::kProgramName << ": " << error.what() << "\n";
        return smith::kFailureExitCode;
    }
}
