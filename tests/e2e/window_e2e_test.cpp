// The window host for real: smith-tutor --window on a private X server, keys typed with
// xdotool, the window's pixels read back and compared with what a headless run of the
// same keys left in its snapshots.
#if defined(SMITH_WINDOW_TESTS)

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "tutor_run.h"
#include "window_harness.h"

namespace smith::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWindowTitle = "Calvera Smith Chart Tutorial";
constexpr const char* kEndedWindowTitle = "Calvera Smith Chart Tutorial - ended, any key closes";
constexpr auto kWindowLimit = 20s;   // for the window to appear
constexpr auto kPictureLimit = 15s;  // for a screen to show after its keys
constexpr auto kExitLimit = 10s;     // for the program to end after its last key
constexpr auto kTutorLimit = 60s;    // the whole run
constexpr auto kCapturePause = 100ms;
constexpr auto kWindowManagerLimit = 10s;  // for a window manager to come up
constexpr int kChannelTolerance = 48;      // of 255: scaling blends block edges a little
constexpr int kBlackLevel = 8;
constexpr double kMaxWrongPixelShare = 0.002;

struct Frame {
    int x, y, width, height;
};

bool near(Color a, Color b) {
    return std::abs(a.r - b.r) <= kChannelTolerance && std::abs(a.g - b.g) <= kChannelTolerance &&
           std::abs(a.b - b.b) <= kChannelTolerance;
}

bool black(Color c) {
    return c.r <= kBlackLevel && c.g <= kBlackLevel && c.b <= kBlackLevel;
}

std::string describe(Color c) {
    std::ostringstream text;
    text << "(" << c.r << "," << c.g << "," << c.b << ")";
    return text.str();
}

// Empty when every bar pixel around the frame is black, else the first that is not.
std::string checkBars(const Picture& window, Frame frame) {
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const bool inFrame = x >= frame.x && x < frame.x + frame.width && y >= frame.y &&
                                 y < frame.y + frame.height;
            if (!inFrame && !black(window.at(x, y))) {
                return "bar pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                       describe(window.at(x, y));
            }
        }
    }
    return "";
}

// Every pixel of the PC's screen against the window pixel at its centre once the screen
// is scaled into `frame`. Lit pixels (dots, lines, text) and dark ones are counted apart:
// a picture one pixel off misses nearly every isolated dot. Empty when they agree.
std::string compareWithScreen(const Picture& window, Frame frame, const Picture& screen,
                              double maxWrongShare = kMaxWrongPixelShare) {
    if (window.width < frame.x + frame.width || window.height < frame.y + frame.height) {
        return "window is " + std::to_string(window.width) + "x" + std::to_string(window.height);
    }
    int lit = 0, litWrong = 0, dark = 0, darkWrong = 0;
    std::string firstWrong;
    for (int y = 0; y < screen.height; ++y) {
        const int windowY = frame.y + (2 * y + 1) * frame.height / (2 * screen.height);
        for (int x = 0; x < screen.width; ++x) {
            const int windowX = frame.x + (2 * x + 1) * frame.width / (2 * screen.width);
            const Color expected = screen.at(x, y);
            const Color actual = window.at(windowX, windowY);
            const bool wrong = !near(expected, actual);
            (black(expected) ? dark : lit) += 1;
            (black(expected) ? darkWrong : litWrong) += wrong ? 1 : 0;
            if (wrong && firstWrong.empty()) {
                firstWrong = "screen " + std::to_string(x) + "," + std::to_string(y) + " is " +
                             describe(expected) + ", window " + std::to_string(windowX) + "," +
                             std::to_string(windowY) + " shows " + describe(actual);
            }
        }
    }
    if (lit == 0 || litWrong > maxWrongShare * lit || darkWrong > maxWrongShare * dark) {
        return std::to_string(litWrong) + " of " + std::to_string(lit) + " lit and " +
               std::to_string(darkWrong) + " of " + std::to_string(dark) +
               " dark pixels differ; first: " + firstWrong;
    }
    return checkBars(window, frame);
}

// Each console cell of a text snapshot against its place in the window: a cell with a
// character has pixels in the text colour, a blank one has none.
std::string compareWithText(const Picture& window, Frame frame,
                            const std::vector<std::string>& lines, Color textColor) {
    constexpr int kColumns = 80;
    constexpr int kRows = 25;
    int wrongCells = 0;
    std::string firstWrong;
    for (int row = 0; row < kRows; ++row) {
        const std::string line =
            row < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(row)] : "";
        for (int column = 0; column < kColumns; ++column) {
            const char character = column < static_cast<int>(line.size())
                                       ? line[static_cast<std::size_t>(column)]
                                       : ' ';
            int textPixels = 0;
            for (int y = frame.y + row * frame.height / kRows;
                 y < frame.y + (row + 1) * frame.height / kRows; ++y) {
                for (int x = frame.x + column * frame.width / kColumns;
                     x < frame.x + (column + 1) * frame.width / kColumns; ++x) {
                    textPixels += near(window.at(x, y), textColor) ? 1 : 0;
                }
            }
            if ((character != ' ') != (textPixels > 0)) {
                ++wrongCells;
                if (firstWrong.empty()) {
                    firstWrong = "cell " + std::to_string(row) + "," + std::to_string(column) +
                                 " '" + character + "' has " + std::to_string(textPixels) +
                                 " text pixels";
                }
            }
        }
    }
    return wrongCells == 0 ? checkBars(window, frame)
                           : std::to_string(wrongCells) + " cells wrong; first: " + firstWrong;
}

class WindowHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"}) {
            if (!onPath(tool)) {
                GTEST_SKIP() << tool << " is not installed";
            }
        }
        display_ = std::make_unique<VirtualDisplay>();
        ASSERT_TRUE(display_->ready()) << display_->problem();
    }

    // smith-tutor --window in a fresh folder holding vq.cfg; waits for its window.
    void startTutor(const std::string& videoConfig, std::vector<std::string> arguments,
                    EnvironmentChanges environment = {{"SDL_AUDIODRIVER", "dummy"}}) {
        std::ofstream(folder_.path() / "vq.cfg", std::ios::binary) << videoConfig;
        std::vector<std::string> argv{SMITH_TUTOR_PATH, "--window"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        for (const auto& [name, value] : display_->environment()) {
            environment.emplace(name, value);
        }
        // In a sanitizer build: the system's D-Bus and GL libraries keep some memory until
        // the process ends, which the leak checker would blame on the tutor.
        const char* asanOptions = std::getenv("ASAN_OPTIONS");
        environment.emplace("ASAN_OPTIONS", std::string(asanOptions != nullptr ? asanOptions : "") +
                                                ":detect_leaks=0");
        tutor_ = std::make_unique<BackgroundProcess>(argv, environment, folder_.path(),
                                                     folder_.path() / "tutor");
        ASSERT_TRUE(tutor_->started());
        std::optional<unsigned long> window = display_->findShownWindow(kWindowTitle, kWindowLimit);
        ASSERT_TRUE(window.has_value()) << "no single window of that title showed a frame; "
                                        << "stderr: " << tutor_->standardError();
        window_ = *window;
    }

    // SDL may still replace the program's window by another of the same title when it
    // is first shown (seen with a window manager and --fullscreen): a window that is
    // gone is looked for again.
    unsigned long window() {
        if (!display_->windowExists(window_)) {
            window_ = display_->findShownWindow(kWindowTitle, kWindowLimit).value_or(window_);
        }
        return window_;
    }

    void type(const std::vector<std::string>& keys) {
        ASSERT_TRUE(display_->typeKeys(window(), keys));
    }

    // Captures the window until `check` finds nothing wrong (returns ""), or gives the
    // last reason once the limit has passed.
    ::testing::AssertionResult eventually(const std::function<std::string(const Picture&)>& check) {
        const auto deadline = std::chrono::steady_clock::now() + kPictureLimit;
        std::string reason;
        do {
            if (std::optional<Picture> picture = display_->capture(window())) {
                reason = check(*picture);
                if (reason.empty()) {
                    return ::testing::AssertionSuccess();
                }
            } else {
                reason = "no capture: " + display_->describeWindow(window());
            }
            std::this_thread::sleep_for(kCapturePause);
        } while (std::chrono::steady_clock::now() < deadline);
        return ::testing::AssertionFailure() << reason;
    }

    // After the program's end the window keeps its last screen, its title says so, and
    // a key closes it; the exit code is the program's.
    void closeEndScreen(int code) {
        waitForEndScreen();
        type({"space"});
        expectExit(code);
    }
    // The program has ended when its window's title says so (its last screen may be a
    // blank page).
    void waitForEndScreen() {
        ASSERT_TRUE(eventuallyTrue([this] {
            return display_->windowTitle(window()) == kEndedWindowTitle;
        })) << "no end screen: "
            << display_->windowTitle(window()) << "; stderr: " << tutor_->standardError();
    }

    // Polls `done` until it holds or the picture limit has passed.
    static bool eventuallyTrue(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kPictureLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(kCapturePause);
        }
        return true;
    }

    void expectExit(int code) {
        const std::optional<int> exitCode = tutor_->waitForExit(kExitLimit);
        ASSERT_TRUE(exitCode.has_value()) << "still running";
        EXPECT_EQ(*exitCode, code) << tutor_->standardError();
    }

    std::unique_ptr<VirtualDisplay> display_;
    TempFolder folder_;
    std::unique_ptr<BackgroundProcess> tutor_;
    unsigned long window_ = 0;
};

// The headless run of the same keys: its snapshots are what the window must show.
TutorRun headlessReference(const std::string& videoConfig, const std::string& keys) {
    TutorRun run = runTutor({.videoConfig = videoConfig, .keys = keys});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run;
}

Picture snapshotPicture(const TutorRun& run, int keyIndex) {
    std::optional<Picture> picture = readPng(run.snapshotPath(keyIndex, "png"));
    EXPECT_TRUE(picture.has_value()) << run.snapshotPath(keyIndex, "png");
    return picture.value_or(Picture{});
}

// Credit page, introduction, "R" at the menu, the first example's page, its schematic;
// the sixth key ends the program at the end of the sweep.
const std::vector<std::string> kToSchematic{"space", "space", "r", "space"};
constexpr const char* kHeadlessToChartEnd = "  r  {Esc}";
constexpr int kSchematicKey = 5;
constexpr int kChartEndKey = 6;

TEST_F(WindowHostTest, SchematicAndChartLetterBoxedAtAnyWindowSize) {
    const TutorRun reference = headlessReference("V", kHeadlessToChartEnd);
    const Picture schematic = snapshotPicture(reference, kSchematicKey);
    const Picture chart = snapshotPicture(reference, kChartEndKey);
    ASSERT_EQ(chart.width, 640);
    ASSERT_EQ(chart.height, 200);

    startTutor("V", {"--scale", "1"});
    ASSERT_TRUE(display_->resizeWindow(window(), 1000, 480));  // wider than 4:3
    const Frame wide{180, 0, 640, 480};
    type(kToSchematic);
    EXPECT_TRUE(
        eventually([&](const Picture& p) { return compareWithScreen(p, wide, schematic); }));
    type({"space"});
    EXPECT_TRUE(eventually([&](const Picture& p) { return compareWithScreen(p, wide, chart); }));

    ASSERT_TRUE(display_->resizeWindow(window(), 640, 700));  // taller than 4:3
    const Frame tall{0, 110, 640, 480};
    EXPECT_TRUE(eventually([&](const Picture& p) { return compareWithScreen(p, tall, chart); }));

    type({"Escape"});
    closeEndScreen(0);
}

// A lesson whose load is measured: the window shows its schematic and its chart as the
// headless run draws them.
TEST_F(WindowHostTest, AMeasuredAntennaShowsAsInTheHeadlessRun) {
    const std::string lesson =
        (fs::path(SMITH_SOURCE_DIR) / "examples" / "dipole-match.toml").string();
    const TutorRun reference =
        runTutor({.videoConfig = "V", .keys = "  h  {Esc}", .arguments = {"--lessons", lesson}});
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const Picture schematic = snapshotPicture(reference, kSchematicKey);
    const Picture chart = snapshotPicture(reference, kChartEndKey);

    startTutor("V", {"--scale", "1", "--lessons", lesson});
    const Frame whole{0, 0, 640, 480};
    type({"space", "space", "h", "space"});
    EXPECT_TRUE(
        eventually([&](const Picture& p) { return compareWithScreen(p, whole, schematic); }));
    type({"space"});
    EXPECT_TRUE(eventually([&](const Picture& p) { return compareWithScreen(p, whole, chart); }));
    type({"Escape"});
    closeEndScreen(0);
}

TEST_F(WindowHostTest, HerculesChartFillsTheFourByThreeWindow) {
    const TutorRun reference = headlessReference("H", kHeadlessToChartEnd);
    const Picture chart = snapshotPicture(reference, kChartEndKey);
    ASSERT_EQ(chart.width, 720);
    ASSERT_EQ(chart.height, 348);

    startTutor("H", {"--scale", "1"});  // 720 x 540
    type(kToSchematic);
    type({"space"});
    EXPECT_TRUE(eventually([&](const Picture& p) {
        return compareWithScreen(p, {0, 0, 720, 540}, chart);
    }));
    type({"Escape"});
    closeEndScreen(0);
}

// F12 keeps the screen as the headless snapshot has it, under the next free number, in
// the current folder or the one SMITH_TUTOR_PICTURES names, and the title bar names the
// file for a moment.
TEST_F(WindowHostTest, F12SavesTheScreenUnderANumberedNameAndSaysSoInTheTitle) {
    const TutorRun reference = headlessReference("V", kHeadlessToChartEnd);
    const Picture schematic = snapshotPicture(reference, kSchematicKey);
    const fs::path pictures = folder_.path() / "my pictures";
    fs::create_directories(pictures);
    struct Case {
        const char* name;
        std::optional<fs::path> picturesFolder;
        fs::path savedIn;
        std::string titleNames;  // how the title names the file's folder
    } const cases[] = {
        {"in the current folder", std::nullopt, folder_.path(), ""},
        {"in the pictures folder", pictures, pictures, pictures.string() + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvironmentChanges environment{{"SDL_AUDIODRIVER", "dummy"}};
        if (c.picturesFolder) {
            environment.emplace("SMITH_TUTOR_PICTURES", c.picturesFolder->string());
        }
        startTutor("V", {"--scale", "1"}, environment);
        type(kToSchematic);
        ASSERT_TRUE(eventually([&](const Picture& p) {
            return compareWithScreen(p, {0, 0, 640, 480}, schematic);
        }));
        const auto titleBecomes = [&](const std::string& title) {
            const auto deadline = std::chrono::steady_clock::now() + kPictureLimit;
            std::optional<std::string> shown;
            do {
                shown = runTool({"xdotool", "getwindowname", std::to_string(window_)},
                                display_->environment());
                if (shown == title + "\n") {
                    return true;
                }
                std::this_thread::sleep_for(kCapturePause);
            } while (std::chrono::steady_clock::now() < deadline);
            ADD_FAILURE() << "the title stays " << shown.value_or("unread");
            return false;
        };
        std::ofstream(c.savedIn / "smith-tutor-001.png") << "someone's";  // is not replaced

        type({"F12"});
        ASSERT_TRUE(titleBecomes(std::string(kWindowTitle) + " - saved " + c.titleNames +
                                 "smith-tutor-002.png"));
        EXPECT_EQ(readWholeFile(c.savedIn / "smith-tutor-002.png"),
                  readWholeFile(reference.snapshotPath(kSchematicKey, "png")));
        EXPECT_EQ(readWholeFile(c.savedIn / "smith-tutor-001.png"), "someone's");
        EXPECT_TRUE(titleBecomes(kWindowTitle));

        type({"space", "Escape"});
        closeEndScreen(0);
    }
}

// A Hercules PC has only monochrome text: its pages show in the amber of its graphics,
// the yellow texts intense, whatever text mode the program asks for.
TEST_F(WindowHostTest, TextPageShowsEveryConsoleCellInItsColour) {
    struct Case {
        const char* name;
        const char* videoConfig;
        const char* scale;
        Frame frame;
        Color text;
    } const cases[] = {
        {"VGA: yellow", "V", "2", {0, 0, 1280, 960}, {255, 255, 85}},
        {"Hercules: intense amber", "H", "1", {0, 0, 720, 540}, {255, 176, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TutorRun reference = headlessReference(c.videoConfig, "  {Esc}");
        const std::vector<std::string> introduction = reference.textSnapshot(2);
        ASSERT_FALSE(introduction.empty());

        startTutor(c.videoConfig, {"--scale", c.scale});
        type({"space"});
        EXPECT_TRUE(eventually(
            [&](const Picture& p) { return compareWithText(p, c.frame, introduction, c.text); }));
        type({"space", "Escape"});
        closeEndScreen(0);
    }
}

// On a PC the end screen stayed on the monitor after the program: the window keeps it
// until a key or until it is closed.
TEST_F(WindowHostTest, TheEndScreenStaysUntilAKeyOrTheWindowCloses) {
    const TutorRun reference = headlessReference("V", "  {Esc}");
    const std::vector<std::string> endScreen = reference.finalTextSnapshot();
    ASSERT_FALSE(endScreen.empty());
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "a key" : "closing the window");
        startTutor("V", {"--scale", "1"});
        type({"space", "space", "Escape"});
        waitForEndScreen();
        EXPECT_TRUE(eventually([&](const Picture& p) {
            return compareWithText(p, {0, 0, 640, 480}, endScreen, {255, 255, 85});
        }));
        EXPECT_FALSE(tutor_->waitForExit(500ms).has_value()) << "the window stays";
        if (byKey) {
            type({"space"});
        } else {
            ASSERT_TRUE(display_->closeWindow(window()));
        }
        expectExit(0);
    }
}

// The X server refuses the window's answer to a drag whose source has gone: the
// program carries on as if no drag had come.
TEST_F(WindowHostTest, ADragFromAProgramThatHasQuitLeavesTheTutorRunning) {
    startTutor("V", {"--scale", "1"});
    ASSERT_TRUE(display_->dragFromVanishedWindow(window()));
    type({"space", "space", "Escape"});
    closeEndScreen(0);
}

// The desktop is 1280 x 1024; a window keeps room for its title bar.
TEST_F(WindowHostTest, AScaleLargerThanTheDesktopIsReducedToTheLargestThatFits) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int width, height;
        bool reduced;
    } const cases[] = {
        {"Hercules at 2", {"--adapter", "hercules", "--scale", "2"}, 720, 540, true},
        {"16", {"--scale", "16"}, 1280, 960, true},
        {"2 fits", {"--scale", "2"}, 1280, 960, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startTutor("V", c.arguments);
        EXPECT_TRUE(eventually([&](const Picture& p) {
            return p.width == c.width && p.height == c.height
                       ? std::string()
                       : "window " + std::to_string(p.width) + "x" + std::to_string(p.height);
        }));
        ASSERT_TRUE(display_->closeWindow(window()));
        expectExit(0);
        const std::string err = tutor_->standardError();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.reduced ? 1 : 0) << err;
        EXPECT_EQ(err.find("larger than the desktop") != std::string::npos, c.reduced) << err;
    }
}

// The text-coloured pixels of one console cell, row by row.
std::vector<bool> cellPixels(const Picture& window, Frame frame, int row, int column,
                             Color textColor) {
    constexpr int kColumns = 80;
    constexpr int kRows = 25;
    std::vector<bool> pixels;
    for (int y = frame.y + row * frame.height / kRows;
         y < frame.y + (row + 1) * frame.height / kRows; ++y) {
        for (int x = frame.x + column * frame.width / kColumns;
             x < frame.x + (column + 1) * frame.width / kColumns; ++x) {
            pixels.push_back(near(window.at(x, y), textColor));
        }
    }
    return pixels;
}

// A lesson's prose reaches the console as code page 437 bytes; the window draws each as
// its own character: lit, and unlike both the "?" an unknown byte might become and one
// another.
TEST_F(WindowHostTest, LessonProseBeyondAsciiShowsAsItsCharacters) {
    TempFolder lessons;
    const fs::path file = lessons.path() / "lesson.toml";
    std::ofstream(file) << "[[section]]\nkey = \"Z\"\ntitle = \"Signs\"\n"
                           "[[section.example]]\nnumber = 301\nsweep = { steps = 1 }\n"
                           "pages = [\"Example 301\\n\\n\u00e9 \u03a9 \u00b0 \u00b5 ?\\n\"]\n";
    startTutor("V", {"--scale", "2", "--lessons", file.string()});  // 1280 x 960
    type({"space", "space", "z"});
    constexpr Color kYellow{255, 255, 85};
    constexpr Frame kWhole{0, 0, 1280, 960};
    constexpr int kSignsRow = 2;
    constexpr int kQuestionColumn = 8;
    EXPECT_TRUE(eventually([&](const Picture& p) -> std::string {
        const std::vector<bool> question =
            cellPixels(p, kWhole, kSignsRow, kQuestionColumn, kYellow);
        std::vector<std::vector<bool>> seen{question};
        for (int column : {0, 2, 4, 6}) {
            const std::vector<bool> sign = cellPixels(p, kWhole, kSignsRow, column, kYellow);
            if (std::find(sign.begin(), sign.end(), true) == sign.end()) {
                return "column " + std::to_string(column) + " is blank";
            }
            if (std::find(seen.begin(), seen.end(), sign) != seen.end()) {
                return "column " + std::to_string(column) + " looks like another character";
            }
            seen.push_back(sign);
        }
        return "";
    }));
    type({"Escape"});  // at the pager: the program ends, the window keeps the page
    closeEndScreen(0);
}

// The shipped exercise tuned by keys in the window: after a check short of its goal the
// window shows what the headless run of the same keys shows, and the report is written.
TEST_F(WindowHostTest, AnExerciseAsksForTheNameTunesAsHeadlessAndSaysWhenClosed) {
    const std::string lessons =
        std::string(SMITH_SOURCE_DIR) + "/examples/single-stub-exercise.toml";
    const TutorRun reference =
        runTutor({.keys = "  S  {Right}{Down}{PgUp}{PgUp}{PgUp}{Right}{Enter}{Esc}",
                  .arguments = {"--adapter", "vga", "--lessons", lessons}});
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    constexpr int kAfterTheCheck = 19;  // 5 keys, 6 cursor keys of two codes, Enter
    const Picture notYet = snapshotPicture(reference, kAfterTheCheck);

    startTutor("V", {"--scale", "1", "--lessons", lessons, "--report", "r.jsonl"});
    // Before the first exercise the window asks for the student's name, then goes on as
    // the headless run, which asks nothing.
    type({"space", "space", "s", "a", "d", "a", "Return", "space", "space", "Right", "Down",
          "Prior", "Prior", "Prior", "Right", "Return"});
    EXPECT_TRUE(eventually([&](const Picture& p) {
        return compareWithScreen(p, {0, 0, 640, 480}, notYet);
    }));
    // Closed while the student tunes: the exercise's line says so.
    ASSERT_TRUE(display_->closeWindow(window()));
    expectExit(0);
    std::ifstream report(folder_.path() / "r.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(report, line));
    EXPECT_NE(line.find("\"example\": 301, \"met\": false, \"gave_up\": false, "
                        "\"checks\": 1, \"values\": {\"a\": 4.75, \"b\": 9}"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("\"ended\": \"closed\", \"student\": \"ada\""), std::string::npos) << line;
}

TEST_F(WindowHostTest, TheWorkbenchRunsAndTunesAsItsHeadlessRunDoes) {
    TempFolder lessons;
    const fs::path file = lessons.path() / "lesson.toml";
    std::ofstream(file) << "[[section]]\nkey = \"Q\"\ntitle = \"Tuning\"\n"
                           "[[section.example]]\nnumber = 7\nsweep = { part = \"a\", steps = 6 }\n"
                           "pages = [\"Example 7\\n\"]\n"
                           "[[section.example.part]]\nslot = \"a\"\nkind = \"inductor\"\n"
                           "link = \"series\"\nvalue = 10.0\nstep = 20.0\n";
    // F2 and Right are two codes each: the chart after its sweep is before the fourth
    // code, the tuned one before the sixth (Enter).
    TutorRun reference = runTutor({.videoConfig = "V",
                                   .keys = "{F2} {Right}{Enter}{Esc}y",
                                   .arguments = {"--explore", file.string()}});
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const Picture swept = snapshotPicture(reference, 4);
    const Picture tuned = snapshotPicture(reference, 6);
    ASSERT_EQ(tuned.width, 640);

    startTutor("V", {"--scale", "1", "--explore", file.string()});  // 640 x 480
    const Frame whole{0, 0, 640, 480};
    type({"F2", "space"});
    EXPECT_TRUE(eventually([&](const Picture& p) { return compareWithScreen(p, whole, swept); }));
    type({"Right"});
    EXPECT_TRUE(eventually([&](const Picture& p) { return compareWithScreen(p, whole, tuned); }));
    type({"Return", "Escape", "y"});  // the tuned network is not saved: Escape asks
    closeEndScreen(0);
}

TEST_F(WindowHostTest, ClosingTheWindowMidSweepEndsWithExitCodeZero) {
    // A step delay of 3 s makes the sweep last about 20 s.
    const TutorRun reference = headlessReference("V", "  d3000{Enter}r  {Esc}");
    const Picture chartEnd = snapshotPicture(reference, 12);

    startTutor("V", {"--scale", "1"});
    type({"space", "space", "d", "3", "0", "0", "0", "Return", "r", "space", "space"});
    // Mid-sweep the grid, its labels and the banner are already there: most lit pixels agree.
    constexpr double kPartlyDrawn = 0.4;  // a schematic or a text page misses nearly all
    EXPECT_TRUE(eventually([&](const Picture& p) {
        return compareWithScreen(p, {0, 0, 640, 480}, chartEnd, kPartlyDrawn);
    }));
    ASSERT_TRUE(display_->closeWindow(window()));
    expectExit(0);
}

// SDL would fall back to a window in memory that no one sees, and wait there for ever.
// Desktop fullscreen is a request to the window manager, so this runs one on the
// display: --fullscreen fills the screen, and Alt+Enter leaves it and comes back.
TEST_F(WindowHostTest, FullscreenFillsTheScreenAndAltEnterTogglesIt) {
    if (!onPath("openbox")) {
        GTEST_SKIP() << "no window manager (openbox) to act on fullscreen requests";
    }
    EnvironmentChanges environment = display_->environment();
    environment["HOME"] = folder_.path().string();  // where it keeps its cache and settings
    BackgroundProcess windowManager({"openbox"}, environment, folder_.path(),
                                    folder_.path() / "openbox");
    ASSERT_TRUE(windowManager.started());
    ASSERT_TRUE(display_->waitForWindowManager(kWindowManagerLimit));

    startTutor("V", {"--fullscreen", "--scale", "1"});
    const auto fillsTheScreen = [](const Picture& p) {
        return p.width == kVirtualScreenWidth && p.height == kVirtualScreenHeight
                   ? std::string()
                   : "window " + std::to_string(p.width) + "x" + std::to_string(p.height);
    };
    const auto windowed = [](const Picture& p) {
        return p.width < kVirtualScreenWidth && p.height < kVirtualScreenHeight
                   ? std::string()
                   : "still " + std::to_string(p.width) + "x" + std::to_string(p.height);
    };
    EXPECT_TRUE(eventually(fillsTheScreen));
    type({"alt+Return"});
    EXPECT_TRUE(eventually(windowed));
    type({"alt+Return"});
    EXPECT_TRUE(eventually(fillsTheScreen));

    ASSERT_TRUE(display_->closeWindow(window()));
    expectExit(0);
}

TEST(WindowHostWithoutDisplay, SaysSoInOneLineAndExitsWithTheUsageCode) {
    if (fs::exists("/dev/dri")) {
        GTEST_SKIP() << "a DRM device could show the window without X or Wayland";
    }
    const TutorRun run = runTutor({.arguments = {"--window"},
                                   .headless = false,
                                   .withOut = false,
                                   .environment = {{"DISPLAY", std::nullopt},
                                                   {"WAYLAND_DISPLAY", std::nullopt},
                                                   {"SDL_VIDEODRIVER", std::nullopt}},
                                   .timeLimit = 20s});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot open a window"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// --- The speaker ---------------------------------------------------------------------

constexpr int kSampleRateHz = 48000;
constexpr int kBurstGapSamples = kSampleRateHz / 50;  // silences shorter than 20 ms join bursts

// A stretch of sound, and how long each of its levels was held: the half periods.
struct Burst {
    std::size_t first = 0;
    std::size_t last = 0;
    std::vector<std::size_t> levelRuns;
};

std::vector<Burst> soundBursts(const std::vector<std::int16_t>& samples) {
    std::vector<Burst> bursts;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0) {
            continue;
        }
        if (bursts.empty() || i - bursts.back().last > kBurstGapSamples) {
            bursts.push_back({i, i, {0}});
        } else if (samples[i] != samples[bursts.back().last]) {
            bursts.back().levelRuns.push_back(0);
        }
        ++bursts.back().levelRuns.back();
        bursts.back().last = i;
    }
    return bursts;
}

std::vector<std::int16_t> readSamples(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::int16_t> samples;
    for (std::int16_t sample; file.read(reinterpret_cast<char*>(&sample), sizeof sample);) {
        samples.push_back(sample);
    }
    return samples;
}

// A burst has sounded and been followed by more silence than joins two bursts.
bool beepPlayed(const std::vector<std::int16_t>& samples) {
    const std::vector<Burst> bursts = soundBursts(samples);
    return !bursts.empty() && samples.size() - bursts.back().last > kBurstGapSamples;
}

// SDL's disk audio driver writes what the speaker plays into a file, at the pace of a
// real device. The start-up beep must be 150 Hz for 30 ms (+-5 ms); --mute opens no device.
TEST_F(WindowHostTest, StartUpBeepIsA30MillisecondTone) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool sounds;
    } const cases[] = {
        {"speaker on", {"--scale", "1"}, true},
        {"muted", {"--scale", "1", "--mute"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path audio = folder_.path() / (std::string("audio-") + c.name + ".raw");
        startTutor("V", c.arguments,
                   {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", audio.string()}});
        type({"space"});  // the credit page's key; the beep comes with the introduction
        if (c.sounds) {
            // The device plays at its own pace: the program may end only once the whole
            // beep, and the silence after it, have reached the file.
            EXPECT_TRUE(eventuallyTrue([&] { return beepPlayed(readSamples(audio)); }));
        }
        type({"space", "Escape"});
        closeEndScreen(0);
        if (!c.sounds) {
            EXPECT_FALSE(fs::exists(audio));
            continue;
        }
        const std::vector<Burst> bursts = soundBursts(readSamples(audio));
        ASSERT_EQ(bursts.size(), 1u);
        const auto samples = static_cast<double>(bursts[0].last - bursts[0].first + 1);
        EXPECT_NEAR(samples * 1000.0 / kSampleRateHz, 30.0, 5.0) << "milliseconds";
        const auto halfPeriod = static_cast<double>(bursts[0].levelRuns.front());
        EXPECT_NEAR(kSampleRateHz / (2.0 * halfPeriod), 150.0, 1.0) << "hertz";
    }
}

TEST_F(WindowHostTest, WithoutAnAudioDeviceRunsSilentAfterOneLine) {
    startTutor("V", {"--scale", "1"}, {{"SDL_AUDIODRIVER", "no-such-device"}});
    type({"space", "space", "Escape"});
    closeEndScreen(0);
    const std::string err = tutor_->standardError();
    EXPECT_NE(err.find("the speaker stays silent"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
}  // namespace smith::e2e

#endif
