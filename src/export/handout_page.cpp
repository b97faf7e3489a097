// index.html: one self-contained page (its styles inline, no script, nothing from
// outside the folder) that reads on screen and prints one example a sheet.
#include <algorithm>
#include <string>
#include <string_view>

#include "calc/readout_text.h"
#include "export/handout.h"
#include "export/markup_text.h"
#include "prompts/product.h"
#include "tutorial/examples.h"

namespace smith {

namespace {

constexpr std::string_view kStyles = R"(
body { font-family: sans-serif; margin: 2em auto; max-width: 60em; padding: 0 1em; }
pre.page { font-family: monospace; background: #000; color: #ff5; padding: 1em;
  display: inline-block; line-height: 1.2; }
img.screen { display: block; width: 40em; max-width: 100%; height: auto; aspect-ratio: 4 / 3;
  image-rendering: pixelated; border: 1px solid #888; }
img.in-print { display: none; }
figure { margin: 1em 0; }
table.points { border-collapse: collapse; font-family: monospace; font-size: 0.85em; }
table.points th, table.points td { border: 1px solid #aaa; padding: 0.1em 0.4em;
  text-align: right; white-space: pre; }
nav ol ol { display: flex; flex-wrap: wrap; gap: 0 1.5em; list-style: none; padding-left: 1em; }
@media print {
  body { margin: 0; max-width: none; }
  section, article.example + article.example, pre.closing { break-before: page; }
  pre.page { background: none; color: #000; border: 1px solid #000; }
  img.screen { width: 13cm; break-inside: avoid; }
  img.on-screen { display: none; }
  img.in-print { display: block; }
  table.points { break-inside: auto; }
  a { color: inherit; text-decoration: none; }
}
)";

struct PointColumn {
    std::string_view heading;
    double LocusPoint::*field;
};

constexpr PointColumn kPointColumns[] = {
    {"F (MHz)", &LocusPoint::frequencyMHz},
    {"R (ohm)", &LocusPoint::rOhm},
    {"X (ohm)", &LocusPoint::xOhm},
    {"G (mS)", &LocusPoint::gMs},
    {"B (mS)", &LocusPoint::bMs},
    {"|Gamma|", &LocusPoint::gammaMag},
    {"Angle (deg)", &LocusPoint::gammaAngleDeg},
    {"Return loss (dB)", &LocusPoint::returnLossDb},
    {"VSWR", &LocusPoint::vswr},
};

std::string text(std::string_view raw) {
    std::string out;
    appendMarkupText(out, raw);
    return out;
}

// The readout as the chart screen shows it, without the field's leading blanks.
std::string readout(double value) {
    const ReadoutText shown = formatReadout(value);
    std::string_view view = shown.view();
    view.remove_prefix(std::min(view.find_first_not_of(' '), view.size()));
    return std::string(view);
}

std::string_view withoutTrailingBlankLines(std::string_view screen) {
    return screen.substr(0, screen.find_last_not_of('\n') + 1);
}

std::string exampleAnchor(std::int16_t number) {
    return "example-" + std::to_string(number);
}

class PageWriter {
  public:
    PageWriter(std::span<const TutorialSection> sections, const ExportHost& exported,
               std::string_view displayName)
        : sections_(sections), exported_(exported), displayName_(displayName) {}

    std::string page() {
        writeHead();
        writeContents();
        for (const TutorialSection& section : sections_) {
            writeSection(section);
        }
        out_ += "</body>\n</html>\n";
        return out_;
    }

  private:
    void writeHead() {
        const std::string title = std::string(kProductName) + " Smith Chart Tutorial";
        out_ += "<!DOCTYPE html>\n<html lang=\"en\" xmlns=\"http://www.w3.org/1999/xhtml\">\n";
        out_ += "<head>\n<meta charset=\"utf-8\"/>\n<title>" + text(title) +
                ": handout</title>\n<style>" + std::string(kStyles) + "</style>\n</head>\n";
        out_ += "<body>\n<h1>" + text(title) + "</h1>\n";
        out_ += "<p>" + text(kNoticeOfRights) + ". Every example as the tutorial shows it on a " +
                std::string(displayName_) +
                " display: its pages, its network, its chart at the end of the sweep and the "
                "numbers of every plotted point.</p>\n";
    }

    void writeContents() {
        out_ += "<nav>\n<h2>Contents</h2>\n<ol>\n";
        for (const TutorialSection& section : sections_) {
            out_ += "<li><a href=\"#section-" + std::string(1, section.letter) + "\">" +
                    text(section.title) + "</a>\n<ol>\n";
            for (const ExportedExample& example : examplesOf(section)) {
                out_ += "<li><a href=\"#" + exampleAnchor(example.number) + "\">Example " +
                        std::to_string(example.number) + "</a></li>\n";
            }
            out_ += "</ol>\n</li>\n";
        }
        out_ += "</ol>\n</nav>\n";
    }

    std::vector<ExportedExample> examplesOf(const TutorialSection& section) const {
        std::vector<ExportedExample> found;
        for (const ExportedExample& example : exported_.examples()) {
            if (example.section == &section) {
                found.push_back(example);
            }
        }
        return found;
    }

    void writeSection(const TutorialSection& section) {
        out_ += "<section id=\"section-" + std::string(1, section.letter) + "\">\n<h2>" +
                text(section.title) + "</h2>\n";
        for (const ExportedExample& example : examplesOf(section)) {
            writeExample(example);
        }
        for (const ExportedClosingPage& closing : exported_.closingPages()) {
            if (closing.section == &section) {
                out_ += "<pre class=\"page closing\">" +
                        text(withoutTrailingBlankLines(closing.text)) + "</pre>\n";
            }
        }
        out_ += "</section>\n";
    }

    void writeExample(const ExportedExample& example) {
        const std::int16_t number = example.number;
        const std::string name = "Example " + std::to_string(number);
        out_ += "<article class=\"example\" id=\"" + exampleAnchor(number) + "\">\n<h3>" + name +
                "</h3>\n";
        for (const std::string& page : example.pages) {
            out_ += "<pre class=\"page\">" + text(withoutTrailingBlankLines(page)) + "</pre>\n";
        }
        out_ += "<figure>\n<img class=\"screen\" src=\"" +
                exampleFileName(number, "schematic.png") + "\" alt=\"The network of " + name +
                "\"/>\n<figcaption>The network.</figcaption>\n"
                "</figure>\n";
        out_ += "<figure>\n<img class=\"screen on-screen\" src=\"" +
                exampleFileName(number, "chart.png") + "\" alt=\"The chart of " + name +
                "\"/>\n<img class=\"screen in-print\" src=\"" +
                exampleFileName(number, "chart.svg") + "\" alt=\"The chart of " + name +
                "\"/>\n<figcaption>The chart at the end of the sweep (<a href=\"" +
                exampleFileName(number, "chart.svg") + "\">vector drawing</a>, <a href=\"" +
                exampleFileName(number, "locus.csv") +
                "\">points as CSV</a>).</figcaption>\n</figure>\n";
        writePointTable(example);
        out_ += "</article>\n";
    }

    void writePointTable(const ExportedExample& example) {
        out_ += "<table class=\"points\">\n<thead><tr><th>Point</th><th>Part</th><th>Value</th>";
        for (const PointColumn& column : kPointColumns) {
            out_ += "<th>" + text(column.heading) + "</th>";
        }
        out_ += "</tr></thead>\n<tbody>\n";
        int number = 0;
        for (const LocusPoint& point : example.points) {
            out_ += "<tr><td>" + std::to_string(++number) + "</td><td>" +
                    (point.part ? std::string(1, *point.part) : "") + "</td><td>" +
                    (point.part ? readout(point.value) : "") + "</td>";
            for (const PointColumn& column : kPointColumns) {
                out_ += "<td>" + text(readout(point.*column.field)) + "</td>";
            }
            out_ += "</tr>\n";
        }
        out_ += "</tbody>\n</table>\n";
    }

    std::span<const TutorialSection> sections_;
    const ExportHost& exported_;
    std::string_view displayName_;
    std::string out_;
};

}  // namespace

std::string handoutPage(std::span<const TutorialSection> sections, const ExportHost& exported,
                        std::string_view displayName) {
    return PageWriter(sections, exported, displayName).page();
}

}  // namespace smith
