#include "chart/node_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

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
std::string readoutWords(double value) {
    const ReadoutText text = formatReadout(value);
    std::string_view digits = text.view();
    digits.remove_prefix(std::min(digits.find_first_not_of(' '), digits.size()));
    return std::string(digits);
}

std::string rightAligned(std::string_view text, std::size_t width) {
    return text.size() >= width ? std::string(text)
                                : std::string(width - text.size(), ' ') + std::string(text);
}

std::string titleLine() {
    std::string line(kIndent);
    for (std::string_view title : kColumnTitles) {
        line += rightAligned(title, kColumnWidth);
    }
    return line;
}

std::string figuresLine(Impedance z, double chartZ0) {
    const Admittance y = admittanceOf(z);
    const ReflectionPolar polar = polarOf(reflectionOf(z, chartZ0));
    const double figures[] = {z.resistanceOhms,
                              z.reactanceOhms,
                              kMilliPerUnit * y.conductanceSiemens,
                              kMilliPerUnit * y.susceptanceSiemens,
                              polar.magnitude,
                              polar.angleDeg,
                              matchReadings(polar.magnitude).vswr};
    std::string line(kIndent);
    for (double figure : figures) {
        line += rightAligned(formatReadout(figure).view(), kColumnWidth);
    }
    return line;
}

// "a shunt capacitor of 4.0000 pF", "a line of 5.5000 in, Z0 75.0000 ohm".
std::string partWords(const PartSlot& part) {
    const PartKindInfo kind = partKindInfo(part.kind);
    std::string words;
    if (part.kind == PartKind::stub) {
        words = part.link == kLinkOpenStub ? "an open stub" : "a shorted stub";
    } else if (kind.links.empty()) {
        words = "a " + std::string(kind.lessonName);
    } else {
        words = std::string(part.link == kLinkShunt ? "a shunt " : "a series ") +
                std::string(kind.lessonName);
    }
    words += " of " + readoutWords(part.value) + " " + std::string(kind.unitSymbol);
    if (kind.hasLineZ0) {
        words += ", Z0 " + readoutWords(part.lineZ0) + " ohm";
    }
    if (kind.hasVelocityFactor && part.velocityFactor != kAirVelocityFactor) {
        words += ", VF " + readoutWords(part.velocityFactor);
    }
    return words;
}

}  // namespace

std::vector<std::string> nodeTableLines(const Network& network, std::string_view measuredName) {
    const NodeImpedances nodes = nodeImpedances(network);
    const double analysisMHz = analysisFrequency(network).frequencyMHz;
    std::int16_t inputSlot = 0;
    for (std::int16_t slot = kFirstPartSlot; slot <= kLastPartSlot; ++slot) {
        if (slotHoldsPart(network.slots[static_cast<std::size_t>(slot)])) {
            inputSlot = slot;
        }
    }
    std::vector<std::string> lines{
        "  THE NETWORK NODE BY NODE at " + readoutWords(analysisMHz) +
            " MHz, on a chart of Z0 = " + readoutWords(network.chartZ0) + " ohms",
        "",
        titleLine(),
    };
    for (std::int16_t slot = 0; slot <= kLastPartSlot; ++slot) {
        const PartSlot& part = network.slots[static_cast<std::size_t>(slot)];
        if (slot != 0 && !slotHoldsPart(part)) {
            continue;
        }
        std::string words = std::string(kIndent) + nodeLetter(slot) + "  ";
        if (slot == 0) {
            words += measuredName.empty()
                         ? "the load"
                         : "the load, " + std::string(measuredName) + " at this frequency";
        } else {
            words += "after " + partWords(part);
        }
        if (slot == inputSlot) {
            words += slot == 0 ? ": also the input" : ": the input";
        }
        lines.push_back(std::move(words));
        lines.push_back(figuresLine(nodes[static_cast<std::size_t>(slot)], network.chartZ0));
    }
    lines.emplace_back();
    lines.emplace_back(kPrompt);
    return lines;
}

void showNodeTable() {
    const MeasuredLoad* measured = measuredLoadInUse();
    const std::vector<std::string> lines =
        nodeTableLines(networkOfCircuit(), measured != nullptr ? measured->name : std::string());
    restoreCrtMode();
    clearScreen();
    setTextColor(kPageTextColor);
    for (const std::string& line : lines) {
        writeLine(line);
    }
    waitForKey(kAnyKeyGoesOn);
    clearScreen();
}

}  // namespace smith
