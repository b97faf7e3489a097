/*
 * Turns the strings of a parsed lesson file into what a lesson book keeps: menu lines, pages and
 * measured loads. Text goes from UTF-8 to code page 437 first and is measured afterwards, so one
 * byte is one character on the console. Whatever passes is moved into the book, and callers get
 * views or pointers into it; whatever fails is reported at its place in the file and comes back as
 * nothing. Measured loads are remembered by path in the shared FileScope, so a file named by
 * several examples is read and reported on once.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "lesson_reading_internal.h"
#include "lessons/lesson_file.h"
#include "lessons/lesson_format.h"
#include "lessons/page_text.h"
#include "platform/code_page.h"
#include "shell/menu.h"
#include "touchstone/touchstone.h"
#include "tutorial/staging.h"

namespace smith::lesson_reading {

namespace {

constexpr std::string_view kPageKeys[] = {"text", "fill"};

// A measured load is named relative to the lesson file and stays in its folder or
// below: a lesson file from elsewhere reads no other file of the machine, and one that
// works on a PC works in the browser, which fetches it from beside the lesson file.
std::optional<std::string> measuredLoadNameProblem(std::string_view name) {
    const std::string refusal =
        "\"load.touchstone\" must name a file in the lesson file's "
        "folder or a folder below it, not " +
        inQuotes(name);
    // Must come before the next check, since front() on an empty string is undefined.
    if (name.empty()) {
        return "\"load.touchstone\" needs the name of a Touchstone file (" +
               std::string(kOnePortExtension) + ")";
    }
    // A leading slash makes the name absolute, a backslash separates folders on Windows, and a
    // colon can mark a drive, as in "C:load.s1p". Refusing all three on every system gives a name
    // the same meaning everywhere.
    if (name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find(':') != std::string_view::npos) {
        return refusal;
    }
    // The system would end the name at a NUL; no file name of a lesson needs the others.
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
        return "\"load.touchstone\" must name a file without control characters, not " +
               inQuotes(name);
    }
    // Whole path parts are compared, so "loads/../x.s1p" is refused while "a..b.s1p", where the
    // dots are part of a name, is allowed.
    for (const std::filesystem::path& part : std::filesystem::path(name)) {
        if (part == "..") {
            return refusal;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int16_t> slotOfName(std::string_view name, bool frequencyAllowed) {
    if (frequencyAllowed && name == lesson_format::kFrequencySweep) {
        return kFrequencySlot;
    }
    // "frequency" also ends up here when it is not allowed, and is refused for being longer than
    // one letter.
    return name.size() == 1 ? slotOfLetter(name[0]) : std::nullopt;
}

std::string joined(const std::vector<std::string>& items, std::string_view beforeLast) {
    std::string list;
    for (std::size_t at = 0; at < items.size(); ++at) {
        if (at > 0) {
            // `beforeLast` replaces the comma before the final item only: a, b and c with " or "
            // give "a, b or c". A single item gets no separator, and an empty list gives an empty
            // string.
            list += at + 1 == items.size() ? beforeLast : ", ";
        }
        list += items[at];
    }
    return list;
}

std::optional<std::string> LessonReading::consoleText(const toml::node& node, std::string_view text,
                                                      bool allowLineEnds) {
    std::vector<TextFault> faults;
    std::optional<std::string> converted = codePage437FromUtf8(text, allowLineEnds, faults);
    for (const TextFault& fault : faults) {
        // The converter counts lines and columns within the string; textPosition turns them into a
        // place in the lesson file.
        report(textPosition(node, fault.line, fault.column), fault.message);
    }
    return converted;
}

std::optional<std::string> LessonReading::menuText(const toml::node& node, std::string_view path,
                                                   std::size_t indent) {
    std::optional<std::string> text = word(node, path);
    if (!text) {
        return std::nullopt;
    }
    std::optional<std::string> converted = consoleText(node, *text, false);
    if (!converted) {
        return std::nullopt;
    }
    // The indent comes off the line width, so it must not be larger than that: the subtraction is
    // unsigned and would wrap round to a huge limit.
    const std::size_t most = kMenuLineWidth - indent;
    if (converted->empty() || converted->size() > most) {
        report(node, inQuotes(path) + " must hold 1 to " + std::to_string(most) +
                         " characters to fit its menu line, not " +
                         std::to_string(converted->size()));
        return std::nullopt;
    }
    return converted;
}

// --- Pages ----------------------------------------------------------------------------

// The string node of a page, given as a string or as { text = ..., fill = ... }.
const toml::node* LessonReading::pageText(const toml::node& node, std::string_view path,
                                          bool& fill) {
    // Set first, so that the caller has a definite value on every way out, including the refusals.
    fill = false;
    if (const toml::table* asTable = node.as_table()) {
        checkKeys(*asTable, kPageKeys, "");
        if (const toml::node* fillNode = asTable->get("fill")) {
            fill = flag(*fillNode, "fill").value_or(false);
        }
        return required(*asTable, "text", "a page table", node);
    }
    if (!node.is_string()) {
        report(node, inQuotes(path) +
                         " must be a string or a table { text = ..., fill = true }, not " +
                         std::string(typeName(node)));
        return nullptr;
    }
    return &node;
}

// Lines kept as written must each fit the page's width.
bool LessonReading::linesFit(const toml::node& text, const std::vector<std::string>& lines) {
    // All lines are looked at, not just up to the first that is too long, so that one run reports
    // each of them.
    bool fit = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > kPageWidth) {
            report(textPosition(text, i, kPageWidth),
                   "this page line has " + std::to_string(lines[i].size()) +
                       " characters; at most " + std::to_string(kPageWidth) + " fit");
            fit = false;
        }
    }
    return fit;
}

// Counts the lines as they will be shown. For a filled page that is after filling, so a text of
// few long lines can still be too tall.
bool LessonReading::pageFits(const toml::node& text, const std::vector<std::string>& lines,
                             bool filled) {
    if (lines.empty()) {
        report(text, "a page needs at least one line");
        return false;
    }
    if (lines.size() > kMostPageLines) {
        report(text, std::string(filled ? "the filled page" : "this page") + " has " +
                         std::to_string(lines.size()) + " lines; at most " +
                         std::to_string(kMostPageLines) + " fit above the pager's prompt");
        return false;
    }
    return true;
}

std::optional<ExamplePage> LessonReading::page(const toml::node& node, std::string_view path) {
    bool fill = false;
    const toml::node* textNode = pageText(node, path, fill);
    std::optional<std::string> text = textNode ? word(*textNode, "text") : std::nullopt;
    if (!text) {
        return std::nullopt;
    }
    // Converted before it is split and measured: in UTF-8 an accented letter has more than one
    // byte and would make a line look too wide.
    std::optional<std::string> converted = consoleText(*textNode, *text, true);
    if (!converted) {
        return std::nullopt;
    }
    std::vector<std::string> lines = splitPageLines(*converted);
    bool sound = true;
    if (fill) {
        std::vector<TextFault> faults;
        // Filling replaces the lines, while its faults are placed by the text as written, which is
        // why they are reported against the text node.
        lines = fillPage(lines, faults);
        for (const TextFault& each : faults) {
            report(textPosition(*textNode, each.line, each.column), each.message);
        }
        sound = faults.empty();
    } else {
        sound = linesFit(*textNode, lines);
    }
    // pageFits stands first on purpose: it reports as it checks, and with `!sound` in front a page
    // with a bad line would never be told that it is also too long.
    if (!pageFits(*textNode, lines, fill) || !sound) {
        return std::nullopt;
    }
    std::vector<std::string_view> views;
    views.reserve(lines.size());
    for (std::string& line : lines) {
        // The lines move into the book before the views are taken, because `lines` ends with this
        // call and the page must not point into it.
        views.push_back(book().keepText(std::move(line)));
    }
    return book().keepPage(std::move(views));
}

// --- Measured loads ---------------------------------------------------------------------

const MeasuredLoad* LessonReading::measuredLoad(const toml::node& node) {
    std::optional<std::string> name = word(node, "load.touchstone");
    if (!name) {
        return nullptr;
    }
    if (std::optional<std::string> problem = measuredLoadNameProblem(*name)) {
        report(node, std::move(*problem));
        return nullptr;
    }
    // The path as spelled is the key, with forward slashes and without being normalised: "a.s1p"
    // and "./a.s1p" are two entries and are read separately.
    const std::string path = (file().folder / *name).generic_string();
    // The entry goes in as null before the file is read and stays null if that fails. A later
    // example naming the same file then gets null without a second read and without the same
    // problems listed again.
    const auto [known, fresh] = file().measuredLoads.try_emplace(path, nullptr);
    if (fresh) {
        known->second = loadMeasuredFile(node, *name, path);
    }
    return known->second;
}

// A link may lead out of the folder; what lies there is not read, nor quoted.
const MeasuredLoad* LessonReading::loadMeasuredFile(const toml::node& node, const std::string& name,
                                                    const std::string& path) {
    // Read by its name, since the source already works from the lesson's folder; `path` serves
    // messages and the map of loads.
    const NamedFileRead got = file().files.read(name, kLargestTouchstoneFileBytes);
    if (got.leadsOutOfFolder) {
        report(node,
               "\"load.touchstone\" must name a file in the lesson file's folder or a "
               "folder below it; " +
                   inQuotes(name) + " leads out of it through a link");
        return nullptr;
    }
    MeasuredLoad load{.name = name, .data = {}};
    TouchstoneProblem problem;
    std::vector<TouchstoneProblem> warnings;
    if (std::optional<std::string> named = touchstoneNameProblem(name)) {
        problem.message = std::move(*named);
    } else if (readTouchstone(got.file, load.data, problem, warnings)) {
        const MeasuredLoad* kept = book().keepMeasuredLoad(std::move(load));
        // Warnings do not refuse the load, so they are listed after it has been kept. The path is
        // escaped because only the name was checked for control characters, not the folder in
        // front of it.
        for (TouchstoneProblem& warning : warnings) {
            warnInFile(node, withControlsEscaped(path), warning.line, warning.column,
                       std::move(warning.message));
        }
        return kept;
    }
    if (problem.line == 0) {
        report(node, withControlsEscaped(path) + ": " + problem.message);
    } else {
        reportInFile(node, withControlsEscaped(path), problem.line, problem.column,
                     problem.message);
    }
    return nullptr;
}

}  // namespace smith::lesson_reading
