// The frame contract: every operation that changes what the PC shows moves a generation
// on, so a host that compares generations never keeps a stale picture; and the calls
// reach a host only through the listener it gives.
#include "platform/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "scripted_host.h"

namespace smith::testing {
namespace {

// Owns copies, not references, because the framebuffer and console state go on changing while the
// test runs. The two compare functions are kept apart so that each can be matched with its own
// generation counter.
struct PictureSnapshot {
    bool graphics;
    std::vector<std::uint8_t> pixels;
    ConsoleState console;

    static PictureSnapshot now() {
        const Framebuffer& screen = framebuffer();
        // The pixel store may hold more than the current mode shows, so just the first width *
        // height entries are copied: 128,000 for 640 x 200. Leftovers behind them can't make two
        // equal pictures differ.
        const auto count = static_cast<std::size_t>(screen.width * screen.height);
        return {graphicsActive(),
                {screen.pixels.begin(), screen.pixels.begin() + static_cast<std::ptrdiff_t>(count)},
                consoleState()};
    }
    // The graphics flag counts as part of the picture: a switch between text and graphics changes
    // what is shown even where the pixels agree.
    bool sameGraphics(const PictureSnapshot& other) const {
        return graphics == other.graphics && pixels == other.pixels;
    }
    // Compares what can be seen. The current attribute is left out, because changing it shows
    // nothing until something is written with it.
    bool sameConsole(const PictureSnapshot& other) const {
        const ConsoleState& a = console;
        const ConsoleState& b = other.console;
        const auto sameCell = [](const ConsoleCell& x, const ConsoleCell& y) {
            return x.character == y.character && x.attribute == y.attribute;
        };
        // This form of std::equal takes its length from the first range, so the second row must be
        // at least as long; the same holds for the rows of the grid below.
        const auto sameRow = [&](const auto& x, const auto& y) {
            return std::equal(x.begin(), x.end(), y.begin(), sameCell);
        };
        return a.textMode == b.textMode &&
               std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(), sameRow) &&
               a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn &&
               a.cursorVisible == b.cursorVisible;
    }
};

// The driver must be registered before initGraph, which finds an adapter only among registered
// drivers. Driver 0 asks for detection, so on the VGA host this ends in the highest mode, 640 x
// 480.
void enterGraphics() {
    registerDriver(GraphicsDriver::egaVga);
    std::int16_t driver = 0;
    std::int16_t mode = 0;
    initGraph(driver, mode, "");
}

// Puts text on the screen for the cases that wipe it; on a blank screen they would change nothing
// and fail the check on the table.
void writeSomething() {
    writeLine("text");
}

// A real function, because calling an empty std::function throws.
void nothing() {}

struct FrameCase {
    const char* name;
    std::function<void()> prepare;  // before the picture is taken
    std::function<void(ScriptedHost&)> operation;
};

// A row must end with a picture unlike the one after its prepare step. setGraphMode(0) does so
// with two blank screens: the pixel count falls from 640 x 480 to 640 x 200.
const FrameCase kFrameCases[] = {
    {"initGraph", nothing, [](ScriptedHost&) { enterGraphics(); }},
    {"setGraphMode", enterGraphics, [](ScriptedHost&) { setGraphMode(0); }},
    {"restoreCrtMode", enterGraphics, [](ScriptedHost&) { restoreCrtMode(); }},
    {"putPixel", enterGraphics, [](ScriptedHost&) { putPixel(3, 4, 15); }},
    {"line", enterGraphics, [](ScriptedHost&) { line(0, 0, 20, 9); }},
    {"rectangle", enterGraphics, [](ScriptedHost&) { rectangle(2, 2, 30, 12); }},
    {"bar", enterGraphics, [](ScriptedHost&) { bar(5, 5, 9, 9); }},
    {"outText", enterGraphics,
     [](ScriptedHost&) {
         moveTo(8, 8);
         outText("Z0 = ");
     }},
    {"clearViewPort", enterGraphics,
     [](ScriptedHost&) {
         // The bar lights columns and rows 0 to 50 and the clear blanks 10 to 40 of them. The lit
         // frame that remains keeps the result different from the blank start; a viewport covering
         // the whole bar would undo the change.
         bar(0, 0, 50, 50);
         setViewPort(10, 10, 40, 40, true);
         clearViewPort();
     }},
    {"writeLine", nothing, [](ScriptedHost&) { writeLine("A delay is built in"); }},
    {"writeLine of nothing", nothing, [](ScriptedHost&) { writeLine(""); }},
    {"scrolling writeLine", nothing,
     [](ScriptedHost&) {
         // Thirty lines are more than the 25 rows of a standard PC text screen, so the last ones
         // have to scroll.
         for (int row = 0; row < 30; ++row) {
             writeLine("line");
         }
     }},
    {"clearScreen", writeSomething, [](ScriptedHost&) { clearScreen(); }},
    {"setTextMode", writeSomething, [](ScriptedHost&) { setTextMode(3); }},
    {"readLine echo and erase", nothing,
     [](ScriptedHost& host) {
         // The keys are queued before readLine is called, and Enter comes last because without it
         // the call would go on waiting.
         host.typeText("12");
         host.typeCodes({kKeyBackspace, kKeyEnter});
         readLine();
     }},
};

// Whatever an operation changes of the picture, a generation has moved on; where the
// picture stayed the same, a moved generation only costs a redraw.
TEST(FrameGenerationTest, EveryChangeOfThePictureMovesAGenerationOn) {
    for (const FrameCase& row : kFrameCases) {
        SCOPED_TRACE(row.name);
        ScriptedHost host(Adapter::vga);
        startFresh(host);
        row.prepare();
        // Picture and generation are both taken after prepare and before the operation, so changes
        // made by the preparation don't count.
        const PictureSnapshot before = PictureSnapshot::now();
        const FrameGeneration generationBefore = frameGeneration();
        row.operation(host);
        const PictureSnapshot after = PictureSnapshot::now();
        const FrameGeneration generationAfter = frameGeneration();

        // Guards the table: a row that changes nothing would skip both checks below and pass
        // without testing anything.
        EXPECT_FALSE(before.sameGraphics(after) && before.sameConsole(after))
            << "the case should change the picture";
        if (!before.sameGraphics(after)) {
            EXPECT_NE(generationBefore.graphics, generationAfter.graphics);
        }
        if (!before.sameConsole(after)) {
            EXPECT_NE(generationBefore.console, generationAfter.console);
        }
    }
}

TEST(FrameGenerationTest, TheCursorShownWhileReadLineWaitsMovesTheConsoleOn) {
    std::vector<std::uint64_t> seen;
    // A local class can't use the test's local variables, so it gets the vector through a pointer,
    // which must be set before the first wait.
    class WatchingHost : public ScriptedHost {
      public:
        std::vector<std::uint64_t>* seen = nullptr;
        void waitForInput(int timeoutMs) override {
            // Noted before the base class handles the wait, so it is the value a host finds when
            // it is asked to wait.
            seen->push_back(frameGeneration().console);
            ScriptedHost::waitForInput(timeoutMs);
        }
    } watching;
    watching.seen = &seen;
    startFresh(watching);
    const std::uint64_t before = frameGeneration().console;
    watching.typeCodes({kKeyEnter});
    readLine();
    // front() on an empty vector is undefined, so the test stops here if readLine never waited.
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(seen.front(), before) << "the visible cursor is a change the host must show";
    EXPECT_NE(frameGeneration().console, seen.front()) << "and so is the hidden one";
}

// Both starts show the same blank screen. If a fresh start reset the counters to fixed values, the
// two generations would be equal and a host would keep its old picture.
TEST(FrameGenerationTest, AFreshStartIsNeverTakenForTheScreenAlreadyShown) {
    ScriptedHost host(Adapter::vga);
    startFresh(host);
    const FrameGeneration shown = frameGeneration();
    startFresh(host);
    EXPECT_NE(frameGeneration(), shown);
}

// A host that gives no listener never hears of a call.
class SilentHost : public ScriptedHost {
  public:
    using ScriptedHost::ScriptedHost;
    // Null is a valid answer here, so the platform has to check it before reporting a call.
    TraceListener* traceListener() override { return nullptr; }
};

TEST(TraceListenerTest, AHostWithoutAListenerHearsNoCalls) {
    SilentHost host(Adapter::vga);
    startFresh(host);
    enterGraphics();
    setGraphMode(0);
    setViewPort(0, 0, 99, 99, true);
    putPixel(1, 1, 15);
    line(0, 0, 5, 5);
    rectangle(0, 0, 5, 5);
    setFillStyle(kSolidFill, 12);
    bar(0, 0, 5, 5);
    moveTo(0, 0);
    outText("x");
    clearViewPort();
    graphDefaults();
    restoreCrtMode();
    writeLine("text");
    clearScreen();
    EXPECT_TRUE(host.events().empty());
}

TEST(TraceListenerTest, TheListenerHearsEveryCallInOrder) {
    ScriptedHost host(Adapter::vga);
    startFresh(host);
    // Drops whatever the fresh start recorded, so the list below begins with clearScreen.
    host.clearEvents();
    clearScreen();
    writeLine("first");
    delayMs(30);
    std::vector<TraceOp> ops;
    std::transform(host.events().begin(), host.events().end(), std::back_inserter(ops),
                   [](const RecordedEvent& event) { return event.op; });
    EXPECT_EQ(ops,
              (std::vector<TraceOp>{TraceOp::clearScreen, TraceOp::writeLine, TraceOp::delay}));
}

}  // namespace
}  // namespace smith::testing
