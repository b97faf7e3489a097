#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <deque>
#include <map>
#include <span>

#include "cli/help_text.h"
#include "prompts/product.h"

namespace smith {

namespace {

// The upper end is included: --scale 16 is taken, 17 refused. The help text gives the same range
// in words, so the two change together.
constexpr int kMaxWindowScale = 16;

// Serves twice: its keys are the values that --terminal-graphics accepts, and parseCommandLine
// looks the accepted name up in it.
const std::map<std::string, TerminalGraphics> kTerminalGraphicsNames{
    {"auto", TerminalGraphics::automatic},
    {"kitty", TerminalGraphics::kitty},
    {"sixel", TerminalGraphics::sixel},
    {"braille", TerminalGraphics::braille},
};

// An empty --out would name no folder at all.
const CLI::Validator kFolderName(
    [](const std::string& name) { return name.empty() ? std::string("needs a folder name") : ""; },
    "DIR");

// CLI11 and what it reads that a CommandLine holds in another form.
struct Parser {
    CLI::App app{"", kProgramName};
    bool help = false;
    std::deque<bool> hostFlags;  // in hostTable()'s order; a deque keeps each bool's place
    std::string terminalGraphics = "auto";
    std::string exploreFile;  // --explore's FILE, when one is given
    CLI::Option* explore = nullptr;
    // --out: the headless run's folder, or the gradebook's CSV file.
    std::string out;
    CLI::Option* outOption = nullptr;
    CLI::Option* headless = nullptr;
    CLI::Option* gradebook = nullptr;
};

// One flag a host, each excluding the others.
void addHostOptions(Parser& parser) {
    std::vector<CLI::Option*> flags;
    for (const HostEntry& host : hostTable()) {
        CLI::Option* flag =
            parser.app.add_flag(std::string(host.option), parser.hostFlags.emplace_back(false));
        // In CLI11 an exclusion holds both ways, so linking a new flag to the earlier ones covers
        // every pair: with three hosts, 0, then 1, then 2 links.
        for (CLI::Option* earlier : flags) {
            earlier->excludes(flag);
        }
        flags.push_back(flag);
    }
}

// `command` goes with none of the options added so far but --help, --version and
// `allowed`.
void excludeAllOthers(CLI::App& app, CLI::Option* command, const CLI::Option* allowed = nullptr) {
    for (CLI::Option* other : app.get_options()) {
        if (other != command && other != allowed && other->get_name() != "--help" &&
            other->get_name() != "--version") {
            command->excludes(other);
        }
    }
}

void addOptions(Parser& parser, CommandLine& commandLine, const ProgramFeatures& features) {
    CLI::App& app = parser.app;
    app.set_help_flag();  // our own text: CLI11's would not list the key names
    app.add_flag("-h,--help", parser.help);
    app.set_version_flag("--version", std::string(kProgramName) + " (" + kProductName +
                                          " Smith Chart Tutorial) " + SMITH_VERSION);
    addHostOptions(parser);
    CLI::Option* headlessFlag = app.get_option("--headless");

    HostOptions& options = commandLine.hostRequest.options;
    app.add_option("--adapter", commandLine.adapter)->check(CLI::IsMember(adapterNames()));
    app.add_flag("--mute", options.mute);
    app.add_flag("--fullscreen", options.fullscreen);
    app.add_option("--scale", options.scale)->check(CLI::Range(1, kMaxWindowScale));
    app.add_option("--terminal-graphics", parser.terminalGraphics)
        ->check(CLI::IsMember(kTerminalGraphicsNames));
    app.add_option("--keys", commandLine.hostRequest.keys)->needs(headlessFlag);
    parser.headless = headlessFlag;
    parser.outOption = app.add_option("--out", parser.out)->check(kFolderName);
    if (features.handoutExport) {
        CLI::Option* exportOption =
            app.add_option("--export", commandLine.exportDir)->check(kFolderName);
        // The handout runs on no host, with no keys or sound of its own.
        for (const HostEntry& host : hostTable()) {
            exportOption->excludes(app.get_option(std::string(host.option)));
        }
        for (const char* interactive : {"--out", "--keys", "--mute", "--fullscreen", "--scale"}) {
            exportOption->excludes(app.get_option(interactive));
        }
        app.add_flag("--answers", commandLine.answers)->needs(exportOption);
    }
    CLI::Option* lessons = app.add_option("--lessons", commandLine.plan.lessons);
    CLI::Option* report = app.add_option("--report", commandLine.plan.report)->needs(lessons);
    app.add_option("--student", commandLine.plan.student)->needs(report);
    parser.explore = app.add_option("--explore", parser.exploreFile)->expected(0, 1);
    parser.explore->excludes(lessons);
    if (features.handoutExport) {
        report->excludes(app.get_option("--export"));  // the handout tunes nothing
        parser.explore->excludes(app.get_option("--export"));
    }
    if (features.scormExport) {
        // Like the handout, the package runs on no host.
        CLI::Option* scorm = app.add_option("--export-scorm", commandLine.scormFile)
                                 ->check(kFolderName)
                                 ->needs(lessons);
        excludeAllOthers(app, scorm, lessons);
        app.add_option("--site", commandLine.site)->check(kFolderName)->needs(scorm);
    }
    CLI::Option* writeLessons = app.add_option("--write-lessons", commandLine.writeLessons);
    CLI::Option* checkLessons = app.add_option("--check-lessons", commandLine.checkLessons);
    parser.gradebook = app.add_option("--gradebook", commandLine.gradebook)->expected(1, -1);
    // The file commands run no tutorial: nothing else goes with them (the gradebook's
    // --out names its CSV file).
    for (CLI::Option* command : {writeLessons, checkLessons}) {
        excludeAllOthers(app, command);
    }
    excludeAllOthers(app, parser.gradebook, parser.outOption);
}

// --out names the headless run's folder, or with --gradebook its CSV file: CLI11's
// own needs() cannot say "one or the other".
std::optional<std::string> placeOut(const Parser& parser, CommandLine& commandLine) {
    if (parser.outOption->count() == 0) {
        return std::nullopt;
    }
    if (parser.gradebook->count() > 0) {
        commandLine.gradebookCsv = parser.out;
    } else if (parser.headless->count() > 0) {
        commandLine.hostRequest.outDir = parser.out;
    } else {
        return "--out requires --headless";
    }
    return std::nullopt;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments,
                                   const ProgramFeatures& features) {
    CommandLine commandLine;
    Parser parser;
    addOptions(parser, commandLine, features);
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());  // as CLI11 takes them
    try {
        parser.app.parse(reversed);
    } catch (const CLI::CallForVersion& version) {
        return {std::nullopt, {0, std::string(version.what()) + "\n", ""}};
    } catch (const CLI::ParseError& error) {
        return {std::nullopt, {kUsageExitCode, "", usageErrorText(error.what())}};
    }
    if (parser.help) {
        return {std::nullopt, {0, helpText(), ""}};
    }
    const auto chosen = std::find(parser.hostFlags.begin(), parser.hostFlags.end(), true);
    if (chosen != parser.hostFlags.end()) {
        commandLine.host =
            &hostTable()[static_cast<std::size_t>(chosen - parser.hostFlags.begin())];
    }
    if (parser.explore->count() > 0) {
        commandLine.plan.explore = parser.exploreFile;
    }
    if (const std::optional<std::string> problem = placeOut(parser, commandLine)) {
        return {std::nullopt, {kUsageExitCode, "", usageErrorText(*problem)}};
    }
    commandLine.hostRequest.options.terminalGraphics =
        kTerminalGraphicsNames.at(parser.terminalGraphics);
    return {std::move(commandLine), {}};
}

// Only the default path tries a second host; when a chosen one cannot start, its exception goes to
// the caller. The adapter's name is not looked at here, so it must be resolved into hostRequest
// beforehand.
std::unique_ptr<Host> startHost(const CommandLine& commandLine) {
    return commandLine.host != nullptr ? commandLine.host->start(commandLine.hostRequest)
                                       : startDefaultHost(commandLine.hostRequest);
}

}  // namespace smith
