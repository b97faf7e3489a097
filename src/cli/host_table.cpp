/*
 * Holds the table of hosts and chooses one when the command line names none. Each row is present
 * in every build: a host that was left out keeps its option, but its start function throws
 * HostUnavailable with advice on what to use instead. startDefaultHost tries the window, then the
 * terminal, and carries the reason why the window failed into its final message.
 */
#include "cli/host_table.h"

#include <unistd.h>

#include <array>
#include <cstdlib>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/key_script.h"
#include "hosts/host_factories.h"

namespace smith {

namespace {

// The terminal host needs only POSIX; the window host needs SDL2 at build time. The
// WebAssembly build under node has neither: it runs headless.
#ifdef SMITH_WITH_SDL
constexpr bool kWindowHostBuiltIn = true;
#else
// Must agree with the #ifdef inside startWindowHost: this value decides whether the default search
// tries the window, that one whether trying can succeed.
constexpr bool kWindowHostBuiltIn = false;
#endif
#ifdef SMITH_WITH_TERMINAL
constexpr bool kTerminalHostBuiltIn = true;
#else
constexpr bool kTerminalHostBuiltIn = false;
#endif

// Without SDL nothing reads the request, hence [[maybe_unused]]; the signature has to match
// HostEntry::start either way.
std::unique_ptr<Host> startWindowHost([[maybe_unused]] const HostRequest& request) {
#ifdef SMITH_WITH_SDL
    return makeWindowHost(request.options);
#else
    throw HostUnavailable(
        "this build has no window host (it was built without SDL2); "
        "use --terminal or --headless");
#endif
}

std::unique_ptr<Host> startTerminalHost([[maybe_unused]] const HostRequest& request) {
#ifdef SMITH_WITH_TERMINAL
    return makeTerminalHost(request.options);
#else
    throw HostUnavailable("this build has no terminal host; use --headless");
#endif
}

std::unique_ptr<Host> startHeadlessHost(const HostRequest& request) {
    // The key script is parsed before the host is constructed, so a bad one throws without a
    // HeadlessHost ever existing.
    return std::make_unique<HeadlessHost>(request.options.adapter, parseKeyScript(request.keys),
                                          request.outDir);
}

constexpr HostEntry kWindowHost{"--window", "a window; Alt+Enter: the whole desktop and back",
                                startWindowHost, kWindowHostBuiltIn};
constexpr HostEntry kTerminalHost{"--terminal",
                                  "this terminal: text in colour, graphics as kitty or sixel\n"
                                  "images or in braille",
                                  startTerminalHost, kTerminalHostBuiltIn};
constexpr HostEntry kHeadlessHost{"--headless",
                                  "no screen: keys from --keys, virtual time (tests, scripts)",
                                  startHeadlessHost, true};
// Lives as long as the program, so spans and row pointers into it stay valid. Its order shows in
// the help and numbers the parser's host flags; startDefaultHost uses the named rows, so
// reordering does not change which host it tries first.
constexpr std::array kHosts{kWindowHost, kTerminalHost, kHeadlessHost};

// Asks only whether a variable exists, even if it is empty. Whether the display works shows when
// the window host starts.
bool displayPresent() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// Both streams must be terminals: redirecting the output to a file is enough to rule this host
// out.
bool onTerminal() {
    return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

}  // namespace

std::span<const HostEntry> hostTable() {
    return kHosts;
}

const HostEntry* hostOfOption(std::string_view option) {
    for (const HostEntry& host : kHosts) {
        if (host.option == option) {
            return &host;
        }
    }
    return nullptr;
}

std::unique_ptr<Host> startDefaultHost(const HostRequest& request) {
    // Begins as the reason for not trying the window and is replaced by the host's own words when
    // a try fails.
    std::string windowProblem =
        kWindowHost.builtIn ? "no display ($DISPLAY, $WAYLAND_DISPLAY)" : "no window host built in";
    if (kWindowHost.builtIn && displayPresent()) {
        // Only HostUnavailable leads on to the terminal; any other exception ends the search.
        try {
            return kWindowHost.start(request);
        } catch (const HostUnavailable& error) {
            windowProblem = error.what();
        }
    }
    if (kTerminalHost.builtIn && onTerminal()) {
        // Nothing is caught here: no further host follows, so the terminal's own error reaches the
        // caller.
        return kTerminalHost.start(request);
    }
    throw HostUnavailable("no host can show the tutorial here: " + windowProblem +
                          "; standard input and output are not a terminal. For a scripted run "
                          "use --headless --keys KEYS");
}

}  // namespace smith
