/*
 * Drives an export by answering waits with Enter and saving screens as those keys are taken.
 * keyTaken decides what a screen is from whether graphics are active, how many graphics keys the
 * current example has had, and whether its chart is written. Meanwhile traceEvent feeds the
 * drawing and collects the plotted points, which writeChart later turns into files.
 * sectionStarting must come before exampleStarting, which copies the current section into the new
 * entry.
 */
#include "export/export_host.h"

#include "export/handout_folder.h"
#include "output/snapshot.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "tutorial/examples.h"
#include "tutorial/staging.h"

namespace smith {

namespace {

constexpr std::uint8_t kContinueKey = 13;  // Enter: no wait of a section ends or leaves it

}  // namespace

ExportHost::ExportHost(Adapter adapter, HandoutFolder& folder)
    : VirtualTimeHost(adapter), folder_(folder) {}

void ExportHost::exampleStarting(const Example& example) {
    ExportedExample& exported = examples_.emplace_back();
    exported.number = example.number;
    exported.section = section_;
    // Kept as a pointer, so the example must outlive the list that examples() hands out.
    exported.example = &example;
    graphicsKeysOfExample_ = 0;
}

void ExportHost::waitForInput(int /*timeoutMs*/) {
    queueKey(kContinueKey);
}

// One graphics key taken means that the schematic has been left and the chart's own key is still
// to come.
bool ExportHost::onChartScreen() const {
    return !examples_.empty() && graphicsKeysOfExample_ == 1 && graphicsActive();
}

// Keys before the first example (credit, introduction) belong to no screen of the
// handout; a text screen after an example's chart is its section's closing page.
void ExportHost::keyTaken(std::uint8_t /*code*/, int /*keyIndex*/) {
    if (examples_.empty()) {
        return;
    }
    if (examples_.back().chartWritten) {
        if (!graphicsActive()) {
            writeClosingPage();
        }
        return;
    }
    ExportedExample& example = examples_.back();
    if (!graphicsActive()) {
        // Text screens count as pages of the example until its first graphics key.
        if (graphicsKeysOfExample_ == 0) {
            example.pages.push_back(textSnapshot(consoleState()));
            folder_.write(
                examplePageFileName(example.number, static_cast<int>(example.pages.size())),
                example.pages.back());
        }
        return;
    }
    ++graphicsKeysOfExample_;
    // The screen is still showing when its key is taken, so the first graphics key saves the
    // schematic and the second the chart.
    if (graphicsKeysOfExample_ == 1) {
        example.schematicPng = pngSnapshot(framebuffer());
        example.schematicSvg = drawing_.svgElement();
        folder_.write(exampleFileName(example.number, "schematic.png"), example.schematicPng);
    } else {
        writeChart(example);
    }
}

void ExportHost::writeChart(ExportedExample& example) {
    example.chartPng = pngSnapshot(framebuffer());
    example.chartSvg = drawing_.svgElement();
    folder_.write(exampleFileName(example.number, "chart.png"), example.chartPng);
    example.chartSvgFile = drawing_.svg();
    example.locusCsv = locusCsv(example.points);
    folder_.write(exampleFileName(example.number, "chart.svg"), example.chartSvgFile);
    folder_.write(exampleFileName(example.number, "locus.csv"), example.locusCsv);
    // From here on keyTaken writes no more pages or charts for this example, and a text screen
    // counts as a closing page.
    example.chartWritten = true;
}

void ExportHost::writeClosingPage() {
    ExportedClosingPage& page = closingPages_.emplace_back();
    page.section = section_;
    page.text = textSnapshot(consoleState());
    folder_.write(closingPageFileName(section_->letter), page.text);
}

void ExportHost::traceEvent(const TraceEvent& event) {
    if (event.op == TraceOp::graphMode) {
        drawing_.clear();
        return;
    }
    drawing_.record(event);
    // On the chart screen a bar marks a plotted point; bars of the schematic are drawn but not
    // read as points.
    if (event.op == TraceOp::bar && onChartScreen()) {
        examples_.back().points.push_back(readLocusPoint());
    }
}

}  // namespace smith
