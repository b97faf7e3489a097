/*
 * Lays out a network as a page of text and shows it in place of the chart. nodeTable computes the
 * node impedances once, then fills a NodeTable from the top: heading, titles, and for each node a
 * line of words and a line of figures. The helpers append to the line they are handed and hold no
 * state, so the order of the calls is the order on the page. showNodeTable builds the whole page
 * before it leaves graphics mode, then writes it out and waits for a key.
 */
#include "chart/node_table.h"

#include "calc/evaluate.h"
#include "calc/part_kinds.h"
#include "calc/readout_text.h"
#include "calc/readouts.h"
#include "calc/reflection.h"
#include "chart/match_path.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "prompts/prompts.h"
#include "touchstone/measured_load.h"

namespace smith {

namespace {

constexpr double kMilliPerUnit = 1000;  // the admittance readout shows millisiemens
constexpr std::string_view kIndent = "  ";
constexpr std::string_view kColumnTitles[] = {"R ohm",   "X ohm",     "G mS", "B mS",
                                              "|Gamma|", "Angle deg", "VSWR"};
constexpr std::size_t kColumnWidth = 11;  // a readout's 10 characters and one between
constexpr std::string_view kPrompt = "  ......press any key to go back to the chart.....";

// A readout without its leading blanks: "4.0000".
FixedText& operator<<(FixedText& line, const ReadoutText& readout) {
    return line << readout.digits();
}

// Pads on the left so that the text ends 11 columns past the line's present end: "VSWR" gets 7
// blanks, "Angle deg" gets 2. A text of 11 characters or more gets none and pushes the later
// columns to the right.
void addRightAligned(FixedText& line, std::string_view text) {
    line.padTo(line.size() + (text.size() < kColumnWidth ? kColumnWidth - text.size() : 0)) << text;
}

void addFigures(FixedText& line, Impedance z, double chartZ0) {
    const Admittance y = admittanceOf(z);
    const ReflectionPolar polar = polarOf(reflectionOf(z, chartZ0));
    // The order must stay that of kColumnTitles, as nothing else ties a number to its title. An
    // admittance of 0.02 S becomes 20 mS here.
    const double figures[] = {z.resistanceOhms,
                              z.reactanceOhms,
                              kMilliPerUnit * y.conductanceSiemens,
                              kMilliPerUnit * y.susceptanceSiemens,
                              polar.magnitude,
                              polar.angleDeg,
                              matchReadings(polar.magnitude).vswr};
    line << kIndent;
    for (double figure : figures) {
        addRightAligned(line, formatReadout(figure).view());
    }
}

// "a shunt capacitor of 4.0000 pF", "a line of 5.5000 in, Z0 75.0000 ohm": the value,
// then the kind's other numbers by their captions, one at its quiet value left out.
void addPartWords(FixedText& line, const PartSlot& part) {
    const PartKindInfo kind = partKindInfo(part.kind);
    if (part.kind == PartKind::stub) {
        line << (part.link == kLinkOpenStub ? "an open stub" : "a shorted stub");
    } else if (kind.links.empty()) {
        line << "a " << kind.lessonName;
    } else {
        line << (part.link == kLinkShunt ? "a shunt " : "a series ") << kind.lessonName;
    }
    line << " of " << formatReadout(part.value) << ' ' << kind.unitSymbol();
    // The first field is skipped because the value is already written above. A kind therefore
    // needs at least one field, or subspan(1) would reach past the end.
    for (const PartField& field : kind.fields.subspan(1)) {
        const double number = part.*field.member;
        if (field.quietAt(number)) {
            continue;
        }
        line << ", " << field.caption << ' ' << formatReadout(number);
        if (!field.unitSymbol.empty()) {
            line << ' ' << field.unitSymbol;
        }
    }
}

}  // namespace

NodeTable nodeTable(const Network& network, std::string_view measuredName) {
    const NodeImpedances nodes = nodeImpedances(network);
    // Ends as the last slot that holds a part, whatever wires lie between or after. With no part
    // at all it stays 0: the load itself is the input.
    std::int16_t inputSlot = 0;
    for (std::int16_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        if (slotHoldsPart(network.slots[static_cast<std::size_t>(slot)])) {
            inputSlot = slot;
        }
    }
    NodeTable table;
    // A bare next() leaves a blank line. kMostLines has to cover every call: six nodes take 3 + 6
    // * 3 + 2 = 23 lines, so one more line per node needs a larger limit.
    const auto next = [&table]() -> FixedText& { return table.lines[table.count++]; };
    next() << "  THE NETWORK NODE BY NODE at "
           << formatReadout(analysisFrequency(network).frequencyMHz)
           << " MHz, on a chart of Z0 = " << formatReadout(network.chartZ0) << " ohms";
    next();
    FixedText& titles = next() << kIndent;
    for (std::string_view title : kColumnTitles) {
        addRightAligned(titles, title);
    }
    for (std::int16_t slot = 0; slot <= kLastPartSlot; ++slot) {
        const PartSlot& part = network.slots[static_cast<std::size_t>(slot)];
        if (slot != 0 && !slotHoldsPart(part)) {
            continue;
        }
        next();
        FixedText& words = next() << kIndent << nodeLetter(slot) << "  ";
        if (slot == 0) {
            words << "the load";
            if (!measuredName.empty()) {
                words << ", " << measuredName << " at this frequency";
            }
        } else {
            addPartWords(words << "after ", part);
        }
        if (slot == inputSlot) {
            words << (slot == 0 ? ": also the input" : ": the input");
        }
        addFigures(next(), nodes[static_cast<std::size_t>(slot)], network.chartZ0);
    }
    next();
    next() << kPrompt;
    return table;
}

void showNodeTable() {
    const MeasuredLoad* measured = measuredLoadInUse();
    const NodeTable table =
        nodeTable(networkOfCircuit(), measured != nullptr ? std::string_view(measured->name) : "");
    restoreCrtMode();
    clearScreen();
    setTextColor(kPageTextColor);
    for (std::size_t line = 0; line < table.count; ++line) {
        writeLine(table.lines[line].view());
    }
    waitForKey(kAnyKeyGoesOn);
    clearScreen();
}

}  // namespace smith
