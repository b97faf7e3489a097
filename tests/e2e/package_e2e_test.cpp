// The installed tutorial: what `cmake --install` puts where, the validators of the
// desktop file, the metadata and the manual pages, the desktop launcher's folder, the
// Debian package as `make deb` builds it, what each make target asks to install, and a
// whole run of the installed program with the build tree out of reach. A tool that is
// not installed skips the tests that need it, saying which.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace fs = std::filesystem;

constexpr const char* kAppId = SMITH_APP_ID;
constexpr const char* kLauncher = "libexec/smith-tutor/smith-tutor-desktop";
constexpr const char* kStartAndLeaveKeys = "  {Esc}";  // credit, introduction, menu
constexpr int kKeyWaitsOfAllSections = 75;             // every wait of "A", answered by a blank
constexpr const char* kConfigErrorLine =
    "There has been an error.  A bad or missing video configuration";

std::optional<fs::path> toolOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        fs::path candidate = fs::path(folder) / name;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The tools of a test that are not installed, for its skip message.
std::string missingTools(std::initializer_list<const char*> tools) {
    std::string missing;
    for (const char* tool : tools) {
        if (!toolOnPath(tool)) {
            missing += std::string(missing.empty() ? "" : ", ") + tool;
        }
    }
    return missing;
}

#define SKIP_WITHOUT(...)                                                           \
    if (std::string missing = missingTools({__VA_ARGS__}); !missing.empty()) {      \
        GTEST_SKIP() << "not installed: " << missing << " (make deps installs it)"; \
    }

// A tool from PATH with these arguments, in a fresh folder.
TutorRun runTool(const std::string& tool, const std::vector<std::string>& arguments,
                 EnvironmentChanges environment = {}) {
    return runProgram(toolOnPath(tool).value_or(tool), arguments,
                      {.videoConfig = std::nullopt, .environment = std::move(environment)});
}

// Every regular file (or link) under the folder, as sorted paths relative to it.
std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory() || entry.is_symlink()) {
            files.push_back(fs::relative(entry.path(), folder).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// What an install holds, relative to its prefix.
std::vector<std::string> expectedInstalledFiles() {
    const std::string id = kAppId;
    std::vector<std::string> files{
        "bin/dirovo",
        "bin/smith-tutor",
        kLauncher,
        "share/applications/" + id + ".desktop",
        "share/doc/smith-tutor/changelog.gz",
        "share/doc/smith-tutor/copyright",
        "share/doc/smith-tutor/lessons.md",
        "share/icons/hicolor/scalable/apps/" + id + ".svg",
        "share/man/man1/dirovo.1.gz",
        "share/man/man1/smith-tutor.1.gz",
        "share/man/man5/smith-tutor-lessons.5.gz",
        "share/metainfo/" + id + ".metainfo.xml",
    };
    for (const char* size : {"48", "64", "128", "256"}) {
        files.push_back("share/icons/hicolor/" + std::string(size) + "x" + size + "/apps/" + id +
                        ".png");
    }
    for (const fs::directory_entry& example :
         fs::directory_iterator(fs::path(SMITH_SOURCE_DIR) / "examples")) {
        files.push_back("share/doc/smith-tutor/examples/" + example.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Names a table row's test after the row.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& row) const {
        return row.param.name;
    }
};

// A table row prints as its name in test listings.
template <class Case>
requires std::is_same_v<decltype(Case::name), const char*>
void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

std::string keysOfWholeTour() {
    return "  A" + std::string(kKeyWaitsOfAllSections, ' ') + "{Esc}";
}

// Each test installs into a prefix of its own (tests may run at once).
class InstalledTutorial : public ::testing::Test {
  protected:
    void SetUp() override {
        TutorRun install = runProgram(CMAKE_COMMAND_PATH,
                                      {"--install", SMITH_BUILD_DIR, "--prefix", prefix().string()},
                                      {.videoConfig = std::nullopt});
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    }

    fs::path prefix() const { return folder_.path() / "prefix"; }
    // The desktop entry's command, with the keys that pass start-up and leave at the menu.
    TutorRun launchFromDesktop(EnvironmentChanges environment) const {
        return runTutor({.program = installed(kLauncher),
                         .videoConfig = std::nullopt,
                         .keys = kStartAndLeaveKeys,
                         .environment = std::move(environment)});
    }
    // With HOME in this test's folder and no XDG_CONFIG_HOME.
    fs::path home() const { return folder_.path() / "home"; }
    TutorRun launchFromDesktopAtHome() const {
        fs::create_directories(home());
        return launchFromDesktop({{"HOME", home().string()}, {"XDG_CONFIG_HOME", std::nullopt}});
    }
    fs::path installed(const std::string& relative) const { return prefix() / relative; }
    fs::path desktopFile() const {
        return installed("share/applications/" + std::string(kAppId) + ".desktop");
    }
    fs::path metainfoFile() const {
        return installed("share/metainfo/" + std::string(kAppId) + ".metainfo.xml");
    }
    // A manual page ("smith-tutor.1.gz") rendered as plain text, wide enough that no
    // option is split.
    TutorRun renderedPage(const std::string& page) const {
        const std::string section = page.substr(page.find('.') + 1, 1);
        return runTool(
            "man",
            {"--warnings=w", "-l", installed("share/man/man" + section + "/" + page).string()},
            {{"MANWIDTH", "200"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}});
    }

    TempFolder folder_{"smith-install"};
};

TEST_F(InstalledTutorial, PutsEveryFileInItsPlaceAndNothingElse) {
    EXPECT_THAT(filesUnder(prefix()), ElementsAreArray(expectedInstalledFiles()));
    for (const char* program : {"bin/smith-tutor", "bin/dirovo", kLauncher}) {
        EXPECT_EQ(access(installed(program).c_str(), X_OK), 0) << program << " is not executable";
    }
}

// A PNG's width and height, from its header; {0, 0} when the file is no PNG.
std::pair<int, int> pngSize(const fs::path& path) {
    const std::string bytes = readWholeFile(path);
    constexpr std::size_t kWidthOffset = 16;  // after the signature and the IHDR chunk's head
    if (bytes.size() < kWidthOffset + 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        return {0, 0};
    }
    auto bigEndian = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        }
        return value;
    };
    return {bigEndian(kWidthOffset), bigEndian(kWidthOffset + 4)};
}

TEST_F(InstalledTutorial, IconsHaveTheSizeOfTheirFolder) {
    for (int size : {48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(pngSize(installed("share/icons/hicolor/" + folder + "/apps/" + kAppId + ".png")),
                  std::make_pair(size, size))
            << folder;
    }
    EXPECT_THAT(readWholeFile(
                    installed("share/icons/hicolor/scalable/apps/" + std::string(kAppId) + ".svg")),
                HasSubstr("<svg xmlns=\"http://www.w3.org/2000/svg\""));
}

// The desktop file, the icon and the metadata name each other, the launcher and the
// program's own version.
TEST_F(InstalledTutorial, DesktopFileIconAndMetadataNameEachOther) {
    const std::string desktop = readWholeFile(desktopFile());
    EXPECT_THAT(desktop, HasSubstr("\nExec=" + installed(kLauncher).string() + "\n"));
    EXPECT_THAT(desktop, HasSubstr("\nIcon=" + std::string(kAppId) + "\n"));

    const std::string metainfo = readWholeFile(metainfoFile());
    EXPECT_THAT(metainfo, HasSubstr("<id>" + std::string(kAppId) + "</id>"));
    EXPECT_THAT(metainfo, HasSubstr("<launchable type=\"desktop-id\">" + std::string(kAppId) +
                                    ".desktop</launchable>"));
    EXPECT_THAT(metainfo, HasSubstr("<screenshot type=\"default\">"));

    TutorRun version =
        runProgram(installed("bin/smith-tutor"), {"--version"}, {.videoConfig = std::nullopt});
    std::smatch number;
    ASSERT_TRUE(std::regex_search(version.out, number, std::regex(R"(\d+\.\d+\.\d+)")))
        << version.out;
    EXPECT_THAT(metainfo, HasSubstr("<release version=\"" + number.str() + "\""));
}

struct ValidatorCase {
    const char* name;
    const char* tool;
    std::vector<std::string> arguments;  // the file to check goes last
    const char* file;                    // relative to the prefix; {id} is the app id
};

class InstalledFileValidator : public InstalledTutorial,
                               public ::testing::WithParamInterface<ValidatorCase> {};

TEST_P(InstalledFileValidator, AcceptsTheFileWithoutWarnings) {
    const ValidatorCase& check = GetParam();
    SKIP_WITHOUT(check.tool);
    std::string file = check.file;
    if (std::size_t at = file.find("{id}"); at != std::string::npos) {
        file.replace(at, 4, kAppId);
    }
    std::vector<std::string> arguments = check.arguments;
    arguments.push_back(installed(file).string());

    TutorRun run = runTool(check.tool, arguments, {{"MANPAGER", "cat"}, {"PAGER", "cat"}});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_THAT(run.err, IsEmpty());
    for (const char* complaint : {"error:", "warning:"}) {
        EXPECT_THAT(run.out, Not(HasSubstr(complaint)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Packaging, InstalledFileValidator,
    ::testing::Values(
        ValidatorCase{
            "DesktopEntry", "desktop-file-validate", {}, "share/applications/{id}.desktop"},
        ValidatorCase{"Metainfo",
                      "appstreamcli",
                      {"validate", "--no-net"},
                      "share/metainfo/{id}.metainfo.xml"},
        // man -l formats with groff; --warnings=w turns on every groff warning.
        ValidatorCase{
            "TutorManualPage", "man", {"--warnings=w", "-l"}, "share/man/man1/smith-tutor.1.gz"},
        ValidatorCase{
            "DirovoManualPage", "man", {"--warnings=w", "-l"}, "share/man/man1/dirovo.1.gz"},
        ValidatorCase{"LessonsManualPage",
                      "man",
                      {"--warnings=w", "-l"},
                      "share/man/man5/smith-tutor-lessons.5.gz"}),
    CaseName{});

// --- The manual pages against the programs' own help ----------------------------------

std::set<std::string> matchesOf(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end;
         ++match) {
        found.insert((*match)[1].str());
    }
    return found;
}

// The value of a desktop file's key ("" when missing).
std::string desktopValue(const std::string& entry, const std::string& key) {
    std::smatch value;
    return std::regex_search(entry, value, std::regex("\n" + key + "=([^\n]*)\n")) ? value[1].str()
                                                                                   : "";
}

// One group of a desktop file, its header line to the next group's ("" when missing).
std::string desktopGroup(const std::string& entry, const std::string& name) {
    const std::string header = "\n[" + name + "]\n";
    const std::size_t start = entry.find(header);
    if (start == std::string::npos) {
        return "";
    }
    const std::size_t next = entry.find("\n[", start + header.size() - 1);
    return entry.substr(start, next == std::string::npos ? next : next + 1 - start);
}

// The words of a ';'-separated list, sorted.
std::set<std::string> listItems(const std::string& list) {
    std::set<std::string> items;
    std::istringstream words(list);
    for (std::string word; std::getline(words, word, ';');) {
        if (!word.empty()) {
            items.insert(word);
        }
    }
    return items;
}

// Taskbars pair the window with its entry by the window's class, the program's name;
// software centres and menus file it under the same categories.
TEST_F(InstalledTutorial, DesktopEntryNamesTheWindowClassAndTheCategoriesOfTheMetadata) {
    const std::string desktop = readWholeFile(desktopFile());
    EXPECT_EQ(desktopValue(desktop, "StartupWMClass"), fs::path(SMITH_TUTOR_PATH).filename());

    const std::set<std::string> categories = listItems(desktopValue(desktop, "Categories"));
    EXPECT_THAT(categories, Not(IsEmpty()));
    EXPECT_EQ(matchesOf(readWholeFile(metainfoFile()), std::regex("<category>([^<]+)</category>")),
              categories);
}

// The menu's second way in, its action: the launcher with --explore, so that the
// workbench starts in the launcher's folder on the vq.cfg written for it, asking nothing.
TEST_F(InstalledTutorial, DesktopActionStartsTheWorkbenchThroughTheLauncher) {
    const std::string desktop = readWholeFile(desktopFile());
    EXPECT_EQ(listItems(desktopValue(desktop, "Actions")), std::set<std::string>{"Workbench"});
    const std::string action = desktopGroup(desktop, "Desktop Action Workbench");
    EXPECT_EQ(desktopValue(action, "Name"), "Workbench: your own network");
    EXPECT_EQ(desktopValue(action, "Exec"), installed(kLauncher).string() + " --explore");

    fs::create_directories(home());
    // No keys: the run ends at the first key wait, the form's.
    TutorRun run =
        runTutor({.program = installed(kLauncher),
                  .videoConfig = std::nullopt,
                  .arguments = {"--explore"},
                  .environment = {{"HOME", home().string()}, {"XDG_CONFIG_HOME", std::nullopt}}});
    EXPECT_EQ(run.exitCode, 124) << run.err;
    EXPECT_EQ(readWholeFile(home() / ".config/smith-tutor/vq.cfg"), "V");
    const std::vector<std::string> screen = run.finalTextSnapshot();
    ASSERT_THAT(screen, Not(IsEmpty()));
    EXPECT_EQ(screen.front(), " Calvera Smith Chart Tutorial: Workbench");
    EXPECT_EQ(run.recordsOf("graphmode").size(), 1U) << "start-up's one graphics check";
}

// The Exec value as a desktop reads it: the file's string escapes first, then the
// quoting of the command line, then %% for %. Only the first word, the program.
std::string programOfExec(const std::string& exec) {
    std::string unescaped;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        unescaped += exec[i] == '\\' && i + 1 < exec.size() ? exec[++i] : exec[i];
    }
    std::string program;
    if (unescaped.starts_with('"')) {
        for (std::size_t i = 1; i < unescaped.size() && unescaped[i] != '"'; ++i) {
            program +=
                unescaped[i] == '\\' && i + 1 < unescaped.size() ? unescaped[++i] : unescaped[i];
        }
    } else {
        program = unescaped.substr(0, unescaped.find(' '));
    }
    return std::regex_replace(program, std::regex("%%"), "%");
}

// Under a prefix with a blank (and characters the desktop reads as special), the menu
// entry still starts the tutorial.
TEST(InstalledUnderAnOddPrefix, DesktopEntryStartsTheLauncher) {
    TempFolder folder("smith-install");
    const fs::path prefix = folder.path() / "My Programs $HOME 100%";
    TutorRun install =
        runProgram(CMAKE_COMMAND_PATH, {"--install", SMITH_BUILD_DIR, "--prefix", prefix.string()},
                   {.videoConfig = std::nullopt});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    const std::string desktop =
        readWholeFile(prefix / "share/applications" / (std::string(kAppId) + ".desktop"));
    const std::string exec = desktopValue(desktop, "Exec");
    EXPECT_EQ(programOfExec(exec), (prefix / kLauncher).string()) << exec;
    EXPECT_EQ(desktopValue(desktopGroup(desktop, "Desktop Action Workbench"), "Exec"),
              exec + " --explore");

    const fs::path home = folder.path() / "home";
    fs::create_directories(home);
    TutorRun launch =
        runTutor({.program = programOfExec(exec),
                  .videoConfig = std::nullopt,
                  .keys = kStartAndLeaveKeys,
                  .environment = {{"HOME", home.string()}, {"XDG_CONFIG_HOME", std::nullopt}}});
    EXPECT_EQ(launch.exitCode, 0) << launch.err;
    EXPECT_EQ(readWholeFile(home / ".config/smith-tutor/vq.cfg"), "V");
}

// The lesson format is described where --help says, and the examples that the
// description uses are installed beside it as they are in the sources; the lessons pass
// their check.
TEST_F(InstalledTutorial, InstallsTheLessonsGuideAndTheExamplesWhereTheHelpSays) {
    TutorRun help =
        runProgram(installed("bin/smith-tutor"), {"--help"}, {.videoConfig = std::nullopt});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    EXPECT_THAT(help.out, HasSubstr("man 5 smith-tutor-lessons"));
    EXPECT_THAT(help.out, HasSubstr("/share/doc/smith-tutor/lessons.md"));

    // The whole lesson-file reference: the format, exercises, teaching a class with them.
    const std::string readme = readWholeFile(fs::path(SMITH_SOURCE_DIR) / "README.md");
    const std::string guide = readWholeFile(installed("share/doc/smith-tutor/lessons.md"));
    for (const char* name : {"Writing lessons", "Exercises", "Teaching a class"}) {
        SCOPED_TRACE(name);
        const std::size_t start = readme.find("\n## " + std::string(name) + "\n");
        ASSERT_NE(start, std::string::npos);
        const std::size_t end = readme.find("\n## ", start + 1);
        std::istringstream section(readme.substr(start + 1, end - start));
        std::string heading;
        std::getline(section, heading);
        for (std::string line; std::getline(section, line);) {
            if (!line.empty() && !line.starts_with('#')) {
                EXPECT_THAT(guide, HasSubstr(line + "\n"));
            }
        }
    }

    for (const fs::directory_entry& example :
         fs::directory_iterator(fs::path(SMITH_SOURCE_DIR) / "examples")) {
        const fs::path copy =
            installed("share/doc/smith-tutor/examples") / example.path().filename();
        EXPECT_EQ(readWholeFile(copy), readWholeFile(example.path())) << copy;
        if (example.path().extension() != ".toml") {
            continue;
        }
        TutorRun check =
            runProgram(installed("bin/smith-tutor"), {"--check-lessons", copy.string()},
                       {.videoConfig = std::nullopt});
        EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    }
}

// A machine-readable copyright: every licence that a group of files names is given
// whole, and CLI11 and toml++, compiled into smith-tutor from Debian's headers, are
// groups named by those headers. The program's own licence is LICENSE's, which the
// README names.
TEST_F(InstalledTutorial, CopyrightGivesTheTextOfEveryLicenceItNames) {
    const std::string copyright = readWholeFile(installed("share/doc/smith-tutor/copyright"));
    std::map<std::string, std::string> licenceOfFiles;  // "Files:" value to its licence
    std::map<std::string, std::size_t> licenceTextLines;
    std::istringstream paragraphs(std::regex_replace(copyright, std::regex("\n\n"), "\f"));
    for (std::string paragraph; std::getline(paragraphs, paragraph, '\f');) {
        std::smatch files, licence;
        const bool named =
            std::regex_search(paragraph, licence, std::regex("(?:^|\n)License: (\\S+)"));
        if (std::regex_search(paragraph, files, std::regex("^Files: ([^\n]+)"))) {
            EXPECT_TRUE(named) << paragraph;
            licenceOfFiles[files[1].str()] = named ? licence[1].str() : "";
        } else if (named && licence.position(0) == 0) {
            licenceTextLines[licence[1].str()] =
                static_cast<std::size_t>(std::count(paragraph.begin(), paragraph.end(), '\n'));
        }
    }
    EXPECT_EQ(licenceOfFiles["*"], "Expat") << copyright;
    EXPECT_EQ(licenceOfFiles["/usr/include/CLI/*"], "BSD-3-clause") << copyright;
    EXPECT_EQ(licenceOfFiles["/usr/include/toml++/*"], "Expat") << copyright;
    EXPECT_THAT(copyright, AllOf(HasSubstr("CLI11"), HasSubstr("Mark Gillard")));
    for (const auto& [files, licence] : licenceOfFiles) {
        EXPECT_GE(licenceTextLines[licence], 10u) << "no text for " << licence << " of " << files;
    }

    // LICENSE's permission notice, as the copyright file indents it.
    const std::string licence = readWholeFile(fs::path(SMITH_SOURCE_DIR) / "LICENSE");
    EXPECT_THAT(licence, ::testing::StartsWith("Copyright 1991, 2026 Quillfeather Engineering\n"));
    std::string indented = licence.substr(std::min(licence.find("Permission"), licence.size()));
    indented = std::regex_replace(indented, std::regex("\n\n"), "\n.\n");
    indented = " " + std::regex_replace(indented, std::regex("\n(?!$)"), "\n ");
    EXPECT_THAT(copyright, HasSubstr("License: Expat\n" + indented)) << copyright;
    EXPECT_THAT(readWholeFile(fs::path(SMITH_SOURCE_DIR) / "README.md"),
                HasSubstr("[LICENSE](LICENSE)"));
}

// The launcher names the user's pictures folder for the window's F12 screenshots: the
// one xdg-user-dir gives, else the home folder; a choice of the user's own is kept.
TEST_F(InstalledTutorial, LauncherNamesThePicturesFolderForScreenshots) {
    SKIP_WITHOUT("xdg-user-dir");
    struct Case {
        const char* name;
        const char* picturesLine;              // in user-dirs.dirs; nullptr: no such file
        std::optional<std::string> ownChoice;  // SMITH_TUTOR_PICTURES already set
        const char* expected;                  // in HOME ("" for HOME), or absolute
    } const cases[] = {
        {"the pictures folder of the user's folders", "XDG_PICTURES_DIR=\"$HOME/Bilder\"",
         std::nullopt, "Bilder"},
        {"home when that folder is missing", "XDG_PICTURES_DIR=\"$HOME/Gone\"", std::nullopt, ""},
        {"home without user folders", nullptr, std::nullopt, ""},
        {"the user's own choice", nullptr, "/elsewhere", "/elsewhere"},
    };
    // In place of the tutorial: a program that shows what it was given.
    const fs::path tutor = installed("bin/smith-tutor");
    fs::remove(tutor);
    std::ofstream(tutor) << "#!/bin/sh\nprintf '%s' \"${SMITH_TUTOR_PICTURES-unset}\"\n";
    fs::permissions(tutor, fs::perms::owner_all);

    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No blank in it: xdg-user-dir reads XDG_CONFIG_HOME unquoted.
        const fs::path home = folder_.path() / "home" / std::to_string(++row);
        const fs::path config = home / "config";
        fs::create_directories(config);
        fs::create_directories(home / "Bilder");
        if (c.picturesLine != nullptr) {
            std::ofstream(config / "user-dirs.dirs") << c.picturesLine << "\n";
        }
        EnvironmentChanges environment{{"HOME", home.string()},
                                       {"XDG_CONFIG_HOME", config.string()},
                                       {"SMITH_TUTOR_PICTURES", c.ownChoice}};
        TutorRun run = launchFromDesktop(environment);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::string expected = std::string(c.expected).starts_with('/') ? c.expected
                                     : *c.expected == '\0'                    ? home.string()
                                                           : (home / c.expected).string();
        EXPECT_EQ(run.out, expected);
    }
}

// The codes that a help text lists after "Exit codes:".
std::set<std::string> exitCodesOf(const std::string& help) {
    const std::size_t start = help.find("Exit codes:");
    EXPECT_NE(start, std::string::npos) << help;
    return matchesOf(help.substr(std::min(start, help.size())),
                     std::regex(R"((?:^|[\s,:])(\d+|N) +[a-z"])"));
}

// The text of one section of a rendered manual page: from its heading (a line of
// capitals at the margin) to the next heading.
std::string sectionOf(const std::string& page, const std::string& heading) {
    const std::size_t start = page.find("\n" + heading + "\n");
    if (start == std::string::npos) {
        ADD_FAILURE() << "no section " << heading;
        return {};
    }
    const std::string rest = page.substr(start + heading.size() + 1);  // from its line's end
    std::smatch next;
    if (std::regex_search(rest, next, std::regex("\n[A-Z][A-Z ]*\n"))) {
        return rest.substr(0, static_cast<std::size_t>(next.position(0)));
    }
    return rest;
}

struct ManualPageCase {
    const char* name;
    const char* program;  // in the prefix
    const char* page;     // in share/man/manN
};

class ManualPage : public InstalledTutorial,
                   public ::testing::WithParamInterface<ManualPageCase> {};

// Every option and exit code that the program's --help names has its place in the page.
TEST_P(ManualPage, DescribesEveryOptionAndExitCodeOfTheHelp) {
    SKIP_WITHOUT("man");
    const ManualPageCase& check = GetParam();
    TutorRun help = runProgram(installed(check.program), {"--help"}, {.videoConfig = std::nullopt});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    TutorRun page = renderedPage(check.page);
    ASSERT_EQ(page.exitCode, 0) << page.err;

    // Options: --long ones, and dirovo's bare adapter names from its usage line.
    std::set<std::string> options = matchesOf(help.out, std::regex(R"((--[a-z][a-z-]*))"));
    std::smatch usage;
    if (std::regex_search(help.out, usage, std::regex(R"(Usage: dirovo \[([a-z|]+)\])"))) {
        std::istringstream names(usage[1].str());
        for (std::string name; std::getline(names, name, '|');) {
            options.insert(name);
        }
    }
    ASSERT_THAT(options, Not(IsEmpty()));
    const std::string optionsSection = sectionOf(page.out, "OPTIONS");
    for (const std::string& option : options) {
        // The whole name: --terminal-graphics is no entry of --terminal.
        EXPECT_TRUE(std::regex_search(optionsSection,
                                      std::regex("\n\\s+(-\\w, )?" + option + "(?![\\w-])")))
            << option << " has no entry in OPTIONS";
    }

    const std::set<std::string> codes = exitCodesOf(help.out);
    ASSERT_THAT(codes, Not(IsEmpty()));
    const std::string exitSection = sectionOf(page.out, "EXIT STATUS");
    for (const std::string& code : codes) {
        EXPECT_TRUE(std::regex_search(exitSection, std::regex("\n\\s+" + code + "\\s")))
            << "exit code " << code << " has no entry in EXIT STATUS";
    }
    // A program of the user's, not a game: section 1, named so in the page's header.
    std::string name = std::string(check.page).substr(0, std::string(check.page).find('.'));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    EXPECT_THAT(check.page, ::testing::EndsWith(".1.gz"));
    EXPECT_THAT(page.out, ::testing::StartsWith(name + "(1)"));
    for (const char* section : {"SYNOPSIS", "DESCRIPTION", "FILES", "EXAMPLES", "SEE ALSO"}) {
        EXPECT_THAT(page.out, HasSubstr("\n" + std::string(section) + "\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(Packaging, ManualPage,
                         ::testing::Values(ManualPageCase{"Tutor", "bin/smith-tutor",
                                                          "smith-tutor.1.gz"},
                                           ManualPageCase{"Dirovo", "bin/dirovo", "dirovo.1.gz"}),
                         CaseName{});

// --- The desktop launcher --------------------------------------------------------------

// A path of a case: one that starts with "/" lies in the test's own folder; others are
// taken as they are (relative).
struct LauncherCase {
    const char* name;
    std::optional<std::string> home;           // nullopt: HOME unset
    std::optional<std::string> xdgConfigHome;  // nullopt: XDG_CONFIG_HOME unset
    const char* expectedFolder;                // nullptr: the launch fails
    const char* expectedError;
};

class DesktopLauncher : public InstalledTutorial,
                        public ::testing::WithParamInterface<LauncherCase> {
  protected:
    void SetUp() override {
        InstalledTutorial::SetUp();
        std::ofstream(place("/a-file")) << "not a folder";
    }
    std::string place(const std::string& path) const {
        return path.starts_with('/') ? (folder_.path() / path.substr(1)).string() : path;
    }
    EnvironmentChanges environment(const LauncherCase& launch) const {
        auto placed = [&](const std::optional<std::string>& path) -> std::optional<std::string> {
            return path ? std::optional(place(*path)) : std::nullopt;
        };
        return {{"HOME", placed(launch.home)}, {"XDG_CONFIG_HOME", placed(launch.xdgConfigHome)}};
    }
};

TEST_P(DesktopLauncher, RunsTheTutorialInItsOwnFolderWithAVgaConfiguration) {
    const LauncherCase& launchCase = GetParam();
    if (launchCase.home) {
        fs::create_directories(place(*launchCase.home));
    }
    TutorRun run = launchFromDesktop(environment(launchCase));
    EXPECT_THAT(filesUnder(run.workDir), IsEmpty()) << "the launcher wrote where it was started";

    if (launchCase.expectedFolder == nullptr) {
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, HasSubstr(launchCase.expectedError));
        EXPECT_THAT(run.trace, IsEmpty()) << "the tutorial ran";
        return;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());
    const fs::path folder = place(launchCase.expectedFolder);
    EXPECT_EQ(readWholeFile(folder / "vq.cfg"), "V");
    EXPECT_EQ(fs::status(folder).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    EXPECT_THAT(run.linesWritten(), Not(::testing::Contains(kConfigErrorLine)));
    ASSERT_THAT(run.recordsOf("graphmode"), Not(IsEmpty()));
    EXPECT_EQ(run.recordsOf("graphmode").front().text("driver"), "EGA/VGA");
    if (launchCase.home) {  // the home folder's root gets nothing but .config, if that
        const fs::path home = place(*launchCase.home);
        std::vector<std::string> expectedInHome;
        if (folder.string().starts_with(home.string() + "/")) {
            expectedInHome.push_back(".config");
        }
        std::vector<std::string> inHome;
        for (const fs::directory_entry& entry : fs::directory_iterator(home)) {
            inHome.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(inHome, expectedInHome);
    }
}

// Without vq.cfg the installed program names what an installed one has: the installer
// on the path and the desktop's launcher, no make target of the sources.
TEST_F(InstalledTutorial, WithoutAConfigurationNamesTheInstallerAndTheLauncherOnly) {
    TutorRun run = runTutor({.program = installed("bin/smith-tutor"),
                             .videoConfig = std::nullopt,
                             .keys = "x",
                             .withOut = false});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, AllOf(HasSubstr("'dirovo vga'"), HasSubstr("desktop\nmenu"),
                               Not(HasSubstr("make"))));
}

// An empty vq.cfg, as the tutorial leaves one where it found none, is no choice yet.
TEST_F(InstalledTutorial, LauncherWritesVgaOverTheEmptyFileAMissingOneLeaves) {
    const fs::path folder = home() / ".config/smith-tutor";
    fs::create_directories(folder);
    std::ofstream(folder / "vq.cfg").flush();
    TutorRun run = launchFromDesktopAtHome();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readWholeFile(folder / "vq.cfg"), "V");
    EXPECT_THAT(run.linesWritten(), Not(::testing::Contains(kConfigErrorLine)));
}

// dirovo run in the launcher's folder chooses the adapter of every later launch.
TEST_F(InstalledTutorial, DirovoInTheLaunchersFolderChangesTheAdapter) {
    const fs::path folder = home() / ".config/smith-tutor";
    ASSERT_EQ(launchFromDesktopAtHome().exitCode, 0);

    TutorRun dirovo = runTool("sh", {"-c", "cd \"$1\" && exec \"$2\" hercules", "sh",
                                     folder.string(), installed("bin/dirovo").string()});
    ASSERT_EQ(dirovo.exitCode, 0) << dirovo.err;

    TutorRun again = launchFromDesktopAtHome();
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(readWholeFile(folder / "vq.cfg"), "H");
    ASSERT_THAT(again.recordsOf("graphmode"), Not(IsEmpty()));
    EXPECT_EQ(again.recordsOf("graphmode").front().text("driver"), "Herc");
}

INSTANTIATE_TEST_SUITE_P(
    Packaging, DesktopLauncher,
    ::testing::Values(
        LauncherCase{"InTheHomeConfigFolder", "/home", std::nullopt, "/home/.config/smith-tutor",
                     ""},
        LauncherCase{"InAnAbsoluteXdgConfigHome", "/home", "/xdg", "/xdg/smith-tutor", ""},
        LauncherCase{"IgnoringARelativeXdgConfigHome", "/home", "xdg", "/home/.config/smith-tutor",
                     ""},
        LauncherCase{"WithoutHomeInAnAbsoluteXdgConfigHome", std::nullopt, "/xdg",
                     "/xdg/smith-tutor", ""},
        LauncherCase{"FailingWithoutHomeOrXdgConfigHome", std::nullopt, "xdg", nullptr,
                     "neither XDG_CONFIG_HOME nor HOME names an absolute path"},
        LauncherCase{"FailingWhereNoFolderCanBeMade", "/home", "/a-file", nullptr,
                     "cannot create the folder"}),
    CaseName{});

// --- The installed program on its own ----------------------------------------------------

// The whole tour from a folder elsewhere, with the source and build trees hidden
// behind empty file systems (a private mount namespace), writes the same trace as the
// build tree's program.
TEST_F(InstalledTutorial, RunsTheWholeTourWithTheBuildTreeOutOfReach) {
    SKIP_WITHOUT("unshare", "sh");
    const std::string hideTrees =
        "mount -t tmpfs none \"$1\" && mount -t tmpfs none \"$2\" && shift 2 && exec \"$@\"";
    TutorRun probe = runTool("unshare", {"--map-root-user", "--mount", "sh", "-c", hideTrees, "sh",
                                         SMITH_BUILD_DIR, SMITH_SOURCE_DIR, "true"});
    if (probe.exitCode != 0) {
        GTEST_SKIP() << "no private mount namespace here: " << probe.err;
    }
    const std::string keys = keysOfWholeTour();
    TutorRun built = runTutor({.keys = keys});
    ASSERT_EQ(built.exitCode, 0) << built.err;

    TutorRun installedRun = runTutor(
        {.program = *toolOnPath("unshare"),
         .keys = keys,
         .arguments = {"--map-root-user", "--mount", "sh", "-c", hideTrees, "sh", SMITH_BUILD_DIR,
                       SMITH_SOURCE_DIR, installed("bin/smith-tutor").string(), "--headless"},
         .headless = false});
    ASSERT_EQ(installedRun.exitCode, 0) << installedRun.err;
    EXPECT_EQ(readWholeFile(installedRun.outDir / "trace.jsonl"),
              readWholeFile(built.outDir / "trace.jsonl"));
}

// --- The Debian package ------------------------------------------------------------------

std::string debField(const fs::path& package, const std::string& field) {
    TutorRun run = runTool("dpkg-deb", {"--field", package.string(), field});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

// The regular files of a package, relative to its root ("usr/bin/dirovo").
std::vector<std::string> debFiles(const fs::path& package) {
    TutorRun list = runTool("dpkg-deb", {"--contents", package.string()});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    std::vector<std::string> files;
    std::istringstream lines(list.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t name = line.find(" ./");
        if (line.starts_with('-') && name != std::string::npos) {
            files.push_back(line.substr(name + 3));
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Under `make test` the tests inherit its variables and jobserver: a make they run
// starts afresh.
const EnvironmentChanges kWithoutOuterMake = {
    {"MAKEFLAGS", std::nullopt}, {"MFLAGS", std::nullopt}, {"MAKELEVEL", std::nullopt}};

// The source tree as git knows it (committed or not, without what it ignores), copied
// into `folder` as a clone under `umask` would have it. False when there is no git or no
// repository.
bool copySources(const fs::path& folder, mode_t umask) {
    TutorRun list = runTool(
        "git", {"-C", SMITH_SOURCE_DIR, "ls-files", "--cached", "--others", "--exclude-standard"});
    if (list.exitCode != 0) {
        return false;
    }
    const auto masked = [umask](fs::perms perms) {
        return perms & ~static_cast<fs::perms>(umask) & fs::perms::all;
    };
    std::istringstream files(list.out);
    for (std::string file; std::getline(files, file);) {
        const fs::path source = fs::path(SMITH_SOURCE_DIR) / file;
        if (fs::is_regular_file(fs::symlink_status(source))) {
            fs::create_directories((folder / file).parent_path());
            fs::copy_file(source, folder / file);
            fs::permissions(folder / file, masked(fs::status(source).permissions()));
        }
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_directory()) {
            fs::permissions(entry.path(), masked(fs::perms::all));
        }
    }
    fs::permissions(folder, masked(fs::perms::all));
    return true;
}

// What `make deb` leaves: the package and the package of its debug symbols.
struct BuiltPackages {
    fs::path package;
    fs::path debugSymbols;
};

// `make deb` in a copy of the sources in `folder`, under `umask`, into the build folder
// `buildFolder`; its packages, or nothing.
std::optional<BuiltPackages> packagesBuiltIn(const fs::path& folder, mode_t umask,
                                             const std::string& buildFolder) {
    constexpr std::chrono::seconds kBuildLimit{900};
    if (!copySources(folder, umask)) {
        ADD_FAILURE() << "the sources could not be listed with git";
        return std::nullopt;
    }
    char mask[8];
    std::snprintf(mask, sizeof mask, "%03o", static_cast<unsigned>(umask));
    TutorRun make = runProgram(
        *toolOnPath("sh"),
        {"-c",
         std::string("umask ") + mask + " && exec make -C \"$0\" deb " +
             "JOBS=4 DEB_BUILD_DIR=\"$1\"",
         folder.string(), buildFolder},
        {.videoConfig = std::nullopt, .environment = kWithoutOuterMake, .timeLimit = kBuildLimit});
    EXPECT_EQ(make.exitCode, 0) << make.out << make.err;
    BuiltPackages built;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / buildFolder)) {
        if (entry.path().extension() == ".deb") {
            built.package = entry.path();
        } else if (entry.path().extension() == ".ddeb") {
            built.debugSymbols = entry.path();
        }
    }
    if (built.package.empty() || built.debugSymbols.empty()) {
        ADD_FAILURE() << "no package and debug symbols in " << folder / buildFolder << ":\n"
                      << make.out;
        return std::nullopt;
    }
    return built;
}

// What readelf says of a program in the package.
std::string readelf(const fs::path& unpacked, const std::string& program, const std::string& what) {
    TutorRun run = runTool("readelf", {"--wide", what, (unpacked / "usr/bin" / program).string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

// Each entry of a package, "usr/bin/dirovo" or "usr/share/" for a folder, with its mode as
// dpkg-deb lists it ("-rwxr-xr-x").
std::map<std::string, std::string> debModes(const fs::path& package) {
    TutorRun list = runTool("dpkg-deb", {"--contents", package.string()});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    std::map<std::string, std::string> modes;
    std::istringstream lines(list.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t name = line.find(" ./");
        if (name != std::string::npos) {
            modes[line.substr(name + 3)] = line.substr(0, line.find(' '));
        }
    }
    return modes;
}

// The package as `make deb` builds it, from three copies of the sources in folders of
// different names, cloned and built under the umasks 022, 077 and 002, into build
// folders of different names: the same bytes, the modes of Debian's own packages, the
// install's files, its Depends from the linked libraries, Debian's hardening in both
// programs, no compiler notes, lintian content; and beside it the package of the
// programs' debug symbols, which their debug links name.
TEST(DebianPackage, IsTheSameFromAnyFolderAndUmaskHardenedAndHasItsDebugSymbols) {
#ifdef SMITH_SANITIZED_BUILD
    GTEST_SKIP() << "the plain build's package is the one to check";
#endif
    SKIP_WITHOUT("git", "make", "sh", "dpkg-buildflags", "dpkg-deb", "dpkg-shlibdeps", "file",
                 "lintian", "readelf", "objcopy");
    TempFolder output("smith-deb");
    const struct {
        const char* sources;
        mode_t umask;
        const char* buildFolder;
    } builds[] = {
        {"one", 022, "build-deb"},
        {"a/second-copy", 077, "build-deb-b"},
        {"three", 002, "build-deb"},
    };
    std::vector<std::future<std::optional<BuiltPackages>>> building;
    for (const auto& build : builds) {
        building.push_back(std::async(std::launch::async, packagesBuiltIn,
                                      output.path() / build.sources, build.umask,
                                      std::string(build.buildFolder)));
    }
    std::vector<std::optional<BuiltPackages>> built;
    for (auto& future : building) {
        built.push_back(future.get());
    }
    for (const std::optional<BuiltPackages>& each : built) {
        ASSERT_TRUE(each.has_value());
    }
    const BuiltPackages& packages = *built.front();
    for (std::size_t i = 1; i < built.size(); ++i) {
        SCOPED_TRACE(builds[i].sources);
        EXPECT_TRUE(readWholeFile(packages.package) == readWholeFile(built[i]->package))
            << "two builds differ: diffoscope " << packages.package << " " << built[i]->package;
        EXPECT_TRUE(readWholeFile(packages.debugSymbols) == readWholeFile(built[i]->debugSymbols))
            << "two builds differ: diffoscope " << packages.debugSymbols << " "
            << built[i]->debugSymbols;
    }

    // Under umask 077 as under 022: folders and programs 0755, the rest 0644.
    for (const auto& [entry, mode] : debModes(built[1]->package)) {
        const bool program =
            entry.starts_with("usr/bin/") || entry == "usr/" + std::string(kLauncher);
        const char* expected = entry.ends_with('/') ? "drwxr-xr-x"
                               : program            ? "-rwxr-xr-x"
                                                    : "-rw-r--r--";
        EXPECT_EQ(mode, expected) << entry;
    }
    std::vector<std::string> expected;
    for (const std::string& file : expectedInstalledFiles()) {
        expected.push_back("usr/" + file);
    }
    EXPECT_THAT(debFiles(packages.package), ElementsAreArray(expected));
    EXPECT_EQ(debField(packages.package, "Section"), "education\n");
    // Depends comes from the libraries the programs link, not from a list of ours.
    const std::string depends = debField(packages.package, "Depends");
    for (const char* library : {"libc6", "libpng16-16", "libstdc++6"}) {
        EXPECT_THAT(depends, HasSubstr(library));
    }
    EXPECT_THAT(debField(packages.package, "Description"), HasSubstr("Smith chart"));

    const fs::path unpacked = output.path() / "unpacked";
    TutorRun extract =
        runTool("dpkg-deb", {"--extract", packages.package.string(), unpacked.string()});
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    std::vector<std::string> debugFiles;
    for (const char* program : {"smith-tutor", "dirovo"}) {
        SCOPED_TRACE(program);
        const std::string symbols = readelf(unpacked, program, "--dyn-syms");
        EXPECT_THAT(symbols, HasSubstr("__stack_chk_fail"));
        EXPECT_THAT(readelf(unpacked, program, "--dynamic"), HasSubstr("BIND_NOW"));
        const std::string sections = readelf(unpacked, program, "--section-headers");
        EXPECT_THAT(sections, Not(HasSubstr(".comment")));
        EXPECT_THAT(sections, Not(HasSubstr(".debug_info"))) << "not stripped";
        if (std::string(program) ==
            "smith-tutor") {  // dirovo makes no call that has a checked twin
            EXPECT_TRUE(std::regex_search(symbols, std::regex(R"(__\w+_chk\b)"))) << symbols;
        }
        // Its symbols lie where debuggers look them up by the program's build ID, under
        // the name its debug link gives.
        std::smatch buildId;
        const std::string notes = readelf(unpacked, program, "--notes");
        ASSERT_TRUE(
            std::regex_search(notes, buildId, std::regex("Build ID: ([0-9a-f]{2})([0-9a-f]+)")))
            << notes;
        const std::string debugName = buildId[2].str() + ".debug";
        debugFiles.push_back("usr/lib/debug/.build-id/" + buildId[1].str() + "/" + debugName);
        EXPECT_THAT(readelf(unpacked, program, "--string-dump=.gnu_debuglink"),
                    HasSubstr("]  " + debugName));
    }
    std::sort(debugFiles.begin(), debugFiles.end());
    EXPECT_THAT(debFiles(packages.debugSymbols), ElementsAreArray(debugFiles));
    EXPECT_EQ(debField(packages.debugSymbols, "Package"), "smith-tutor-dbgsym\n");
    EXPECT_EQ(debField(packages.debugSymbols, "Depends"), "smith-tutor (= 1.0.0)\n");
    TutorRun sums = runTool("dpkg-deb", {"--info", packages.debugSymbols.string(), "md5sums"});
    for (const std::string& file : debugFiles) {
        EXPECT_THAT(sums.out, HasSubstr("  " + file + "\n"))
            << "md5sums names the files as dpkg does";
    }

    TutorRun lintian =
        runTool("lintian", {"--fail-on", "error,warning", packages.package.string()});
    EXPECT_EQ(lintian.exitCode, 0) << lintian.out << lintian.err;
    EXPECT_THAT(lintian.out, Not(HasSubstr("E: "))) << lintian.out;
    EXPECT_THAT(lintian.out, Not(HasSubstr("W: "))) << lintian.out;
}

// --- The Makefile's own installing ------------------------------------------------------

// Stand-ins for system tools, first on PATH: each a shell script. The environment to
// run make with.
EnvironmentChanges withFakeTools(const fs::path& folder,
                                 std::initializer_list<std::pair<const char*, std::string>> tools) {
    fs::create_directories(folder);
    for (const auto& [tool, script] : tools) {
        std::ofstream(folder / tool) << "#!/bin/sh\n" << script << "\n";
        fs::permissions(folder / tool, fs::perms::owner_all);
    }
    const char* path = std::getenv("PATH");
    EnvironmentChanges environment = kWithoutOuterMake;
    environment["PATH"] = folder.string() + ":" + (path != nullptr ? path : "");
    return environment;
}

// The sources' Makefile with these arguments.
TutorRun runMake(std::vector<std::string> arguments, const EnvironmentChanges& environment) {
    arguments.insert(arguments.begin(), {"--no-print-directory", "-C", SMITH_SOURCE_DIR});
    return runProgram(*toolOnPath("make"), arguments,
                      {.videoConfig = std::nullopt, .environment = environment});
}

// A build folder is configured again when the flags make is given change, and only then
// (here with a cmake that records its calls and writes an empty cache).
TEST(Makefile, ConfiguresABuildFolderAgainWhenItsFlagsChange) {
    SKIP_WITHOUT("make", "sh");
    TempFolder folder("smith-make");
    const fs::path calls = folder.path() / "cmake-calls";
    const EnvironmentChanges environment =
        withFakeTools(folder.path() / "bin",
                      {{"dpkg-query", "echo 'install ok installed'"},
                       {"cmake", "echo \"$*\" >> '" + calls.string() +
                                     "'\n[ \"$1\" = -S ] && : > \"$4/CMakeCache.txt\"; exit 0"}});
    const struct {
        const char* flags;
        bool configures;
    } runs[] = {
        {"-DSMITH_X=1", true},
        {"-DSMITH_X=1", false},
        {"-DSMITH_X=1 -DSMITH_WERROR=ON", true},
        {"-DSMITH_X=1 -DSMITH_WERROR=ON", false},
        {"-DSMITH_X=2", true},
    };
    const fs::path buildFolder = folder.path() / "build";
    for (const auto& run : runs) {
        SCOPED_TRACE(run.flags);
        fs::remove(calls);
        TutorRun make = runMake(
            {"build", "BUILD_DIR=" + buildFolder.string(), std::string("CMAKE_FLAGS=") + run.flags},
            environment);
        ASSERT_EQ(make.exitCode, 0) << make.out << make.err;
        const std::string called = readWholeFile(calls);
        EXPECT_EQ(called.starts_with("-S "), run.configures) << called;
        if (run.configures) {
            EXPECT_THAT(called.substr(0, called.find('\n')), ::testing::EndsWith(run.flags));
        }
        EXPECT_THAT(called, HasSubstr("--build " + buildFolder.string()));
    }
}

// `make install` builds what it installs and no test (GoogleTest is there, so the build
// folder has them), and `make uninstall` takes away all it put in place.
TEST(Makefile, InstallBuildsOnlyWhatItInstallsAndUninstallTakesItAway) {
#ifdef SMITH_SANITIZED_BUILD
    GTEST_SKIP() << "the plain build's install is the one to check";
#endif
    SKIP_WITHOUT("make");
    TempFolder folder("smith-install");
    const fs::path build = folder.path() / "build";
    const fs::path root = folder.path() / "root";
    const auto make = [&](const std::string& target) {
        return runProgram(
            *toolOnPath("make"),
            {"--no-print-directory", "-C", SMITH_SOURCE_DIR, target, "BUILD_DIR=" + build.string(),
             "PREFIX=/usr/local", "DESTDIR=" + root.string(), "JOBS=4"},
            {.videoConfig = std::nullopt,
             .environment = kWithoutOuterMake,
             .timeLimit = std::chrono::seconds(900)});
    };
    TutorRun install = make("install");
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    EXPECT_THAT(filesUnder(root / "usr/local"), ElementsAreArray(expectedInstalledFiles()));
    ASSERT_TRUE(fs::exists(build / "tests")) << "the tests were not configured";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(build / "tests")) {
        const fs::path extension = entry.path().extension();
        EXPECT_FALSE(extension == ".o" || extension == ".a")
            << "built for no install: " << entry.path();
    }

    TutorRun uninstall = make("uninstall");
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.out << uninstall.err;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        EXPECT_TRUE(entry.is_directory() &&
                    entry.path().string().find("smith-tutor") == std::string::npos)
            << "left behind: " << entry.path();
    }
}

// The end of `make test`: how many tests were skipped, and each one's reason as it gave
// it (GoogleTest's message, a case's "[  SKIPPED ]" line, a skipping program's "SKIP:"
// line), tests of the same reasons together.
TEST(Makefile, TheTestSummarySaysHowManyTestsWereSkippedAndWhy) {
    SKIP_WITHOUT("sh", "awk");
    TempFolder folder("smith-summary");
    const auto testcase = [](const std::string& name, const char* status, const std::string& out) {
        return "\t<testcase name=\"" + name + "\" classname=\"" + name + "\" time=\"0\" status=\"" +
               status + "\">\n" +
               (std::string(status) == "notrun"
                    ? "\t\t<skipped message=\"SKIP_REGULAR_EXPRESSION_MATCHED\"/>\n"
                    : "") +
               "\t\t<system-out>" + out + "</system-out>\n\t</testcase>\n";
    };
    std::string results = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuite tests=\"7\">\n";
    results += testcase("Calc.Sums", "run", "[       OK ] Calc.Sums (0 ms)\n");
    results += testcase("Dirovo.ReadOnly", "notrun",
                        "[ RUN      ] Dirovo.ReadOnly\n/src/dirovo_test.cpp:210: Skipped\n"
                        "root writes into read-only folders &amp; more\n"
                        "[  SKIPPED ] Dirovo.ReadOnly (0 ms)\n");
    results += testcase("Video.Files", "notrun",
                        "[ RUN      ] Video.Files\n[  SKIPPED ] unreadable: running as root\n"
                        "[       OK ] Video.Files (2 ms)\n");
    for (const char* group : {"adapters", "tour", "keys", "touch"}) {
        results += testcase(std::string("BrowserPage.") + group, "notrun",
                            "SKIP: no site at build-web/site (make web builds it)\n");
    }
    results += "</testsuite>\n";
    std::ofstream(folder.path() / "results.xml") << results;
    TutorRun summary =
        runProgram(fs::path(SMITH_SOURCE_DIR) / "tools/test-summary.sh",
                   {(folder.path() / "results.xml").string()}, {.videoConfig = std::nullopt});
    EXPECT_EQ(summary.exitCode, 0) << summary.err;
    EXPECT_EQ(summary.out,
              "6 of the 7 tests were skipped:\n"
              "  root writes into read-only folders & more: Dirovo.ReadOnly\n"
              "  running as root: Video.Files\n"
              "  no site at build-web/site (make web builds it): BrowserPage.adapters, "
              "BrowserPage.tour, BrowserPage.keys and 1 more\n");

    std::ofstream(folder.path() / "results.xml")
        << "<testsuite>\n"
        << testcase("Calc.Sums", "run", "[       OK ] Calc.Sums (0 ms)\n") << "</testsuite>\n";
    EXPECT_EQ(runProgram(fs::path(SMITH_SOURCE_DIR) / "tools/test-summary.sh",
                         {(folder.path() / "results.xml").string()}, {.videoConfig = std::nullopt})
                  .out,
              "No test of the 1 was skipped.\n");
}

struct MakeDepsCase {
    const char* name;
    const char* target;
    bool asRoot;
    std::vector<std::string> named;     // among the packages it asks for
    std::vector<std::string> notNamed;  // the tools of other work
    const char* said;                   // the line before the packages, or with them
};

class MakefileDeps : public ::testing::TestWithParam<MakeDepsCase> {};

// With every package missing (a dpkg-query that knows none), a target asks for its own
// packages only: a user who is not root gets one line to paste, root is told what is
// installed before apt-get runs (here one that records it was called, then fails).
TEST_P(MakefileDeps, AsksForTheTargetsOwnPackagesOnlyAndSaysSoFirst) {
    SKIP_WITHOUT("make", "sh");
    const MakeDepsCase& c = GetParam();
    TempFolder folder("smith-make");
    const EnvironmentChanges environment =
        withFakeTools(folder.path() / "bin", {
                                                 {"dpkg-query", "exit 1"},
                                                 {"id", c.asRoot ? "echo 0" : "echo 1000"},
                                                 {"apt-get", "echo \"apt-get $*\"; exit 1"},
                                                 {"npm", "echo \"npm $*\"; exit 1"},
                                             });
    const fs::path buildFolder = folder.path() / "build";
    TutorRun make = runMake(
        {c.target, "BUILD_DIR=" + buildFolder.string(), "DEB_BUILD_DIR=" + buildFolder.string()},
        environment);
    EXPECT_NE(make.exitCode, 0);
    EXPECT_FALSE(fs::exists(buildFolder)) << "it went on to configure";
    EXPECT_THAT(make.out, Not(HasSubstr("npm ")));

    std::vector<std::string> lines;
    std::istringstream output(make.out);
    for (std::string line; std::getline(output, line);) {
        lines.push_back(line);
    }
    const std::string installLine = c.asRoot ? "Installing what " : "  sudo apt-get install ";
    const auto asked = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.starts_with(installLine);
    });
    ASSERT_NE(asked, lines.end()) << make.out;
    EXPECT_THAT("\n" + make.out, HasSubstr(std::string("\n") + c.said)) << "in words of its own";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("  "); }),
              c.asRoot ? 0 : 1)
        << "not one line to paste:\n"
        << make.out;
    if (c.asRoot) {
        ASSERT_LT(asked + 1, lines.end()) << make.out;
        EXPECT_THAT(*(asked + 1), ::testing::StartsWith("apt-get ")) << make.out;
    }
    const std::set<std::string> packages =
        matchesOf(*asked + " ", std::regex(R"(\s([a-z0-9][a-z0-9.+-]+)(?=\s))"));
    for (const std::string& package : c.named) {
        EXPECT_TRUE(packages.contains(package)) << package << " missing from: " << *asked;
    }
    for (const std::string& package : c.notNamed) {
        EXPECT_FALSE(packages.contains(package)) << package << " asked for by: " << *asked;
    }
}

const std::vector<std::string> kTestTools = {"libgtest-dev", "xvfb", "lintian", "tmux"};
// npm is asked for only where the command is missing, and the fake one is there.
const std::vector<std::string> kBrowserTools = {"emscripten", "nodejs", "chromium"};

std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

INSTANTIATE_TEST_SUITE_P(
    Packaging, MakefileDeps,
    ::testing::Values(
        MakeDepsCase{"DebAsAUser",
                     "deb",
                     false,
                     {"g++", "cmake", "libcli11-dev", "dpkg-dev"},
                     joined(kTestTools, kBrowserTools),
                     "Packages that the Debian package needs are missing. Install them with:"},
        MakeDepsCase{"DebAsRoot",
                     "deb",
                     true,
                     {"g++", "dpkg-dev"},
                     joined(kTestTools, kBrowserTools),
                     "Installing what the Debian package needs: "},
        MakeDepsCase{"InstallAsRoot",
                     "install",
                     true,
                     {"g++", "libsdl2-dev"},
                     joined(joined(kTestTools, kBrowserTools), {"dpkg-dev"}),
                     "Installing what building the program needs: "},
        MakeDepsCase{"RunAsAUser",
                     "run",
                     false,
                     {"g++", "libtomlplusplus-dev"},
                     joined(joined(kTestTools, kBrowserTools), {"dpkg-dev"}),
                     "Packages that building the program needs are missing."},
        // Every test, the browser's too, in one line to paste.
        MakeDepsCase{"TestAsAUser",
                     "test",
                     false,
                     joined(joined({"g++"}, kTestTools), kBrowserTools),
                     {},
                     "Packages that the tests need are missing. Install them with:"},
        MakeDepsCase{"TestNativeAsAUser", "test-native", false, joined({"g++"}, kTestTools),
                     kBrowserTools, "Packages that the native tests need are missing."}),
    CaseName{});

}  // namespace
}  // namespace smith::e2e
