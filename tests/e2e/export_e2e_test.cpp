// smith-tutor --export: the handout's files against the headless snapshots, its page and
// drawings as well-formed markup, the same bytes every time, and the folders it refuses
// or cannot write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tutor_run.h"

namespace smith::e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

constexpr int kExamples = 24;
constexpr const char* kMarker = ".smith-tutor-handout";
// Every wait of the whole tour answered: credit, introduction, "A", the 75 waits of the
// six sections, then Escape at the menu.
const std::string kWholeTourKeys = "  A" + std::string(75, ' ') + "{Esc}";

// In a folder without vq.cfg, unless it runs where an earlier run did.
TutorRun exportInto(const fs::path& folder, std::vector<std::string> more = {},
                    const TutorRun* sameFolderAs = nullptr) {
    std::vector<std::string> arguments = {"--export", folder.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return runTutor({.videoConfig = std::nullopt,
                     .arguments = arguments,
                     .headless = false,
                     .withOut = false,
                     .sameFolderAs = sameFolderAs});
}

// Every file of a folder (hidden ones too) with its contents.
std::map<std::string, std::string> filesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = readWholeFile(entry.path());
    }
    return files;
}

std::vector<std::string> namesMatching(const fs::path& folder, const std::regex& pattern) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, pattern)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Standard output of a command, and whether it succeeded.
std::pair<std::string, bool> commandOutput(const std::string& command) {
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {"", false};
    }
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, pipe)) > 0;) {
        output.append(block, got);
    }
    return {output, pclose(pipe) == 0};
}

bool wellFormedXml(const fs::path& file) {
    return commandOutput("xmllint --noout '" + file.string() + "' 2>&1").second;
}

// What an XPath expression gives for a file, as xmllint prints it.
std::string xpathValue(const fs::path& file, const std::string& xpath) {
    return commandOutput("xmllint --xpath \"" + xpath + "\" '" + file.string() + "'").first;
}

class HandoutExport : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { run_ = new TutorRun(exportInto("handout")); }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static fs::path folder() { return run_->workDir / "handout"; }

    static TutorRun* run_;
};

TutorRun* HandoutExport::run_ = nullptr;

TEST_F(HandoutExport, WritesEveryExamplesFilesAndSaysWhere) {
    ASSERT_EQ(run_->exitCode, 0) << run_->err;
    EXPECT_THAT(run_->err, IsEmpty());
    EXPECT_THAT(run_->out, HasSubstr("24 examples"));
    EXPECT_THAT(run_->out, HasSubstr("index.html"));
    for (const char* kind :
         {"schematic\\.png", "chart\\.png", "chart\\.svg", "locus\\.csv", "page-1\\.txt"}) {
        EXPECT_EQ(namesMatching(folder(), std::regex(R"(\d{3}-)" + std::string(kind))).size(),
                  static_cast<std::size_t>(kExamples))
            << kind;
    }
    // No vq.cfg was needed, and none was created.
    EXPECT_FALSE(run_->workFile("vq.cfg").has_value());
}

TEST_F(HandoutExport, PicturesAndPagesAreTheHeadlessSnapshotsOfTheTour) {
    TutorRun tour = runTutor({.keys = kWholeTourKeys});
    ASSERT_EQ(tour.exitCode, 0) << tour.err;

    std::vector<std::string> snapshots;
    for (const std::string& name : namesMatching(tour.outDir, std::regex(R"(screen-\d+\.png)"))) {
        snapshots.push_back(readWholeFile(tour.outDir / name));
    }
    std::vector<std::string> pictures;
    for (const std::string& name :
         namesMatching(folder(), std::regex(R"(\d{3}-(schematic|chart)\.png)"))) {
        pictures.push_back(readWholeFile(folder() / name));
    }
    ASSERT_EQ(pictures.size(), 2u * kExamples);
    // Sorted by name: each example's chart sorts before its schematic.
    for (std::size_t i = 0; i + 1 < pictures.size(); i += 2) {
        std::swap(pictures[i], pictures[i + 1]);
    }
    EXPECT_TRUE(pictures == snapshots) << "the export's pictures differ from the tour's";

    // The pages, in order, and the closing pages are among the tour's text screens (with
    // the menu and others).
    std::vector<std::string> texts;
    for (const std::string& name : namesMatching(tour.outDir, std::regex(R"(screen-\d+\.txt)"))) {
        texts.push_back(readWholeFile(tour.outDir / name));
    }
    auto next = texts.begin();
    for (const std::string& name : namesMatching(folder(), std::regex(R"(\d{3}-page-\d\.txt)"))) {
        next = std::find(next, texts.end(), readWholeFile(folder() / name));
        ASSERT_NE(next, texts.end()) << name << " is no screen of the tour, in that order";
        ++next;
    }
    const std::vector<std::string> closingPages =
        namesMatching(folder(), std::regex(R"(section-[A-Z]-closing\.txt)"));
    EXPECT_FALSE(closingPages.empty());
    for (const std::string& name : closingPages) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), readWholeFile(folder() / name)),
                  texts.end())
            << name << " is no screen of the tour";
    }
}

std::string base64Decoded(const std::string& text) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    std::uint32_t group = 0;
    int bits = 0;
    for (char c : text) {
        const std::size_t digit = digits.find(c);
        if (digit == std::string::npos) {
            break;  // the padding
        }
        group = group << 6 | static_cast<std::uint32_t>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    return bytes;
}

TEST_F(HandoutExport, ThePageIsWellFormedAndNamesOnlyWhatItHolds) {
    const fs::path page = folder() / "index.html";
    ASSERT_TRUE(wellFormedXml(page));
    const std::string html = readWholeFile(page);
    EXPECT_THAT(html, Not(HasSubstr("<script")));

    std::set<std::string> ids;
    const std::regex idPattern(R"re(id="([^"]+)")re");
    for (std::sregex_iterator it(html.begin(), html.end(), idPattern), end; it != end; ++it) {
        ids.insert((*it)[1]);
    }
    // Every link inside the page: to a place of it, or a file beside it held as data
    // (the page stands alone when it is mailed), under the file's own name.
    // (Found by hand: std::regex recurses over a long address until the stack ends.)
    int links = 0;
    int dataLinks = 0;
    const std::string href = "href=\"";
    const std::string download = "\" download=\"";
    for (std::size_t at = html.find(href); at != std::string::npos; at = html.find(href, at)) {
        at += href.size();
        const std::size_t end = html.find('"', at);
        const std::string target = html.substr(at, end - at);
        ++links;
        if (target.starts_with('#')) {
            EXPECT_TRUE(ids.contains(target.substr(1))) << target;
            continue;
        }
        ASSERT_TRUE(target.starts_with("data:"))
            << target.substr(0, 60) << " points out of the page";
        ASSERT_EQ(html.compare(end, download.size(), download), 0) << "a data link without a name";
        const std::size_t nameStart = end + download.size();
        const std::string name = html.substr(nameStart, html.find('"', nameStart) - nameStart);
        ASSERT_TRUE(fs::is_regular_file(folder() / name)) << name;
        EXPECT_TRUE(base64Decoded(target.substr(target.find(',') + 1)) ==
                    readWholeFile(folder() / name))
            << name;
        ++dataLinks;
    }
    // Contents, and per example the links to its drawing and its points.
    EXPECT_GE(links, kExamples * 3);
    EXPECT_EQ(dataLinks, kExamples * 2);
}

// Mailed alone, the page still shows everything: every picture is inside it, the very
// PNG written beside it, and every screen also as a drawing for print.
TEST_F(HandoutExport, ThePageHoldsItsPicturesAndDrawings) {
    const fs::path page = folder() / "index.html";
    const std::string html = readWholeFile(page);
    std::vector<std::string> inside;
    const std::regex sourcePattern(R"re(src="([^"]*)")re");
    for (std::sregex_iterator it(html.begin(), html.end(), sourcePattern), end; it != end; ++it) {
        const std::string source = (*it)[1];
        ASSERT_TRUE(source.starts_with("data:image/png;base64,")) << source.substr(0, 40);
        inside.push_back(base64Decoded(source.substr(source.find(',') + 1)));
    }
    std::vector<std::string> beside;
    for (const std::string& name :
         namesMatching(folder(), std::regex(R"(\d{3}-(schematic|chart)\.png)"))) {
        beside.push_back(readWholeFile(folder() / name));
    }
    ASSERT_EQ(inside.size(), 2u * kExamples);
    // Sorted by name each example's chart comes before its schematic; the page shows the
    // schematic first.
    for (std::size_t i = 0; i + 1 < beside.size(); i += 2) {
        std::swap(beside[i], beside[i + 1]);
    }
    EXPECT_TRUE(inside == beside) << "the page's pictures differ from the files beside it";

    const auto count = [&](const std::string& xpath) { return xpathValue(page, xpath); };
    EXPECT_EQ(count("count(//*[@class='drawing']/*[local-name()='svg'])"),
              std::to_string(2 * kExamples) + "\n");
    // Each example's second figure is its chart: the whole grid in each drawing.
    EXPECT_EQ(count("count(//*[local-name()='figure'][2]/*[@class='drawing']//*[local-name()="
                    "'rect'][@class='dot'])"),
              std::to_string(kExamples * 1065) + "\n");
}

// What print leaves out and where it starts new sheets is the style's; the page gives it
// the pieces: each text screen's pager prompt marked, each closing page apart with its
// heading.
TEST_F(HandoutExport, ThePageMarksThePromptsAndHeadsTheClosingPages) {
    const fs::path page = folder() / "index.html";
    const auto query = [&](const std::string& xpath) { return xpathValue(page, xpath); };
    const std::size_t screens =
        namesMatching(folder(), std::regex(R"((\d{3}-page-\d|section-[A-Z]-closing)\.txt)")).size();
    EXPECT_EQ(query("count(//*[@class='prompt'])"), std::to_string(screens) + "\n");
    EXPECT_EQ(query("count(//*[local-name()='pre'][contains(., 'press any key')])"),
              std::to_string(screens) + "\n");
    EXPECT_EQ(query("string(//*[@id='section-L-closing']/*[local-name()='h3'])"),
              "Section L: closing page\n");
    EXPECT_EQ(query("string(//*[@id='section-W-closing']/*[local-name()='h3'])"),
              "Section W: closing page\n");
}

TEST_F(HandoutExport, EveryDrawingIsWellFormedWithTheWholeGridOnItsPaper) {
    for (const std::string& name : namesMatching(folder(), std::regex(R"(\d{3}-chart\.svg)"))) {
        SCOPED_TRACE(name);
        const fs::path drawing = folder() / name;
        ASSERT_TRUE(wellFormedXml(drawing));
        // The whole grid, and what print whitens marked as paper: the background and
        // every clear, all of them.
        const auto [counts, counted] = commandOutput(
            "xmllint --xpath \"concat(count(//*[local-name()='rect'][@class='dot']), ' ', "
            "count(//*[local-name()='rect'][@fill=(//*[local-name()='rect'])[1]/@fill]"
            "[not(contains(@class,'paper'))]))\" '" +
            drawing.string() + "'");
        ASSERT_TRUE(counted);
        EXPECT_EQ(counts, "1065 0\n") << "dots, and rects of the background colour not paper";
    }
}

// The impedance readout is rewritten at every step: the drawing keeps only the last one,
// the value the last row of the points holds.
TEST_F(HandoutExport, TheDrawingShowsOnlyTheLastReadoutsLikeTheScreen) {
    const std::string svg = readWholeFile(folder() / "101-chart.svg");
    const std::regex valueAt50(R"re(<text x="50" y="57"[^>]*>([^<]*)</text>)re");
    std::vector<std::string> values;
    for (std::sregex_iterator it(svg.begin(), svg.end(), valueAt50), end; it != end; ++it) {
        values.push_back((*it)[1]);
    }
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], "&#160;&#160;140.0000");
}

// The drawing keeps the mode's own coordinates and shows them at 4:3, like a monitor.
TEST(HandoutDrawing, ShowsEachModeAtFourByThree) {
    struct Case {
        const char* adapter;
        int width, height;
    };
    for (const Case& mode : {Case{"vga", 640, 200}, Case{"hercules", 720, 348}}) {
        SCOPED_TRACE(mode.adapter);
        TutorRun run = exportInto("handout", {"--adapter", mode.adapter});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string svg = readWholeFile(run.workDir / "handout" / "123-chart.svg");
        std::smatch root;
        ASSERT_TRUE(std::regex_search(
            svg, root,
            std::regex(R"re(<svg [^>]*width="(\d+)" height="(\d+)" viewBox="0 0 (\d+) (\d+)")re")));
        EXPECT_EQ(std::stoi(root[1]) * 3, std::stoi(root[2]) * 4);
        EXPECT_EQ(std::stoi(root[3]), mode.width);
        EXPECT_EQ(std::stoi(root[4]), mode.height);
    }
}

// Three one-point examples and a closing page: small enough that, printed without its
// sheet breaks, the page would take a sheet or two in all.
constexpr const char* kSmallLessons = R"toml(
title = "Three small examples"

[[section]]
key = "S"
title = "Small"
closing_page = { text = """
That is the section.
""" }

[[section.example]]
number = 301
load = { r = 100.0, x = 0.0 }
sweep = { steps = 1 }
pages = ["""
Example 301

A load of 100 ohms.
"""]

[[section.example]]
number = 302
load = { r = 25.0, x = 0.0 }
sweep = { steps = 1 }
pages = ["""
Example 302

A load of 25 ohms.
"""]

[[section.example]]
number = 303
load = { r = 50.0, x = 25.0 }
sweep = { steps = 1 }
pages = ["""
Example 303

A load of 50 + j25 ohms.
"""]
)toml";

// The sheets of a PDF: its page objects (not the /Pages tree above them).
int sheetsOf(const std::string& pdf) {
    const std::regex pageObject(R"(/Type\s*/Page\b(?!s))");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), pageObject), {}));
}

// Printed, the contents and every example and closing page start a sheet of their own;
// an example takes at most two.
TEST(HandoutPrint, EachExampleAndClosingPageStartsASheet) {
    if (!commandOutput("command -v chromium").second) {
        GTEST_SKIP() << "no chromium to print with";
    }
    TempFolder folder("smith-export-print");
    const fs::path lessons = folder.path() / "small.toml";
    std::ofstream(lessons) << kSmallLessons;
    const fs::path handout = folder.path() / "handout";
    TutorRun run = exportInto(handout, {"--lessons", lessons.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const fs::path pdf = folder.path() / "handout.pdf";
    ASSERT_TRUE(commandOutput("chromium --headless --no-sandbox --disable-gpu --print-to-pdf='" +
                              pdf.string() + "' 'file://" + (handout / "index.html").string() +
                              "' > /dev/null 2>&1")
                    .second);
    constexpr int kSmallExamples = 3;
    constexpr int kClosingPages = 1;
    const int sheets = sheetsOf(readWholeFile(pdf));
    EXPECT_GE(sheets, 1 + kSmallExamples + kClosingPages);
    EXPECT_LE(sheets, 1 + 2 * kSmallExamples + kClosingPages);
}

TEST_F(HandoutExport, TwoExportsAreByteIdentical) {
    TutorRun second = exportInto("again");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(filesOf(folder()) == filesOf(second.workDir / "again"));
}

TEST(HandoutFolder, AnEarlierExportIsReplacedAndOtherFilesAreKept) {
    TutorRun first = exportInto("handout");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const fs::path folder = first.workDir / "handout";
    const std::map<std::string, std::string> exported = filesOf(folder);
    std::ofstream(folder / "my-notes.txt") << "mine";
    std::ofstream(folder / "101-chart.png") << "edited";  // the export's own file

    TutorRun again = exportInto("handout", {}, &first);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    std::map<std::string, std::string> now = filesOf(folder);
    EXPECT_EQ(now["my-notes.txt"], "mine");
    now.erase("my-notes.txt");
    EXPECT_TRUE(now == exported);
}

// What the export refuses: exit 2, a message, and the folder as it was.
struct Refusal {
    const char* name;
    std::vector<std::string> arguments;
    std::string expectedMessage;
    std::function<void(const fs::path& folder)> prepare;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class RefusedExport : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedExport, EndsWithExitCode2AndTouchesNothing) {
    const Refusal& refusal = GetParam();
    TutorRun setup = runTutor({.videoConfig = std::nullopt, .headless = false, .withOut = false});
    const fs::path folder = setup.workDir / "handout";
    if (refusal.prepare) {
        refusal.prepare(folder);
    }
    const bool existed = fs::exists(folder);
    const std::map<std::string, std::string> before =
        fs::is_directory(folder) ? filesOf(folder) : std::map<std::string, std::string>{};

    TutorRun run = exportInto(folder, refusal.arguments, &setup);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr(refusal.expectedMessage));
    EXPECT_EQ(fs::exists(folder), existed);
    if (fs::is_directory(folder)) {
        EXPECT_TRUE(filesOf(folder) == before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedExport,
    ::testing::Values(Refusal{"AFolderOfOtherFiles",
                              {},
                              "not an earlier handout",
                              [](const fs::path& folder) {
                                  fs::create_directory(folder);
                                  std::ofstream(folder / "thesis.tex") << "\\begin{document}";
                              }},
                      Refusal{"AMarkerThatIsNotOurs",
                              {},
                              "not an earlier handout",
                              [](const fs::path& folder) {
                                  fs::create_directory(folder);
                                  std::ofstream(folder / kMarker) << "thesis.tex\n";
                                  std::ofstream(folder / "thesis.tex") << "\\begin{document}";
                              }},
                      Refusal{"AFileByThatName",
                              {},
                              "is not a folder",
                              [](const fs::path& folder) { std::ofstream(folder) << "data"; }},
                      Refusal{"NoGraphicsCard", {"--adapter", "none"}, "graphics card", {}},
                      Refusal{"WithAnotherHost", {"--headless"}, "--export", {}}),
    [](const ::testing::TestParamInfo<Refusal>& row) { return std::string(row.param.name); });

// A file of the user's by a name the export writes ends every export into the folder,
// the second as the first: a refused export leaves no record that would make the next
// one take the file for its own.
TEST(HandoutFolder, AUsersFileByAnExportsNameIsNeverReplaced) {
    const std::string lessons = std::string(SMITH_SOURCE_DIR) + "/examples/quarter-wave.toml";
    TutorRun first = exportInto("handout", {"--lessons", lessons});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const fs::path mine = first.workDir / "handout" / "101-page-1.txt";
    std::ofstream(mine) << "my notes";
    for (const char* attempt : {"first", "second"}) {
        SCOPED_TRACE(attempt);
        TutorRun again = exportInto("handout", {}, &first);
        EXPECT_EQ(again.exitCode, 1);
        EXPECT_THAT(again.err, HasSubstr("101-page-1.txt"));
        EXPECT_EQ(readWholeFile(mine), "my notes");
    }
}

// The names the marker lists after its heading.
std::set<std::string> markedNames(const fs::path& folder) {
    std::set<std::string> names;
    std::ifstream marker(folder / kMarker);
    std::string line;
    std::getline(marker, line);
    while (std::getline(marker, line)) {
        names.insert(line);
    }
    return names;
}

// Exports into one folder at once: each one either writes the whole handout or is
// refused because another one is writing, and the folder ends as one export's, which
// the next export takes.
TEST(HandoutFolder, ConcurrentExportsLeaveOneWholeHandout) {
    const TempFolder shared;
    const fs::path folder = shared.path() / "handout";
    constexpr int kExports = 4;
    std::vector<std::future<TutorRun>> exports;
    for (int i = 0; i < kExports; ++i) {
        exports.push_back(std::async(std::launch::async, [&] { return exportInto(folder); }));
    }
    int written = 0;
    for (std::future<TutorRun>& running : exports) {
        const TutorRun run = running.get();
        if (run.exitCode == 0) {
            ++written;
        } else {
            EXPECT_EQ(run.exitCode, 2) << run.err;
            EXPECT_THAT(run.err, HasSubstr("another export is writing into"));
        }
    }
    EXPECT_GE(written, 1);
    std::set<std::string> present;
    for (const auto& [name, bytes] : filesOf(folder)) {
        present.insert(name);
    }
    present.erase(kMarker);
    EXPECT_EQ(markedNames(folder), present);
    EXPECT_TRUE(present.contains("index.html"));
    EXPECT_EQ(exportInto(folder).exitCode, 0);
}

// A lesson file of many long sweeps keeps more points than memory holds: the export
// says so in words and leaves a folder the next export takes.
TEST(HandoutFolder, AnExportOutOfMemorySaysSo) {
#ifdef SMITH_SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
    constexpr int kLongSweeps = 300;
    constexpr std::size_t kMemoryLimitBytes = std::size_t{120} * 1024 * 1024;
    std::string lessons = "[[section]]\nkey = \"B\"\ntitle = \"Long sweeps\"\n";
    for (int number = 1; number <= kLongSweeps; ++number) {
        lessons += "[[section.example]]\nnumber = " + std::to_string(number) +
                   "\nsweep = { part = \"a\", steps = 1000 }\npages = [\"Example\"]\n"
                   "[[section.example.part]]\nslot = \"a\"\nkind = \"line\"\nvalue = 0.0\n"
                   "step = 0.1\nz0 = 35.0\n";
    }
    const TempFolder folder;
    std::ofstream(folder.path() / "long.toml") << lessons;
    const fs::path handout = folder.path() / "handout";
    const TutorRun run = runTutor({.videoConfig = std::nullopt,
                                   .arguments = {"--export", handout.string(), "--lessons",
                                                 (folder.path() / "long.toml").string()},
                                   .headless = false,
                                   .withOut = false,
                                   .memoryLimitBytes = kMemoryLimitBytes});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("memory"));
    EXPECT_THAT(run.err, Not(HasSubstr("bad_alloc")));
    EXPECT_EQ(exportInto(handout).exitCode, 0) << "the folder is taken again";
}

std::vector<std::string> csvFields(const std::string& row) {
    std::vector<std::string> fields;
    std::istringstream cells(row + ',');
    for (std::string cell; std::getline(cells, cell, ',');) {
        fields.push_back(cell);
    }
    return fields;
}

// Networks at the edges of the numbers a lesson file may hold: every point the check
// accepted has finite readouts; only the VSWR on the rim (|Gamma| exactly 1) is infinite.
TEST(HandoutLocus, ValuesAtTheEdgesOfTheRangeGiveFiniteReadouts) {
    struct Edge {
        const char* name;
        const char* example;  // the keys of one example besides its number and pages
    };
    const char* kLongSweepOf = "sweep = { part = \"a\", steps = 1000 }\n";
    const Edge edges[] = {
        {"the largest load", "load = { r = 1e12, x = -1e12 }\nsweep = { steps = 1 }\n"},
        {"the largest frequency", "frequency_mhz = 1e12\nsweep = { steps = 1 }\n"},
        {"the largest reactance step",
         "[[section.example.part]]\nslot = \"a\"\nkind = \"reactance\"\nlink = \"series\"\n"
         "value = -1e12\nstep = 1e12\n"},
        {"the largest frequency step",
         "frequency_mhz = 1e12\nfrequency_step_mhz = 1e12\n"
         "sweep = { part = \"frequency\", steps = 1000 }\n"},
        {"a shunt inductor, small at a small frequency",
         "frequency_mhz = 1e-12\n[[section.example.part]]\nslot = \"a\"\nkind = \"inductor\"\n"
         "link = \"shunt\"\nvalue = 1e-12\nstep = 1e-12\n"},
        {"a line of the smallest impedance before the largest load",
         "load = { r = 1e12, x = 1e12 }\n[[section.example.part]]\nslot = \"a\"\n"
         "kind = \"line\"\nvalue = 1e12\nstep = 1e12\nz0 = 1e-12\n"},
        {"an open stub of the largest impedance on the smallest chart",
         "chart_z0 = 1e-12\n[[section.example.part]]\nslot = \"a\"\nkind = \"stub\"\n"
         "link = \"open\"\nvalue = 1e-12\nstep = 1e12\nz0 = 1e12\n"},
        {"a shunt capacitor, large at the largest frequency",
         "frequency_mhz = 1e12\nchart_z0 = 1e12\n[[section.example.part]]\nslot = \"a\"\n"
         "kind = \"capacitor\"\nlink = \"shunt\"\nvalue = 1e12\nstep = 1e12\n"},
    };
    std::string lessons = "[[section]]\nkey = \"B\"\ntitle = \"Edges\"\n";
    int number = 0;
    for (const Edge& edge : edges) {
        const std::string example = edge.example;
        lessons += "[[section.example]]\nnumber = " + std::to_string(++number) +
                   "\npages = [\"x\"]\n" +
                   (example.find("sweep =") == std::string::npos ? kLongSweepOf : "") + example;
    }
    const TempFolder folder;
    std::ofstream(folder.path() / "edges.toml") << lessons;
    const TutorRun run = exportInto(folder.path() / "handout",
                                    {"--lessons", (folder.path() / "edges.toml").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    number = 0;
    for (const Edge& edge : edges) {
        SCOPED_TRACE(edge.name);
        char name[32];
        std::snprintf(name, sizeof name, "%03d-locus.csv", ++number);
        std::istringstream csv(readWholeFile(folder.path() / "handout" / name));
        std::string row;
        std::getline(csv, row);
        const std::vector<std::string> header = csvFields(row);
        const auto column = [&](std::string_view title) {
            return static_cast<std::size_t>(std::find(header.begin(), header.end(), title) -
                                            header.begin());
        };
        const std::size_t gammaMag = column("gamma_mag");
        const std::size_t vswr = column("vswr");
        ASSERT_LT(vswr, header.size());
        int rows = 0;
        while (std::getline(csv, row)) {
            ++rows;
            const std::vector<std::string> fields = csvFields(row);
            ASSERT_EQ(fields.size(), header.size()) << row;
            for (std::size_t i = column("frequency_mhz"); i < fields.size(); ++i) {
                const bool rimVswr = i == vswr && fields[gammaMag] == "1";
                EXPECT_TRUE(fields[i].empty() || std::isfinite(std::stod(fields[i])) || rimVswr)
                    << header[i] << " in " << row;
            }
        }
        EXPECT_GT(rows, 0);
    }
}

// A name in the way that the export did not write (here a link an earlier export's
// marker names, and a path out of the folder) is neither followed nor removed: the
// export fails on it, names it, and reports no success.
TEST(HandoutFolder, AWriteFailureEndsWithExitCode1NamingTheFile) {
    TutorRun first = exportInto("handout");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const fs::path folder = first.workDir / "handout";
    const fs::path victim = first.workDir / "victim.png";
    std::ofstream(victim) << "precious";
    fs::remove(folder / "101-chart.png");
    fs::create_symlink(victim, folder / "101-chart.png");
    std::ofstream(folder / kMarker, std::ios::app) << "../victim.png\n";

    TutorRun again = exportInto("handout", {}, &first);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_THAT(again.err, HasSubstr("101-chart.png"));
    EXPECT_THAT(again.out, Not(HasSubstr("wrote")));
    EXPECT_EQ(readWholeFile(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(folder / "101-chart.png"));
}

}  // namespace
}  // namespace smith::e2e
