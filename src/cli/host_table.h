// The hosts that can show the emulated PC, one row each: the option that picks it, its
// lines in --help, how it starts, and whether this build has it. A new host is a row of
// hostTable() and its factory in hosts/host_factories.h.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hosts/host_options.h"
#include "platform/host.h"

namespace smith {

// What the command line says to the host it starts.
struct HostRequest {
    HostOptions options;
    std::string keys;                             // --keys: the headless keyboard
    std::optional<std::filesystem::path> outDir;  // --out: the headless record
};

struct HostEntry {
    std::string_view option;  // "--window"
    std::string_view help;    // its text in --help, one line a '\n'
    // A running host, or throws HostUnavailable (no display, not built in) or
    // KeyScriptError (--keys) saying why.
    std::unique_ptr<Host> (*start)(const HostRequest& request);
    bool builtIn;
};

// In the order --help lists them.
std::span<const HostEntry> hostTable();

// The row of an option; nullptr when no host has it.
const HostEntry* hostOfOption(std::string_view option);

// Without a host asked for: the window when there is a display, else the terminal when
// standard input and output are one.
// Throws HostUnavailable when nothing here can show the tutorial.
std::unique_ptr<Host> startDefaultHost(const HostRequest& request);

}  // namespace smith
