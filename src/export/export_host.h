// The host of a handout export: no screen, no sound, virtual time, and a key for every
// wait, so each example runs to the end of its sweep. It writes each example's screens
// as they are shown: its pages at their pager, its schematic at the schematic page's
// key, and its chart (picture, vector drawing, plotted points) at the key after the
// last point.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "export/chart_drawing.h"
#include "export/handout_names.h"
#include "export/locus_point.h"
#include "hosts/headless/virtual_time_host.h"
#include "platform/frame.h"
#include "platform/host.h"
#include "tutorial/sections.h"

namespace smith {

class HandoutFolder;
struct TutorialSection;

// What the handout page needs of one example once its screens are written.
struct ExportedExample {
    std::int16_t number = 0;
    const TutorialSection* section = nullptr;
    const Example* example = nullptr;  // as the section stages it
    std::vector<std::string> pages;    // the text screens, as written to NNN-page-K.txt
    std::vector<LocusPoint> points;
    bool chartWritten = false;
    // Its two graphics screens as written beside the page (PNG) and as <svg> elements
    // rebuilt from their drawing calls, for the page to hold them itself.
    std::string schematicPng;
    std::string schematicSvg;
    std::string chartPng;
    std::string chartSvg;
    // The files beside the page that its links also hold: NNN-chart.svg, NNN-locus.csv.
    std::string chartSvgFile;
    std::string locusCsv;
};

// A section's closing page, the text screen after its last chart.
struct ExportedClosingPage {
    const TutorialSection* section = nullptr;
    std::string text;
};

class ExportHost final : public VirtualTimeHost, public ExampleListener, private TraceListener {
  public:
    ExportHost(Adapter adapter, HandoutFolder& folder);

    // Called before each section runs, so its examples can be listed under it.
    void sectionStarting(const TutorialSection& section) { section_ = &section; }
    void exampleStarting(const Example& example) override;
    const std::vector<ExportedExample>& examples() const { return examples_; }
    const std::vector<ExportedClosingPage>& closingPages() const { return closingPages_; }

    // Answers every wait with Enter: it continues every page, schematic and sweep end.
    void waitForInput(int timeoutMs) override;
    void keyTaken(std::uint8_t code, int keyIndex) override;
    TraceListener* traceListener() override { return this; }

  private:
    // Keeps the chart's drawing and reads each plotted point as its bar is drawn.
    void traceEvent(const TraceEvent& event) override;
    bool onChartScreen() const;
    void writeChart(ExportedExample& example);
    void writeClosingPage();

    HandoutFolder& folder_;
    const TutorialSection* section_ = nullptr;
    std::vector<ExportedExample> examples_;
    std::vector<ExportedClosingPage> closingPages_;
    int graphicsKeysOfExample_ = 0;  // 1 after the schematic page, 2 after the chart
    ChartDrawing drawing_;
};

}  // namespace smith
