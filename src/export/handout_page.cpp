// index.html: one self-contained page (its styles, pictures and drawings inside it, no
// script) that reads on screen like the PC and prints dark on white, each example and
// each closing page on a new sheet.
#include <algorithm>
#include <string>
#include <string_view>

#include "calc/readout_text.h"
#include "export/handout.h"
#include "export/markup_text.h"
#include "hosts/base64.h"
#include "hosts/console_text.h"
#include "hosts/monochrome_text.h"
#include "lessons/exercise_check.h"
#include "lessons/page_text.h"
#include "platform/graphics.h"
#include "prompts/product.h"
#include "prompts/prompts.h"
#include "tutorial/examples.h"
#include "tutorial/exercise.h"

namespace smith {

namespace {

// The screen look: the PC's black, the text pages in the colour of the display's text.
constexpr std::string_view kStyles = R"(
body { font-family: sans-serif; margin: 2em auto; max-width: 60em; padding: 0 1em; }
pre.page { font-family: monospace; background: #000; color: var(--page-text); padding: 1em;
  display: inline-block; line-height: 1.2; }
img.screen { display: block; width: 40em; max-width: 100%; height: auto; aspect-ratio: 4 / 3;
  image-rendering: pixelated; border: 1px solid #888; }
div.drawing { display: none; }
figure { margin: 1em 0; }
div.task { border-left: 0.3em solid #888; padding: 0 1em; margin: 1em 0; }
table.points { border-collapse: collapse; font-family: monospace; font-size: 0.85em; }
table.points th, table.points td { border: 1px solid #aaa; padding: 0.1em 0.4em;
  text-align: right; white-space: pre; }
nav ol ol { display: flex; flex-wrap: wrap; gap: 0 1.5em; list-style: none; padding-left: 1em; }
@media print {
  body { margin: 0; max-width: none; color: #000; background: #fff; }
  section, article.example + article.example, div.closing { break-before: page; }
  pre.page { background: none; color: #000; border: 1px solid #000; }
  pre.page .prompt { display: none; }
  div.task { border-left: 2pt solid #000; break-inside: avoid; }
  img.screen { display: none; }
  div.drawing { display: block; width: 12cm; break-inside: avoid; border: 1px solid #000; }
  div.drawing svg { display: block; width: 100%; height: auto; aspect-ratio: 4 / 3; }
  div.drawing .dot, div.drawing text { fill: #000; }
  div.drawing .bar { fill: #a00000; }
  div.drawing line, div.drawing .box { stroke: #000; }
  div.drawing .paper { fill: #fff; }
  figure { break-inside: avoid; }
  table.points { break-inside: auto; }
  a { color: inherit; text-decoration: none; }
}
)";

// One column of the point table: its heading and the member of LocusPoint it shows. Headings and
// cells are both written by a loop over kPointColumns, so they cannot get out of step.
struct PointColumn {
    std::string_view heading;
    double LocusPoint::*field;
};

// The columns to the right of Point, Part and Value, in the order in which locusCsv writes the
// same nine fields.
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
    // A field of blanks only makes find_first_not_of return npos; the minimum turns that into the
    // whole length, and the result is empty.
    view.remove_prefix(std::min(view.find_first_not_of(' '), view.size()));
    return std::string(view);
}

// "part a, the inductor in series (nH)", "part b, the stub with a short end (inches)",
// "the frequency (MHz)": a slot as the task names it.
std::string slotName(const ExampleSetup& setup, std::int16_t slot) {
    // Answered first, before the slot is used for a letter or to look up a part.
    if (slot == kFrequencySlot) {
        return "the frequency (MHz)";
    }
    const std::string part = "part " + std::string(1, slotLetter(slot));
    if (setup.parts.has(slot)) {
        const PartSlot& placed = setup.parts[slot];
        const PartKindInfo info = partKindInfo(placed.kind);
        // Stays empty when the part's link has no name in the table; the text then goes straight
        // from the part's name to its unit.
        std::string link;
        for (const LinkName& name : info.links) {
            if (name.link == placed.link) {
                // A stub's links are its ends and are worded differently. The stub table is
                // recognised by its address, not its contents, so info.links has to refer to
                // kStubEndLinks itself. An end named "open" gives " with an open end", one named
                // "short" gives " with a short end", and a link of another table named "series"
                // gives " in series".
                link = info.links.data() == kStubEndLinks.data()
                           ? " with " + std::string(name.name == "open" ? "an " : "a ") +
                                 std::string(name.name) + " end"
                           : " in " + std::string(name.name);
            }
        }
        return part + ", the " + std::string(info.lessonName) + link + " (" +
               std::string(info.unit()) + ")";
    }
    // A slot without a part has no kind or unit to name, so only its letter is given.
    return part;
}

// Unlike slotName, this does not ask whether the slot holds a part; writeAnswer calls it just for
// slots to which the solution gives a value.
std::string unitOf(const ExampleSetup& setup, std::int16_t slot) {
    if (slot == kFrequencySlot) {
        return "MHz";
    }
    return std::string(partKindInfo(setup.parts[slot].kind).unit());
}

// "a, b and c".
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The first item gets no separator, the last " and ", those between a comma. With two
        // items the second is also the last, which gives "a and b"; an empty list gives an empty
        // text.
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    }
    return text;
}

std::string_view withoutTrailingBlankLines(std::string_view screen) {
    // For a screen that is empty or all newlines, find_last_not_of returns npos, and adding 1
    // wraps it to 0: the result is an empty view.
    return screen.substr(0, screen.find_last_not_of('\n') + 1);
}

// Serves as the id of the article and as the target of its link in the contents, so the two agree.
// closingAnchor does the same for closing pages.
std::string exampleAnchor(std::int16_t number) {
    return "example-" + std::to_string(number);
}

std::string closingAnchor(char sectionLetter) {
    return std::string("section-") + sectionLetter + "-closing";
}

std::string closingHeading(char sectionLetter) {
    return std::string("Section ") + sectionLetter + ": closing page";
}

std::string pngAddress(std::string_view png) {
    std::string address = "data:image/png;base64,";
    // The encoder takes unsigned bytes; the picture's characters are viewed as such in place,
    // without a copy.
    appendBase64({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}, address);
    return address;
}

// A text page's characters as the display shows them: a Hercules card's monochrome
// reading of the page attribute, the colour text palette on the others.
Rgb pageTextColour(Adapter adapter) {
    constexpr auto kPageAttribute = static_cast<std::uint8_t>(kPageTextColor);  // on black
    if (adapter == Adapter::hercules) {
        return phosphorColour(monochromeLookOf(kPageAttribute).foreground);
    }
    return textPaletteColor(foregroundOf(kPageAttribute));
}

// A text screen in a <pre>: the pager's prompt line marked, as it is not printed.
std::string pageText(std::string_view screen) {
    std::string out;
    std::string_view rest = withoutTrailingBlankLines(screen);
    while (!rest.empty()) {
        // The last line has no newline after it; the minimum then makes it run to the end of the
        // text.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        // Only a line that equals the whole prompt is wrapped. The print styles hide the span,
        // while the newline after it stays outside and is still printed.
        if (line == kPagerPrompt) {
            out += "<span class=\"prompt\">" + text(line) + "</span>";
        } else {
            appendMarkupText(out, line);
        }
        if (end < rest.size()) {
            out += '\n';
        }
        // Skips the line and its newline. After the last line end + 1 would lie beyond the view,
        // and remove_prefix must not be given more than the view holds.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return out;
}

// A file beside the page, held by the page itself as a link's address: the page stands
// alone when it is mailed or put in a learning platform as one file.
std::string dataAddress(std::string_view mediaType, std::string_view bytes) {
    // The media type may bring its own parameter: "text/csv;charset=utf-8" gives
    // "data:text/csv;charset=utf-8;base64," before the encoded bytes.
    std::string address = "data:" + std::string(mediaType) + ";base64,";
    appendBase64({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, address);
    return address;
}

// Builds the page in one pass by appending to out_: the head, the contents, then the sections in
// the order of the span. It keeps views and a reference instead of copies, so the sections, the
// host and the display name must outlive it; handoutPage uses it as a temporary for that reason
// among its own arguments. The write methods close the elements they open, except that writeHead
// opens the html and body elements that page() closes.
class PageWriter {
  public:
    PageWriter(std::span<const TutorialSection> sections, const ExportHost& exported,
               std::string_view displayName, bool answers)
        : sections_(sections), exported_(exported), displayName_(displayName), answers_(answers) {}

    // Meant for one call per writer: out_ is not cleared, so a second call would add another whole
    // page behind the first.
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
        // The text colour depends on the adapter and so cannot stand in the constant kStyles. It
        // is set as a CSS variable ahead of them, and pre.page reads it through var(--page-text);
        // the print rules replace it with black.
        out_ += "<head>\n<meta charset=\"utf-8\"/>\n<title>" + text(title) +
                ": handout</title>\n<style>\n:root { --page-text: " +
                colourText(pageTextColour(exported_.adapter())) + "; }" + std::string(kStyles) +
                "</style>\n</head>\n";
        out_ += "<body>\n<h1>" + text(title) + "</h1>\n";
        out_ += "<p>" + text(kNoticeOfRights) + ". Every example as the tutorial shows it on a " +
                std::string(displayName_) +
                " display: its pages, its network, its chart at the end of the sweep and the "
                "numbers of every plotted point.</p>\n";
    }

    // Asks examplesOf and closingPageOf just as writeSection does later, so the contents list what
    // the body will hold, in the same order. A section without examples still gets its entry, with
    // an inner list that has no example links.
    void writeContents() {
        out_ += "<nav>\n<h2>Contents</h2>\n<ol>\n";
        for (const TutorialSection& section : sections_) {
            out_ += "<li><a href=\"#section-" + std::string(1, section.letter) + "\">" +
                    text(section.title) + "</a>\n<ol>\n";
            for (const ExportedExample* example : examplesOf(section)) {
                out_ += "<li><a href=\"#" + exampleAnchor(example->number) + "\">Example " +
                        std::to_string(example->number) + "</a></li>\n";
            }
            if (closingPageOf(section) != nullptr) {
                out_ += "<li><a href=\"#" + closingAnchor(section.letter) +
                        "\">Closing page</a></li>\n";
            }
            out_ += "</ol>\n</li>\n";
        }
        out_ += "</ol>\n</nav>\n";
    }

    // Pointers, not copies: each example holds its pictures.
    std::vector<const ExportedExample*> examplesOf(const TutorialSection& section) const {
        std::vector<const ExportedExample*> found;
        for (const ExportedExample& example : exported_.examples()) {
            // The same object is meant, not an equal letter or title: the sections given to the
            // writer must be the very ones the host was told of. With a copied section no example
            // would match, and the section would come out with its heading alone.
            if (example.section == &section) {
                found.push_back(&example);
            }
        }
        return found;
    }

    // Returns the first closing page recorded for the section. Null means there is none, and both
    // the contents entry and the block in the section are then left out.
    const ExportedClosingPage* closingPageOf(const TutorialSection& section) const {
        for (const ExportedClosingPage& closing : exported_.closingPages()) {
            if (closing.section == &section) {
                return &closing;
            }
        }
        return nullptr;
    }

    void writeSection(const TutorialSection& section) {
        out_ += "<section id=\"section-" + std::string(1, section.letter) + "\">\n<h2>" +
                text(section.title) + "</h2>\n";
        // The articles must stay direct neighbours: the print styles break the page at an article
        // that follows another, so the first example shares its sheet with the section's heading
        // and the others start new ones.
        for (const ExportedExample* example : examplesOf(section)) {
            writeExample(*example);
        }
        if (const ExportedClosingPage* closing = closingPageOf(section)) {
            out_ += "<div class=\"closing\" id=\"" + closingAnchor(section.letter) + "\">\n<h3>" +
                    text(closingHeading(section.letter)) + "</h3>\n<pre class=\"page\">" +
                    pageText(closing->text) + "</pre>\n</div>\n";
        }
        out_ += "</section>\n";
    }

    // On screen the picture of the PC's screen, in print its drawing.
    void writeScreen(std::string_view png, std::string_view svg, const std::string& alt) {
        // Both forms are put into the page and the styles choose: the drawing is hidden on screen,
        // the picture in print. The alt text goes through text(), while the SVG is markup already
        // and is inserted as it stands.
        out_ += "<img class=\"screen\" src=\"" + pngAddress(png) + "\" alt=\"" + text(alt) +
                "\"/>\n<div class=\"drawing\" role=\"img\" aria-label=\"" + text(alt) + "\">" +
                std::string(svg) + "</div>\n";
    }

    void writeExample(const ExportedExample& example) {
        const std::int16_t number = example.number;
        const std::string name = "Example " + std::to_string(number);
        out_ += "<article class=\"example\" id=\"" + exampleAnchor(number) + "\">\n<h3>" + name +
                "</h3>\n";
        for (const std::string& page : example.pages) {
            out_ += "<pre class=\"page\">" + pageText(page) + "</pre>\n";
        }
        // The record may have no Example behind it, and an Example need not have an exercise;
        // writeTask dereferences both, so both are tested here.
        if (example.example != nullptr && example.example->exercise != nullptr) {
            writeTask(*example.example);
        }
        out_ += "<figure>\n";
        writeScreen(example.schematicPng, example.schematicSvg, "The network of " + name);
        out_ += "<figcaption>The network.</figcaption>\n</figure>\n<figure>\n";
        writeScreen(example.chartPng, example.chartSvg, "The chart of " + name);
        // The links hold the files' bytes as data addresses, and the download attribute gives the
        // browser the name to save under: for example 7 "007-chart.svg" and "007-locus.csv". The
        // drawing offered here is chartSvgFile, not the chartSvg placed inline above.
        out_ += "<figcaption>The chart at the end of the sweep (<a href=\"" +
                dataAddress("image/svg+xml", example.chartSvgFile) + "\" download=\"" +
                exampleFileName(number, "chart.svg") + "\">vector drawing</a>, <a href=\"" +
                dataAddress("text/csv;charset=utf-8", example.locusCsv) + "\" download=\"" +
                exampleFileName(number, "locus.csv") +
                "\">points as CSV</a>).</figcaption>\n</figure>\n";
        writePointTable(example);
        out_ += "</article>\n";
    }

    // What the student is to do once the sweep has ended, as the live chart asks it.
    void writeTask(const Example& example) {
        const Exercise& exercise = *example.exercise;
        std::vector<std::string> tuned;
        // The frequency's slot is included as the upper end of the range, so it comes last in the
        // list, after the parts. writeAnswer walks the slots in the same order.
        for (std::int16_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
            if (exercise.tunable[static_cast<std::size_t>(slot)]) {
                tuned.push_back(slotName(example.setup, slot));
            }
        }
        out_ +=
            "<div class=\"task\">\n<h4>Your task</h4>\n<p>Goal: " + text(goalText(exercise.goal)) +
            ".</p>\n<p>After the sweep the chart stays live. Tune " + text(listed(tuned)) +
            ": Right and Left step the starred part, PgUp and PgDn ten steps, Up and Down "
            "move the star. Enter checks the goal; G gives up.</p>\n";
        if (!exercise.hint.empty()) {
            std::size_t lines = exercise.hint.size();
            // Finds the length without the empty lines at the end: five lines of which the last
            // two are empty give 3. Empty lines between others stay, and a hint of nothing but
            // empty lines comes down to 0 and leaves an empty box.
            while (lines > 0 && exercise.hint[lines - 1].empty()) {
                --lines;  // the page's blank lines at its end
            }
            out_ += "<p>The hint (F1):</p>\n<pre class=\"page\">";
            for (std::string_view line : exercise.hint.first(lines)) {
                // Converted before it is marked up, since the page is declared as UTF-8.
                out_ += text(utf8FromCodePage437(line)) + "\n";  // kept in code page 437
            }
            out_ += "</pre>\n";
        }
        if (answers_) {
            writeAnswer(example);
        }
        out_ += "</div>\n";
    }

    // Writes the solution as a list such as "a = 12.5 nH and F = 100 MHz", then the readouts that
    // solutionReading returns for the example's setup with this exercise.
    void writeAnswer(const Example& example) {
        const Exercise& exercise = *example.exercise;
        std::vector<std::string> values;
        for (std::int16_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
            // The test is on the optional, not on the number: a solution value of 0 is listed, and
            // a slot without a value is passed over.
            if (const std::optional<double> value =
                    exercise.solution[static_cast<std::size_t>(slot)]) {
                const std::string name =
                    slot == kFrequencySlot ? "F" : std::string(1, slotLetter(slot));
                values.push_back(name + " = " + readout(*value) + " " +
                                 unitOf(example.setup, slot));
            }
        }
        // Says so in words, as the sentence below would otherwise list nothing.
        if (values.empty()) {
            out_ += "<p class=\"answer\">This exercise gives no solution.</p>\n";
            return;
        }
        const std::optional<GoalReading> solved = solutionReading(example.setup, exercise);
        if (!solved) {  // a lesson file with such a solution is refused before the export
            return;
        }
        const GoalReading& reading = *solved;
        // The verdict comes from goalMet and is not taken for granted: a solution whose readouts
        // miss the goal is printed as "short of the goal".
        out_ += "<p class=\"answer\">Solution: " + text(listed(values)) + ". It gives VSWR " +
                text(readout(reading.vswr)) + ", |Γ| " + text(readout(reading.gammaMag)) +
                " and a return loss of " + text(readout(reading.returnLossDb)) +
                " dB: " + text(readingText(exercise.goal, reading)) +
                (goalMet(exercise.goal, reading) ? ", the goal met" : ", short of the goal") +
                ".</p>\n";
    }

    void writePointTable(const ExportedExample& example) {
        out_ += "<table class=\"points\">\n<thead><tr><th>Point</th><th>Part</th><th>Value</th>";
        for (const PointColumn& column : kPointColumns) {
            out_ += "<th>" + text(column.heading) + "</th>";
        }
        out_ += "</tr></thead>\n<tbody>\n";
        // Counts from 1 as locusCsv does, so a row here and a row of the CSV file with the same
        // number show the same point.
        int number = 0;
        for (const LocusPoint& point : example.points) {
            // A point without a part gets two empty cells instead of none, which keeps its
            // readouts under their headings; a row has twelve cells either way.
            out_ += "<tr><td>" + std::to_string(++number) + "</td><td>" +
                    (point.part ? std::string(1, *point.part) : "") + "</td><td>" +
                    (point.part ? readout(point.value) : "") + "</td>";
            for (const PointColumn& column : kPointColumns) {
                // Reads the member that the column points to, so a new entry in kPointColumns is
                // enough to add a column.
                out_ += "<td>" + text(readout(point.*column.field)) + "</td>";
            }
            out_ += "</tr>\n";
        }
        out_ += "</tbody>\n</table>\n";
    }

    std::span<const TutorialSection> sections_;
    const ExportHost& exported_;
    std::string_view displayName_;
    bool answers_;
    // The page so far; the write methods only append to it, so the order of their calls is the
    // order of the page.
    std::string out_;
};

}  // namespace

std::string handoutPage(std::span<const TutorialSection> sections, const ExportHost& exported,
                        std::string_view displayName, bool answers) {
    return PageWriter(sections, exported, displayName, answers).page();
}

}  // namespace smith
