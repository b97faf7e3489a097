/*
 * Runs the whole schematic page against a scripted host and compares what it recorded with
 * expectations built by hand. A case fills the shared circuit records, a key is queued, the page
 * runs to its end, and then the recorded events, the spoken description and the records are
 * examined. The key has to be queued before the page starts, because the page waits for one before
 * it returns. The circuit and the display options are shared by the tests, so each test sets up
 * what it depends on.
 */
#include "schematic/schematic_page.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/circuit.h"
#include "drawing_records.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "touchstone/measured_load.h"

namespace smith::testing {
namespace {

// Only these operations enter the drawing comparison. Mode changes, sounds and keys are filtered
// out here and have checks of their own, so a new kind of drawing call goes unnoticed until it is
// added to this list.
constexpr std::initializer_list<TraceOp> kPageOps = {
    TraceOp::setViewPort, TraceOp::graphDefaults, TraceOp::line,     TraceOp::rectangle,
    TraceOp::outText,     TraceOp::putPixel,      TraceOp::textMode,
};

// One part as input, followed by what the page must show for it. The texts are literals instead of
// being formatted here, so a change of number format fails the test.
struct SlotRow {
    PartKind kind;
    char link;
    double value;
    double lineZ0;
    Symbol symbol;
    const char* valueText;   // nullptr: no "Value = " line
    const char* lineZ0Text;  // nullptr: no "Z0 = " line
};

// The circuit values and their expected texts stand side by side and must be changed together. The
// parts run from A at index 0 to E at index 4.
struct PageCase {
    std::string name;
    double loadR, loadX, chartZ0, frequencyMHz;
    const char *loadRText, *loadXText, *chartZ0Text, *frequencyText;
    std::array<SlotRow, 5> parts;
};

// GoogleTest finds this overload by argument-dependent lookup and names the case in a failure
// message instead of dumping its bytes.
void PrintTo(const PageCase& page, std::ostream* out) {
    *out << page.name;
}

// Numbers are normally padded to ten characters with four decimals, so 12.34567 becomes "
// 12.3457". 1234567.5 does not fit and appears as "1234567.500", with three decimals. The second
// case holds the odd records: a wire hides its value 9, a frequency kind shows its value without a
// symbol, and a stub shows its Z0 even when that is 0.
const PageCase kPageCases[] = {
    {"mixed_series_and_shunt_parts",
     75,
     -25,
     50,
     146.5,
     "   75.0000",
     "  -25.0000",
     "   50.0000",
     "  146.5000",
     {{{PartKind::capacitor, 'S', 12.5, 0, Symbol::seriesCapacitor, "   12.5000", nullptr},
       {PartKind::inductor, 'P', 220, 0, Symbol::shuntInductor, "  220.0000", nullptr},
       {PartKind::line, 'S', 3.25, 75, Symbol::line, "    3.2500", "   75.0000"},
       {PartKind::stub, 'O', 1.5, 100, Symbol::openStub, "    1.5000", "  100.0000"},
       {PartKind::reactance, 'S', -40, 0, Symbol::seriesReactance, "  -40.0000", nullptr}}}},
    {"wire_unknown_kind_and_undrawn_link",
     50,
     0,
     75,
     100,
     "   50.0000",
     "    0.0000",
     "   75.0000",
     "  100.0000",
     {{{PartKind::wire, 'S', 9, 0, Symbol::wire, nullptr, nullptr},
       {PartKind::frequency, 'S', 7, 0, Symbol::none, "    7.0000", nullptr},
       {PartKind::resistor, 'P', 330, 0, Symbol::shuntResistor, "  330.0000", nullptr},
       {PartKind::stub, 'S', 2, 0, Symbol::shortedStub, "    2.0000", "    0.0000"},
       {PartKind::reactance, 'O', 25, 0, Symbol::none, "   25.0000", nullptr}}}},
    {"other_forms_and_long_numbers",
     12.34567,
     1234567.5,
     300,
     0,
     "   12.3457",
     "1234567.500",
     "  300.0000",
     "    0.0000",
     {{{PartKind::inductor, 'S', 56.25, 0, Symbol::seriesInductor, "   56.2500", nullptr},
       {PartKind::resistor, 'S', 0.5, 0, Symbol::seriesResistor, "    0.5000", nullptr},
       {PartKind::capacitor, 'P', 3.3, 0, Symbol::shuntCapacitor, "    3.3000", nullptr},
       {PartKind::reactance, 'P', 12, 0, Symbol::shuntReactance, "   12.0000", nullptr},
       {PartKind::stub, 'P', 4, 50, Symbol::none, "    4.0000", "   50.0000"}}}},
};

// Resets first, so that nothing from an earlier test remains in the fields this function doesn't
// write. The frequency is set through the reference that frequencyMHz() returns.
void writeCircuit(const PageCase& page) {
    resetCircuit();
    circuit.loadR = page.loadR;
    circuit.loadX = page.loadX;
    circuit.chartZ0 = page.chartZ0;
    frequencyMHz() = page.frequencyMHz;
    for (std::int16_t slot = 1; slot <= 5; ++slot) {
        // Slots count from 1 and the array from 0.
        const SlotRow& row = page.parts[static_cast<std::size_t>(slot - 1)];
        slotAt(slot) = {row.kind, row.link, row.value, 0, row.lineZ0};
    }
}

// Builds the two lines at cell-relative columns, then moves them to the cell. For the cell at 300
// the caption lands at column 310 and the number at 315, ten rows lower. Without a number the
// caption is left out too.
Drawing textsInCell(int cellLeft, const char* caption, int captionRow, const char* number) {
    if (number == nullptr) {
        return {};
    }
    Drawing texts = text(10, captionRow, caption);
    texts += text(15, captionRow + 10, number);
    return shiftedRight(texts, cellLeft);
}

// Lists the events in the order the page must issue them, since the comparison is of whole
// sequences. Coordinates are those of the screen, which is why the cell contents are shifted by
// the left edge of their cell. Each viewport is followed by a return to the full screen before
// anything outside that cell is drawn.
Drawing expectedPage(const PageCase& page) {
    const Drawing fullScreen = {{TraceOp::graphDefaults}};
    Drawing drawing = {{TraceOp::setViewPort, 0, 0, 100, 170}};
    drawing += loadDrawing();
    drawing += fullScreen;
    for (int part = 1; part <= 5; ++part) {
        const SlotRow& row = page.parts[static_cast<std::size_t>(part - 1)];
        // The load occupies columns 0 to 100, so part 1 starts at 100 and part 5 ends at 600.
        const int left = 100 * part;
        drawing += {{TraceOp::setViewPort, left, 0, left + 100, 170}};
        drawing += shiftedRight(symbolDrawing(row.symbol), left);
        drawing += textsInCell(left, "Value = ", 120, row.valueText);
        drawing += textsInCell(left, "Z0 = ", 140, row.lineZ0Text);
        drawing += fullScreen;
    }
    // From here to the dividers the texts belong to the full screen, so their columns are
    // absolute.
    drawing += text(130, 10, "Part A");
    drawing += text(230, 10, "Part B");
    drawing += text(330, 10, "Part C");
    drawing += text(430, 10, "Part D");
    drawing += text(530, 10, "Part E");
    drawing += text(602, 27, " <-");
    drawing += polyline({{625, 32}, {625, 57}});
    drawing += text(605, 60, "Z-in");
    drawing += text(150, 1, "Chart Z0 =");
    drawing += text(230, 1, page.chartZ0Text);
    drawing += text(350, 1, "F = ");
    drawing += text(400, 1, page.frequencyText);
    drawing += text(500, 1, "MHz.");
    drawing += text(10, 150, "R-Load = ");
    drawing += text(15, 160, page.loadRText);
    drawing += text(10, 170, "X-Load = ");
    drawing += text(15, 180, page.loadXText);
    // Six dividers, one at each edge between the load, the parts and the input. Rows 11 to 157 in
    // steps of 2 make 74 pixels for each, all in colour 7.
    for (int column = 100; column <= 600; column += 100) {
        for (int row = 11; row <= 157; row += 2) {
            drawing.push_back({TraceOp::putPixel, column, row, 0, 0, 0, 7});
        }
    }
    drawing += fullScreen;
    drawing += {{TraceOp::setViewPort, 110, 160, 610, 199}};
    drawing += box(111, 161, 608, 199);
    drawing += text(125, 168, "Press any key to continue the tutorial.......");
    drawing += {{TraceOp::textMode, 0, 0, 0, 0, 2}};
    return drawing;
}

// Index of the first recorded event that matches, or -1.
template <class Predicate>
int indexOf(const ScriptedHost& host, Predicate matches) {
    // Held by reference, so the host must not record further events during the search.
    const auto& events = host.events();
    for (std::size_t index = 0; index < events.size(); ++index) {
        if (matches(events[index])) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// Supplies a host in text mode with fixed display options. The TEST_P case runs once for each
// network, while the TEST_F cases use the same setup without reading a parameter.
class SchematicPageTest : public ::testing::TestWithParam<PageCase> {
  protected:
    void SetUp() override {
        startInTextMode(host);
        displayOptions.graphMode = 0;
        displayOptions.verticalScale = 1;
        // Starting in text mode may leave events behind. Clearing them last makes the first
        // recorded event the page's own, which the drawing test relies on.
        host.clearEvents();
    }

    ScriptedHost host;
};

TEST_P(SchematicPageTest, DrawsTheNetworkAsTheRecordsHoldIt) {
    const PageCase& page = GetParam();
    writeCircuit(page);
    // The page blocks on a key, so the script needs one before the page runs.
    host.typeText("x");

    ASSERT_EQ(runUntilExit(showSchematicPage), -1);

    // Calling front() on an empty sequence is undefined, so the test has to stop here if nothing
    // was recorded.
    ASSERT_FALSE(host.events().empty());
    const RecordedEvent& first = host.events().front();
    EXPECT_EQ(first.op, TraceOp::graphMode);
    EXPECT_EQ(first.value, 0);
    EXPECT_EQ(first.text, "EGA/VGA");
    EXPECT_EQ(recordedDrawing(host, kPageOps), expectedPage(page));

    // Drawing walks the slots through the shared currentSlot and leaves it at the last one. The
    // checks that follow make sure the page changed none of the values it displayed.
    EXPECT_EQ(circuit.currentSlot, 5);
    EXPECT_EQ(circuit.loadR, page.loadR);
    EXPECT_EQ(circuit.loadX, page.loadX);
    EXPECT_EQ(frequencyMHz(), page.frequencyMHz);
    for (std::int16_t slot = 1; slot <= 5; ++slot) {
        EXPECT_EQ(slotAt(slot).value, page.parts[static_cast<std::size_t>(slot - 1)].value)
            << "slot " << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, SchematicPageTest, ::testing::ValuesIn(kPageCases),
                         [](const auto& testInfo) { return testInfo.param.name; });

// The page keeps to design rows on every adapter and vertical scale.
TEST(SchematicPageAdapters, SameDrawingOnEveryAdapterAndScale) {
    struct AdapterCase {
        const char* name;
        Adapter adapter;
        std::int16_t graphMode;
        double verticalScale;
        const char* driverName;
    };
    const AdapterCase cases[] = {
        {"vga", Adapter::vga, 0, 1.0, "EGA/VGA"},
        {"cga", Adapter::cga, 4, 1.0, "CGA"},
        {"hercules", Adapter::hercules, 0, 1.74, "Herc"},
    };
    for (const AdapterCase& adapterCase : cases) {
        SCOPED_TRACE(adapterCase.name);
        // A fresh host for each adapter keeps the recorded events of one case out of the next.
        ScriptedHost host(adapterCase.adapter);
        startInTextMode(host);
        displayOptions.graphMode = adapterCase.graphMode;
        // The scale differs between rows, yet expectedPage takes no scale: the recorded
        // coordinates must be the same for 1.0 and 1.74.
        displayOptions.verticalScale = adapterCase.verticalScale;
        writeCircuit(kPageCases[0]);
        host.clearEvents();
        host.typeText("x");

        ASSERT_EQ(runUntilExit(showSchematicPage), -1);

        EXPECT_EQ(host.events().front().text, adapterCase.driverName);
        EXPECT_EQ(recordedDrawing(host, kPageOps), expectedPage(kPageCases[0]));
    }
}

// Coax shows its velocity factor above its value, in its own cell; an air line (and any
// kind without one) shows none, as the tutorial's pages always have.
TEST_F(SchematicPageTest, ACoaxLineOrStubShowsItsVelocityFactor) {
    resetCircuit();
    // The last two rows must stay silent: a factor of 1 is an air line, and a capacitor shows none
    // even with 0.5 in its record. Slot 5 keeps what the reset gave it.
    const struct {
        PartKind kind;
        char link;
        double velocityFactor;
    } parts[] = {{PartKind::line, kLinkSeries, 0.66},
                 {PartKind::stub, kLinkShortedStub, 0.8},
                 {PartKind::line, kLinkSeries, 1},
                 {PartKind::capacitor, kLinkShunt, 0.5}};
    for (std::int16_t slot = 1; slot <= 4; ++slot) {
        PartSlot& part = slotAt(slot);
        part.kind = parts[slot - 1].kind;
        part.link = parts[slot - 1].link;
        part.lineZ0 = 50;
        part.velocityFactor = parts[slot - 1].velocityFactor;
    }
    host.typeText("x");
    ASSERT_EQ(runUntilExit(showSchematicPage), -1);

    std::vector<std::pair<int, std::string>> factors;
    for (const RecordedEvent& event : host.events()) {
        if (event.op == TraceOp::outText && event.text.starts_with("VF")) {
            factors.emplace_back(event.x1, event.text);
            // Twelve rows above the "Value = " caption at row 120.
            EXPECT_EQ(event.y1, 108);
        }
    }
    // Column 110 is ten to the right of the cell of part A, and 210 the same for part B. Comparing
    // the whole list also proves that parts C and D added nothing.
    EXPECT_EQ(factors, (std::vector<std::pair<int, std::string>>{{110, "VF = 0.6600"},
                                                                 {210, "VF = 0.8000"}}));
}

// For a reader of the screen the page says the network in words, a line a part in the
// ladder's order: its kind, link and values, as the records hold them, then the load.
TEST_F(SchematicPageTest, DescribesTheNetworkInWords) {
    // The same figures as on the drawn page but without padding. A line names no link, because its
    // link letter changes nothing about it.
    const std::string mixedParts =
        "Schematic: Chart Z0 = 50.0000 ohm, F = 146.5000 MHz.\n"
        "Parts A to E, from the load towards the input Z-in:\n"
        "Part A: capacitor, series, 12.5000 pF.\n"
        "Part B: inductor, shunt, 220.0000 nH.\n"
        "Part C: line, 3.2500 inches, Z0 = 75.0000 ohm.\n"
        "Part D: stub, open, 1.5000 inches, Z0 = 100.0000 ohm.\n"
        "Part E: reactance, series, -40.0000 ohm.\n"
        "Load: R = 75.0000 ohm, X = -25.0000 ohm.\n"
        "Press any key to continue the tutorial.";
    // Covers the fallbacks: a kind without a word is given by its letter, "kind F", and a link
    // that the kind doesn't know by its letter, "link O". The wire's value 9 is not mentioned.
    const std::string oddParts =
        "Schematic: Chart Z0 = 75.0000 ohm, F = 100.0000 MHz.\n"
        "Parts A to E, from the load towards the input Z-in:\n"
        "Part A: wire, no part.\n"
        "Part B: kind F, 7.0000 MHz.\n"
        "Part C: resistor, shunt, 330.0000 ohm.\n"
        "Part D: stub, short, 2.0000 inches, Z0 = 0.0000 ohm.\n"
        "Part E: reactance, link O, 25.0000 ohm.\n"
        "Load: R = 50.0000 ohm, X = 0.0000 ohm.\n"
        "Press any key to continue the tutorial.";
    for (const auto& [page, words] :
         {std::pair{kPageCases[0], mixedParts}, std::pair{kPageCases[1], oddParts}}) {
        SCOPED_TRACE(page.name);
        // Each page gets its own host, so that descriptions() must hold exactly one text, compared
        // here in full.
        ScriptedHost pageHost;
        startInTextMode(pageHost);
        writeCircuit(page);
        pageHost.typeText("x");
        ASSERT_EQ(runUntilExit(showSchematicPage), -1);
        EXPECT_EQ(pageHost.descriptions(), std::vector<std::string>{words});
    }
}

// A coax line says its velocity factor; a measured load says its file's name before the
// values at the frequency.
TEST_F(SchematicPageTest, DescribesACoaxLineAndAMeasuredLoad) {
    resetCircuit();
    slotAt(1) = {PartKind::line, kLinkSeries, 20, 0, 50};
    slotAt(1).velocityFactor = 0.66;
    circuit.loadR = 36.5;
    circuit.loadX = 12;
    // The data is empty, so the values expected below can come only from the circuit's loadR and
    // loadX.
    const MeasuredLoad dipole{.name = "dipole.s1p", .data = {}};
    host.typeText("x");
    {
        // The hold is given a pointer, so dipole has to outlive it. The block keeps the hold in
        // place while the page runs and ends it before the checks.
        const MeasuredLoadHold measured(&dipole);
        ASSERT_EQ(runUntilExit(showSchematicPage), -1);
    }
    // Exactly one description is expected, and front() below needs at least one.
    ASSERT_EQ(host.descriptions().size(), 1u);
    const std::string& words = host.descriptions().front();
    // The search includes the closing newline, so extra words at the end of the line would fail
    // it.
    EXPECT_NE(words.find("Part A: line, 20.0000 inches, Z0 = 50.0000 ohm, VF = 0.6600.\n"),
              std::string::npos)
        << words;
    EXPECT_NE(words.find("Load: measured, dipole.s1p, R = 36.5000 ohm, X = 12.0000 ohm.\n"),
              std::string::npos)
        << words;
}

// Every key continues, Escape included; the page takes exactly one code.
TEST(SchematicPageKey, OneCodeIsTakenAndEveryKeyContinues) {
    struct KeyCase {
        const char* name;
        std::vector<std::uint8_t> codes;  // delivered together, as one key
        std::uint8_t takenCode;
    };
    const KeyCase cases[] = {
        {"escape", {kKeyEscape}, kKeyEscape},
        {"menu_letter", {'M'}, 'M'},
        {"enter", {kKeyEnter}, kKeyEnter},
        {"function_key", {kKeyExtended, kScanF1}, kKeyExtended},
    };
    for (const KeyCase& keyCase : cases) {
        SCOPED_TRACE(keyCase.name);
        ScriptedHost host;
        startInTextMode(host);
        resetCircuit();
        host.clearEvents();
        // An extended key is typed by its scan code alone, the second entry. The page must take
        // only the first of the two codes, kKeyExtended.
        if (keyCase.codes.size() == 2) {
            host.typeExtended(keyCase.codes[1]);
        } else {
            host.typeCodes({keyCase.codes[0]});
        }
        host.typeText("n");  // must still wait when the page is gone

        EXPECT_EQ(runUntilExit(showSchematicPage), -1);

        const auto keys = host.eventsOf(TraceOp::key);
        // Stops the case before keys[0] is read if no key was taken.
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].value, keyCase.takenCode);
        EXPECT_FALSE(host.scriptUsedUp());
        // Text mode must come back after the key, as the last thing the page does.
        EXPECT_EQ(host.events().back().op, TraceOp::textMode);
        EXPECT_FALSE(graphicsActive());
    }
}

// The beep sounds once the prompt viewport is set and before the box is drawn; the key
// is taken only after the prompt is on the screen.
TEST(SchematicPageKey, BeepsThenWaitsUnderTheDrawnPrompt) {
    ScriptedHost host;
    startInTextMode(host);
    resetCircuit();
    host.clearEvents();
    host.typeText("x");

    ASSERT_EQ(runUntilExit(showSchematicPage), -1);

    // Corner 110, 160 identifies the prompt's viewport, since the cells all start at row 0.
    const int viewportIndex = indexOf(host, [](const RecordedEvent& event) {
        return event.op == TraceOp::setViewPort && event.x1 == 110 && event.y1 == 160;
    });
    const int toneIndex = indexOf(host, [](const RecordedEvent& event) {
        return event.op == TraceOp::sound && event.value == 150;
    });
    const int boxIndex = indexOf(host, [](const RecordedEvent& event) {
        return event.op == TraceOp::rectangle && event.x1 == 111;
    });
    const int promptIndex = indexOf(host, [](const RecordedEvent& event) {
        return event.op == TraceOp::outText && event.text.starts_with("Press any key");
    });
    const int keyIndex =
        indexOf(host, [](const RecordedEvent& event) { return event.op == TraceOp::key; });
    // Only this index needs its own check. A missing later event gives -1 and fails the comparison
    // with the one before it, but a missing viewport would let the first comparison pass.
    ASSERT_GE(viewportIndex, 0);
    EXPECT_LT(viewportIndex, toneIndex);
    EXPECT_LT(toneIndex, boxIndex);
    EXPECT_LT(boxIndex, promptIndex);
    EXPECT_LT(promptIndex, keyIndex);
    EXPECT_EQ(host.eventsOf(TraceOp::sound).back().value, 0);  // silent while it waits
}

}  // namespace
}  // namespace smith::testing
