// Reads a lesson file with toml++ and checks every value against what the tutorial
// can show, collecting all problems rather than stopping at the first.
#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/part_kinds.h"
#include "input_files/plain_file.h"
#include "lessons/exercise_check.h"
#include "lessons/lesson_file.h"
#include "lessons/lesson_format.h"
#include "lessons/measured_range.h"
#include "lessons/number_text.h"
#include "lessons/page_text.h"
#include "lessons/parser_guard.h"
#include "lessons/part_rules.h"
#include "lessons/plain_words.h"
#include "lessons/sweep_values.h"
#include "lessons/toml_checker.h"
#include "platform/code_page.h"
#include "shell/menu.h"

namespace smith {

namespace {

using namespace lesson_format;

constexpr std::string_view kTopKeys[] = {"title", "section"};
constexpr std::string_view kSectionKeys[] = {"key", "title", "closing_page", "example"};
constexpr std::string_view kExampleKeys[] = {
    "number", "load",   "frequency_mhz", "frequency_step_mhz", "chart_z0", "readout", "sweep",
    "switch", "target", "show",          "pages_first",        "pages",    "part",    "exercise"};
constexpr std::string_view kLoadKeys[] = {"r", "x", "touchstone"};
constexpr std::string_view kSweepKeys[] = {"part", "steps"};
constexpr std::string_view kSwitchKeys[] = {"at_step", "to_part"};
constexpr std::string_view kTargetKeys[] = {"magnitude", "angle_deg"};
constexpr std::string_view kPageKeys[] = {"text", "fill"};
constexpr std::string_view kPartKeys[] = {"slot", "kind", "link",           "value",
                                          "step", "z0",   "velocity_factor"};
constexpr std::string_view kExerciseKeys[] = {"tune", "goal", "solution", "hint"};

// The goals' keys, and the lowest limit each may have (excluded): a VSWR is 1 or more.
constexpr std::string_view kGoalKeys[] = {"vswr_below", "gamma_below", "return_loss_above_db",
                                          "near_target"};
constexpr double kLowestVswrLimit = 1;
constexpr double kHighestGammaLimit = 1;  // the rim of the chart

constexpr double kMostTargetMagnitude = 1;  // the rim of the chart: no impedance there

// A slot letter a to e, or "frequency" where a sweep may step it: the slot number.
std::optional<std::int16_t> slotOfName(std::string_view name, bool frequencyAllowed) {
    if (frequencyAllowed && name == kFrequencySweep) {
        return kFrequencySlot;
    }
    if (name.size() == 1) {
        if (const std::size_t at = kSlotLetters.find(name[0]); at != std::string_view::npos) {
            return static_cast<std::int16_t>(kFirstPartSlot + static_cast<std::int16_t>(at));
        }
    }
    return std::nullopt;
}

// The items separated by ", ", the last two by `beforeLast`.
std::string joined(const std::vector<std::string>& items, std::string_view beforeLast = ", ") {
    std::string list;
    for (std::size_t at = 0; at < items.size(); ++at) {
        if (at > 0) {
            list += at + 1 == items.size() ? beforeLast : ", ";
        }
        list += items[at];
    }
    return list;
}

std::string listOf(std::span<const LinkName> links) {
    std::vector<std::string> names;
    for (const LinkName& link : links) {
        names.push_back(inQuotes(link.name));
    }
    return joined(names);
}

std::string lessonPartKindList() {
    std::vector<std::string> names;
    for (PartKind kind : kLessonPartKinds) {
        names.push_back(inQuotes(partKindInfo(kind).lessonName));
    }
    return joined(names);
}

// "a line or a stub": the kinds that have a property, such as a "z0".
std::string kindsWith(bool PartKindInfo::*property) {
    std::vector<std::string> names;
    for (PartKind kind : kLessonPartKinds) {
        if (partKindInfo(kind).*property) {
            names.push_back(withArticle(partKindInfo(kind).lessonName));
        }
    }
    return joined(names, " or ");
}

// A measured load is named relative to the lesson file and stays in its folder or
// below: a lesson file from elsewhere reads no other file of the machine, and one that
// works on a PC works in the browser, which fetches it from beside the lesson file.
std::optional<std::string> measuredLoadNameProblem(std::string_view name) {
    const std::string refusal =
        "\"load.touchstone\" must name a file in the lesson file's "
        "folder or a folder below it, not " +
        inQuotes(name);
    if (name.empty()) {
        return "\"load.touchstone\" needs the name of a Touchstone file (.s1p)";
    }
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
    for (const std::filesystem::path& part : std::filesystem::path(name)) {
        if (part == "..") {
            return refusal;
        }
    }
    return std::nullopt;
}

class Reader : private TomlChecker {
  public:
    Reader(std::string_view text, std::string_view fileName, LessonBook& book,
           std::vector<LessonProblem>& problems)
        : TomlChecker(text, problems),
          folder_(std::filesystem::path(fileName).parent_path()),
          book_(book) {}

    void readDocument(const toml::table& root) {
        checkKeys(root, kTopKeys, "");
        std::string_view title;
        if (const toml::node* node = root.get("title")) {
            if (std::optional<std::string> text = menuText(*node, "title", kMenuHeadingColumn)) {
                title = book_.keepText(std::move(*text));
            }
        }
        std::vector<TutorialSection> sections;
        if (const toml::array* list = arrayOfTables(root, "section", "section", root)) {
            const std::size_t most = mostMenuSections(!title.empty());
            for (std::size_t i = 0; i < list->size(); ++i) {
                const toml::table& table = *list->get(i)->as_table();
                if (i == most) {
                    report(table, "too many sections for the menu page: at most " +
                                      std::to_string(most) + " fit" +
                                      (title.empty() ? "" : " below the title"));
                }
                sections.push_back(readSection(table));
            }
        }
        book_.setContents(title, std::move(sections));
        publishProblems();
    }

  private:
    // The text in the console's code page, or nothing with every character it lacks
    // reported where it stands.
    std::optional<std::string> consoleText(const toml::node& node, std::string_view text,
                                           bool allowLineEnds) {
        std::vector<TextFault> faults;
        std::optional<std::string> converted = codePage437FromUtf8(text, allowLineEnds, faults);
        for (const TextFault& fault : faults) {
            report(textPosition(node, fault.line, fault.column), fault.message);
        }
        return converted;
    }

    // A one-line text for the menu, in code page 437, fitting its menu line after indent.
    std::optional<std::string> menuText(const toml::node& node, std::string_view path,
                                        std::size_t indent) {
        std::optional<std::string> text = word(node, path);
        if (!text) {
            return std::nullopt;
        }
        std::optional<std::string> converted = consoleText(node, *text, false);
        if (!converted) {
            return std::nullopt;
        }
        const std::size_t most = kMenuLineWidth - indent;
        if (converted->empty() || converted->size() > most) {
            report(node, inQuotes(path) + " must hold 1 to " + std::to_string(most) +
                             " characters to fit its menu line, not " +
                             std::to_string(converted->size()));
            return std::nullopt;
        }
        return converted;
    }

    // --- Pages --------------------------------------------------------------------------

    // The string node of a page, given as a string or as { text = ..., fill = ... }.
    const toml::node* pageText(const toml::node& node, std::string_view path, bool& fill) {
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
    bool linesFit(const toml::node& text, const std::vector<std::string>& lines) {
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

    bool pageFits(const toml::node& text, const std::vector<std::string>& lines, bool filled) {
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

    std::optional<ExamplePage> page(const toml::node& node, std::string_view path) {
        bool fill = false;
        const toml::node* textNode = pageText(node, path, fill);
        std::optional<std::string> text = textNode ? word(*textNode, "text") : std::nullopt;
        if (!text) {
            return std::nullopt;
        }
        std::optional<std::string> converted = consoleText(*textNode, *text, true);
        if (!converted) {
            return std::nullopt;
        }
        std::vector<std::string> lines = splitPageLines(*converted);
        bool sound = true;
        if (fill) {
            std::vector<TextFault> faults;
            lines = fillPage(lines, faults);
            for (const TextFault& each : faults) {
                report(textPosition(*textNode, each.line, each.column), each.message);
            }
            sound = faults.empty();
        } else {
            sound = linesFit(*textNode, lines);
        }
        if (!pageFits(*textNode, lines, fill) || !sound) {
            return std::nullopt;
        }
        std::vector<std::string_view> views;
        views.reserve(lines.size());
        for (std::string& line : lines) {
            views.push_back(book_.keepText(std::move(line)));
        }
        return book_.keepPage(std::move(views));
    }

    // --- Sections and examples ----------------------------------------------------------

    TutorialSection readSection(const toml::table& section) {
        checkKeys(section, kSectionKeys, "");
        TutorialSection result;
        if (const toml::node* node = required(section, "key", "a section", section)) {
            result.letter = menuLetter(*node);
        }
        if (const toml::node* node = required(section, "title", "a section", section)) {
            if (std::optional<std::string> title = menuText(*node, "title", kMenuTitleColumn)) {
                result.title = book_.keepText(std::move(*title));
            }
        }
        if (const toml::node* node = section.get("closing_page")) {
            result.closingPage = page(*node, "closing_page").value_or(ExamplePage{});
        }
        std::vector<Example> examples;
        if (const toml::array* list =
                arrayOfTables(section, "example", "section.example", section)) {
            for (const toml::node& example : *list) {
                examples.push_back(readExample(*example.as_table()));
            }
        }
        result.examples = book_.keepExamples(std::move(examples));
        return result;
    }

    char menuLetter(const toml::node& node) {
        std::optional<std::string> key = word(node, "key");
        if (!key) {
            return 0;
        }
        if (key->size() != 1 || std::isalpha(static_cast<unsigned char>((*key)[0])) == 0) {
            report(node, "\"key\" must be one letter, A to Z, not " + inQuotes(*key));
            return 0;
        }
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>((*key)[0])));
        if (letter == kMenuAllSectionsKey || letter == kMenuDelayKey) {
            report(node, "menu letter " + inQuotes(std::string(1, letter)) +
                             " is taken by the menu (A runs every section, D sets the delay)");
            return 0;
        }
        const auto [first, fresh] = lettersSeen_.try_emplace(letter, node.source().begin);
        if (!fresh) {
            report(node, "menu letter " + inQuotes(std::string(1, letter)) +
                             " is used twice (first at line " + std::to_string(first->second.line) +
                             ")");
            return 0;
        }
        return letter;
    }

    Example readExample(const toml::table& example) {
        const std::size_t errorsBefore = errorsFound();
        checkKeys(example, kExampleKeys, "");
        declaredSlots_.reset();
        slotMisnamed_ = false;
        slotTwiceAt_.reset();
        stepNodes_.fill(nullptr);
        partKinds_.fill(PartKind::wire);
        Example result;
        ExampleSetup& setup = result.setup;
        if (const toml::node* node = required(example, "number", "an example", example)) {
            if (std::optional<std::int64_t> number =
                    integer(*node, "number", kFirstExampleNumber, kLastExampleNumber)) {
                result.number = static_cast<std::int16_t>(*number);
                const auto [first, fresh] =
                    numbersSeen_.try_emplace(result.number, node->source().begin);
                if (!fresh) {
                    report(*node, "example " + std::to_string(*number) +
                                      " is numbered twice (first at line " +
                                      std::to_string(first->second.line) + ")");
                }
            }
        }
        readLoad(example, setup);
        if (const toml::node* node = example.get("frequency_mhz")) {
            setup.frequencyMHz =
                numberFrom(*node, "frequency_mhz", 0, true, frequencyRule().advice);
            if (setup.frequencyMHz) {
                warnOfAFrequencyNotInMHz(*node, *setup.frequencyMHz);
            }
        }
        if (const toml::node* node = example.get("frequency_step_mhz")) {
            setup.frequencyStepMHz = number(*node, "frequency_step_mhz", frequencyRule().advice);
            stepNodes_[kFrequencySlot] = node;
        }
        if (const toml::node* node = example.get("chart_z0")) {
            setup.chartZ0 = numberFrom(*node, "chart_z0", 0, true, kImpedanceAdvice);
        }
        if (const toml::node* node = example.get("readout")) {
            readReadout(*node, setup);
        }
        if (const toml::node* node = example.get("pages_first")) {
            result.order = flag(*node, "pages_first").value_or(false) ? StagingOrder::pagesFirst
                                                                      : StagingOrder::setupFirst;
        }
        readParts(example, setup);
        if (readSweep(example, setup)) {
            checkSweepValues(example, setup);
            checkMeasuredRange(example, setup);
        }
        readTarget(example, setup);
        if (const toml::node* node = example.get("show")) {
            readShow(*node, setup.drawings);
        }
        result.pages = readPages(example);
        result.exercise = readExercise(example, setup, errorsBefore);
        return result;
    }

    // A frequency beyond any a chart of lines and lumped parts is drawn for: most likely
    // written in Hz or kHz.
    void warnOfAFrequencyNotInMHz(const toml::node& node, double frequencyMHz) {
        constexpr double kHighestLikelyMHz = 100000;  // 100 GHz
        struct Unit {
            double megahertz;
            std::string_view name;
        };
        constexpr std::array<Unit, 4> kUnits{
            {{1e12, "EHz"}, {1e9, "PHz"}, {1e6, "THz"}, {1e3, "GHz"}}};
        if (frequencyMHz <= kHighestLikelyMHz) {
            return;
        }
        const Unit& unit = *std::find_if(kUnits.begin(), kUnits.end(), [&](const Unit& each) {
            return frequencyMHz >= each.megahertz || each.name == kUnits.back().name;
        });
        warn(node, "frequency_mhz is in MHz: " + shortestText(frequencyMHz) + " MHz is " +
                       messageText(frequencyMHz / unit.megahertz) + " " + std::string(unit.name));
    }

    // --- Exercises ----------------------------------------------------------------------

    // `errorsBefore`: the problems found before the example; its solution is worked out
    // only when the example has none, so that no fault of its own is blamed on it.
    const Exercise* readExercise(const toml::table& example, const ExampleSetup& setup,
                                 std::size_t errorsBefore) {
        const toml::table* table = optionalTable(example, "exercise", kExerciseKeys);
        if (table == nullptr) {
            return nullptr;
        }
        Exercise exercise;
        bool tuneRead = false;
        if (const toml::node* node = required(*table, "tune", "\"exercise\"", *table)) {
            tuneRead = readTune(*node, exercise);
        }
        bool sound = tuneRead;
        if (const toml::node* node = required(*table, "goal", "\"exercise\"", *table)) {
            sound = readGoal(*node, setup, exercise.goal) && sound;
        } else {
            sound = false;
        }
        // A solution names the parts tuned: without a readable "tune" it has nothing to
        // be checked against, and the one fault is said once.
        const toml::node* solution = table->get("solution");
        if (solution != nullptr && tuneRead) {
            sound = readSolution(*solution, exercise) && sound;
        }
        if (const toml::node* node = table->get("hint")) {
            const std::optional<ExamplePage> hint = page(*node, "exercise.hint");
            sound = sound && hint.has_value();
            exercise.hint = hint.value_or(ExamplePage{});
        }
        if (!sound) {
            return nullptr;
        }
        if (solution != nullptr && errorsFound() == errorsBefore) {
            if (std::optional<std::string> fault = solutionFault(setup, exercise)) {
                report(*solution, std::move(*fault));
            } else if (std::optional<std::string> offGrid =
                           solutionOffTheTuningGrid(setup, exercise)) {
                warn(*solution, std::move(*offGrid));
            }
        }
        return book_.keepExercise(exercise);
    }

    bool readTune(const toml::node& node, Exercise& exercise) {
        if (!expectType(node, toml::node_type::array, "exercise.tune", "an array of part names")) {
            return false;
        }
        const toml::array& names = *node.as_array();
        if (names.empty()) {
            report(node, "\"exercise.tune\" needs at least one part to tune");
            return false;
        }
        bool sound = true;
        for (const toml::node& entry : names) {
            const std::optional<std::int16_t> slot = steppedSlot(entry, "exercise.tune");
            if (!slot) {
                sound = false;
            } else if (exercise.tunable[static_cast<std::size_t>(*slot)]) {
                report(entry, "\"exercise.tune\" names " + inQuotes(*entry.value<std::string>()) +
                                  " twice");
                sound = false;
            } else {
                exercise.tunable[static_cast<std::size_t>(*slot)] = true;
            }
        }
        return sound;
    }

    bool readGoal(const toml::node& node, const ExampleSetup& setup, ExerciseGoal& goal) {
        const toml::table* table = this->table(node, "exercise.goal");
        if (table == nullptr) {
            return false;
        }
        checkKeys(*table, kGoalKeys, "exercise.goal.");
        const toml::node* limit = nullptr;
        for (const GoalKindName& name : kGoalKindNames) {
            const toml::node* given = table->get(name.key);
            if (given == nullptr) {
                continue;
            }
            if (limit != nullptr) {
                report(*given,
                       "\"exercise.goal\" holds one goal; " + inQuotes(name.key) + " is a second");
                return false;
            }
            limit = given;
            goal.kind = name.kind;
        }
        if (limit == nullptr) {
            if (table->empty()) {
                report(node,
                       "\"exercise.goal\" needs one of \"vswr_below\", \"gamma_below\", "
                       "\"return_loss_above_db\" or \"near_target\"");
            }
            return false;
        }
        return readGoalLimit(*limit, setup, goal);
    }

    bool readGoalLimit(const toml::node& node, const ExampleSetup& setup, ExerciseGoal& goal) {
        std::optional<double> limit;
        switch (goal.kind) {
            case GoalKind::vswrBelow:
                limit = numberFrom(node, "exercise.goal.vswr_below", kLowestVswrLimit, true);
                break;
            case GoalKind::gammaBelow:
                limit = numberFrom(node, "exercise.goal.gamma_below", 0, true);
                if (limit && *limit > kHighestGammaLimit) {
                    report(node,
                           "\"exercise.goal.gamma_below\" must be at most 1, the rim of "
                           "the chart, not " +
                               shortestText(*limit));
                    limit.reset();
                }
                break;
            case GoalKind::returnLossAboveDb:
                limit = number(node, "exercise.goal.return_loss_above_db");
                if (limit && *limit <= 0) {
                    report(node, returnLossSignMessage(*limit));
                    limit.reset();
                }
                break;
            case GoalKind::nearTarget:
                limit = numberFrom(node, "exercise.goal.near_target", 0, true);
                if (limit && !setup.target) {
                    report(node, "a goal of \"near_target\" needs the example's \"target\"");
                    limit.reset();
                }
                break;
        }
        goal.limit = limit.value_or(0);
        return limit.has_value();
    }

    // The screen shows a return loss below 0 dB; the goal takes its size.
    static std::string returnLossSignMessage(double limit) {
        std::string message =
            "\"exercise.goal.return_loss_above_db\" must be above 0, not " + shortestText(limit) +
            ": here the return loss is written as a positive number of dB, though the screen "
            "shows it negative";
        if (limit < 0) {
            message +=
                " (" + shortestText(limit) + " dB there is " + shortestText(-limit) + " here)";
        }
        return message;
    }

    bool readSolution(const toml::node& node, Exercise& exercise) {
        const toml::table* table = this->table(node, "exercise.solution");
        if (table == nullptr) {
            return false;
        }
        bool sound = true;
        for (auto&& [key, value] : *table) {
            const std::string path = "exercise.solution." + std::string(key.str());
            const std::optional<std::int16_t> slot = slotOfName(key.str(), true);
            if (!slot || !exercise.tunable[static_cast<std::size_t>(*slot)]) {
                report(key.source().begin, "\"exercise.solution\" gives " + inQuotes(key.str()) +
                                               ", which \"exercise.tune\" does not name");
                sound = false;
                continue;
            }
            const std::optional<double> number = solutionValue(value, path, *slot);
            sound = sound && number.has_value();
            exercise.solution[static_cast<std::size_t>(*slot)] = number;
        }
        return sound;
    }

    // A value the tuned slot's kind allows; the example is read, so the slot holds its part.
    std::optional<double> solutionValue(const toml::node& node, std::string_view path,
                                        std::int16_t slot) {
        if (slot == kFrequencySlot) {
            return numberFrom(node, path, 0, true, frequencyRule().advice);
        }
        const ValueRule rule = partValueRule(partKinds_[static_cast<std::size_t>(slot)]);
        return rule.mayBeNegative ? number(node, path, rule.advice)
                                  : numberFrom(node, path, 0, false, rule.advice);
    }

    void readLoad(const toml::table& example, ExampleSetup& setup) {
        setup.loadR = kDefaultLoadR;
        setup.loadX = kDefaultLoadX;
        const toml::table* load = optionalTable(example, "load", kLoadKeys);
        if (load == nullptr) {
            return;
        }
        if (const toml::node* node = load->get("touchstone")) {
            readMeasuredLoad(*load, *node, setup);
            return;
        }
        if (const toml::node* node = load->get("r")) {
            setup.loadR =
                numberFrom(*node, "load.r", 0, false, kLoadAdvice).value_or(kDefaultLoadR);
        }
        if (const toml::node* node = load->get("x")) {
            setup.loadX = number(*node, "load.x", kLoadAdvice).value_or(kDefaultLoadX);
        }
    }

    void readMeasuredLoad(const toml::table& load, const toml::node& node, ExampleSetup& setup) {
        for (std::string_view key : {"r", "x"}) {
            if (const toml::node* beside = load.get(key)) {
                report(*beside, inQuotes("load." + std::string(key)) +
                                    " has no place beside \"load.touchstone\": a measured "
                                    "load's impedance is the file's");
            }
        }
        measuredLoadNode_ = &node;
        setup.measuredLoad = measuredLoad(node);
    }

    // The file the node names, read once however many examples name it; its problems
    // are listed after the node's place.
    const MeasuredLoad* measuredLoad(const toml::node& node) {
        std::optional<std::string> name = word(node, "load.touchstone");
        if (!name) {
            return nullptr;
        }
        if (std::optional<std::string> problem = measuredLoadNameProblem(*name)) {
            report(node, std::move(*problem));
            return nullptr;
        }
        const std::string path = (folder_ / *name).generic_string();
        const auto [known, fresh] = measuredLoads_.try_emplace(path, nullptr);
        if (!fresh) {
            return known->second;
        }
        // A link may lead out of the folder; what lies there is not read, nor quoted.
        const std::optional<std::filesystem::path> within = pathWithinFolder(folder_, *name);
        if (!within) {
            report(node,
                   "\"load.touchstone\" must name a file in the lesson file's folder or a "
                   "folder below it; " +
                       inQuotes(*name) + " leads out of it through a link");
            return nullptr;
        }
        MeasuredLoad load{.name = *name, .data = {}};
        TouchstoneProblem problem;
        std::vector<TouchstoneProblem> warnings;
        if (readTouchstoneFile(*within, load.data, problem, warnings)) {
            known->second = book_.keepMeasuredLoad(std::move(load));
            for (TouchstoneProblem& warning : warnings) {
                warnInFile(node, withControlsEscaped(path), warning.line, warning.column,
                           std::move(warning.message));
            }
        } else if (problem.line == 0) {
            report(node, withControlsEscaped(path) + ": " + problem.message);
        } else {
            reportInFile(node, withControlsEscaped(path), problem.line, problem.column,
                         problem.message);
        }
        return known->second;
    }

    // Every frequency the chart plots must lie within the measured load's.
    void checkMeasuredRange(const toml::table& example, const ExampleSetup& setup) {
        const std::optional<FrequencyOutsideMeasurement> outside =
            firstFrequencyOutsideMeasurement(setup);
        if (!outside) {
            return;
        }
        const toml::node* at = outside->step > 1 ? stepNodes_[kFrequencySlot] : nullptr;
        if (at == nullptr) {
            at = example.get("frequency_mhz");
        }
        report(at != nullptr ? *at : *measuredLoadNode_,
               frequencyOutsideMeasurementMessage(setup, *outside));
    }

    void readReadout(const toml::node& node, ExampleSetup& setup) {
        std::optional<std::string> name = word(node, "readout");
        if (!name) {
            return;
        }
        if (*name == kReadoutAdmittance) {
            setup.showAdmittance = true;
        } else if (*name == kReadoutReflection) {
            setup.showReflection = true;
        } else if (*name != kReadoutImpedance) {
            report(node,
                   "\"readout\" must be \"impedance\", \"admittance\" or \"reflection\", "
                   "not " +
                       inQuotes(*name));
        }
    }

    void readShow(const toml::node& node, ChartDrawings& drawings) {
        if (!expectType(node, toml::node_type::array, "show", "an array of drawings")) {
            return;
        }
        for (const toml::node& entry : *node.as_array()) {
            const std::optional<std::string> name = word(entry, "show");
            if (!name) {
                continue;
            }
            const auto named = std::find_if(kDrawingNames.begin(), kDrawingNames.end(),
                                            [&](const DrawingName& d) { return d.name == *name; });
            if (named == kDrawingNames.end()) {
                report(entry, "\"show\" takes \"admittance\", \"path\" and \"vswr\", not " +
                                  inQuotes(*name));
            } else if (drawings.*(named->shown)) {
                report(entry, "\"show\" names " + inQuotes(*name) + " twice");
            } else {
                drawings.*(named->shown) = true;
            }
        }
    }

    void readParts(const toml::table& example, ExampleSetup& setup) {
        const toml::node* node = example.get("part");
        if (node == nullptr) {
            return;
        }
        if (!node->is_array_of_tables()) {
            report(*node, "\"part\" must be given as [[section.example.part]] tables");
            return;
        }
        std::size_t kept = 0;
        for (const toml::node& entry : *node->as_array()) {
            std::optional<PartSetup> part = readPart(*entry.as_table(), example);
            if (part && kept < setup.parts.size()) {
                setup.parts[kept++] = *part;
            }
        }
    }

    // TOML gives every key below a [[section.example.part]] header to that part: an
    // example's key written there was meant for the example.
    void reportExampleKeysOfPart(const toml::table& part, const toml::table& example) {
        for (auto&& [key, node] : part) {
            const auto* known =
                std::find(std::begin(kExampleKeys), std::end(kExampleKeys), key.str());
            if (known == std::end(kExampleKeys)) {
                continue;
            }
            report(key.source().begin,
                   inQuotes(key.str()) +
                       " stands below a [[section.example.part]] header, so it belongs to that "
                       "part: write the example's keys above its first part");
            reportedElsewhere(example, *known);
        }
    }

    std::optional<PartSetup> readPart(const toml::table& part, const toml::table& example) {
        checkKeys(part, kPartKeys, "", kExampleKeys);
        reportExampleKeysOfPart(part, example);
        PartSetup result;
        bool sound = true;
        if (const toml::node* node = required(part, "slot", "a part", part)) {
            std::optional<std::string> name = word(*node, "slot");
            std::optional<std::int16_t> slot =
                name ? slotOfName(*name, false) : std::optional<std::int16_t>{};
            if (name && !slot) {
                report(*node, "\"slot\" must be one of \"a\" to \"e\", not " + inQuotes(*name));
                slotMisnamed_ = true;
            } else if (slot && declaredSlots_.test(static_cast<std::size_t>(*slot))) {
                report(*node, "slot " + inQuotes(*name) + " is used twice in this example");
                slotTwiceAt_ = slotTwiceAt_.value_or(node->source().begin);
                slot.reset();
            } else if (slot) {
                // Declared even if the rest of the part is faulty: a sweep of it is no
                // second fault.
                declaredSlots_.set(static_cast<std::size_t>(*slot));
            }
            sound = sound && slot.has_value();
            result.slot = slot.value_or(0);
        } else {
            sound = false;
        }
        const toml::node* kindNode = required(part, "kind", "a part", part);
        std::optional<std::string> kindName = kindNode ? word(*kindNode, "kind") : std::nullopt;
        const auto* found = std::find_if(
            kLessonPartKinds.begin(), kLessonPartKinds.end(),
            [&](PartKind k) { return kindName && partKindInfo(k).lessonName == *kindName; });
        if (kindName && found == kLessonPartKinds.end()) {
            report(*kindNode, "\"kind\" must be one of " + lessonPartKindList() + ", not " +
                                  inQuotes(*kindName));
        }
        if (found == kLessonPartKinds.end()) {
            return std::nullopt;
        }
        result.kind = *found;
        if (result.slot != 0) {
            partKinds_[static_cast<std::size_t>(result.slot)] = *found;
        }
        const PartKindInfo kind = partKindInfo(*found);
        sound = readLink(part, kind, result) && sound;
        const ValueRule rule = partValueRule(*found);
        if (const toml::node* node = part.get("value")) {
            std::optional<double> value = rule.mayBeNegative
                                              ? number(*node, "value", rule.advice)
                                              : numberFrom(*node, "value", 0, false, rule.advice);
            sound = sound && value.has_value();
            result.value = value.value_or(0);
        }
        if (const toml::node* node = part.get("step")) {
            std::optional<double> step = number(*node, "step", rule.advice);
            sound = sound && step.has_value();
            result.step = step.value_or(0);
            if (sound) {
                stepNodes_[static_cast<std::size_t>(result.slot)] = node;
            }
        }
        const toml::node* z0 = part.get("z0");
        if (kind.hasLineZ0 && z0 == nullptr) {
            if (!misspelt(part, "z0")) {
                report(part, withArticle(kind.lessonName) + " needs \"z0\", its impedance in ohms");
            }
            sound = false;
        } else if (!kind.hasLineZ0 && z0 != nullptr) {
            report(*z0, "\"z0\" belongs to " + kindsWith(&PartKindInfo::hasLineZ0) + ", not " +
                            withArticle(kind.lessonName));
            sound = false;
        } else if (z0 != nullptr) {
            std::optional<double> value = numberFrom(*z0, "z0", 0, true, kImpedanceAdvice);
            sound = sound && value.has_value();
            result.lineZ0 = value.value_or(0);
        }
        sound = readVelocityFactor(part, kind, result) && sound;
        return sound ? std::optional<PartSetup>(result) : std::nullopt;
    }

    // A line's or a stub's wave moves at this fraction of the speed of light: above 0, at
    // most 1. Left out, it is 1, an air line.
    bool readVelocityFactor(const toml::table& part, const PartKindInfo& kind, PartSetup& result) {
        const toml::node* node = part.get("velocity_factor");
        if (node == nullptr) {
            return true;
        }
        if (!kind.hasVelocityFactor) {
            report(*node, "\"velocity_factor\" belongs to " +
                              kindsWith(&PartKindInfo::hasVelocityFactor) + ", not " +
                              withArticle(kind.lessonName));
            return false;
        }
        std::optional<double> factor = numberFrom(*node, "velocity_factor", 0, true);
        if (factor && *factor > kAirVelocityFactor) {
            report(*node,
                   "\"velocity_factor\" must be at most 1: no wave on a line moves "
                   "faster than light, not " +
                       messageText(*factor));
            return false;
        }
        result.velocityFactor = factor.value_or(kAirVelocityFactor);
        return factor.has_value();
    }

    bool readLink(const toml::table& part, const PartKindInfo& kind, PartSetup& result) {
        const toml::node* node = part.get("link");
        if (kind.links.empty()) {
            result.link = kLinkUnused;
            if (node != nullptr) {
                report(*node, withArticle(kind.lessonName) +
                                  " takes no \"link\": it is always in cascade");
                return false;
            }
            return true;
        }
        if (node == nullptr) {
            report(part, withArticle(kind.lessonName) + " needs \"link\": " + listOf(kind.links));
            return false;
        }
        std::optional<std::string> name = word(*node, "link");
        if (!name) {
            return false;
        }
        for (const LinkName& link : kind.links) {
            if (link.name == *name) {
                result.link = link.link;
                return true;
            }
        }
        report(*node, withArticle(kind.lessonName) + " is linked " + listOf(kind.links) + ", not " +
                          inQuotes(*name));
        return false;
    }

    // The slot a sweep or a switch names: "frequency" or a part the example has.
    std::optional<std::int16_t> steppedSlot(const toml::node& node, std::string_view path) {
        std::optional<std::string> name = word(node, path);
        if (!name) {
            return std::nullopt;
        }
        std::optional<std::int16_t> slot = slotOfName(*name, true);
        if (!slot) {
            report(node, inQuotes(path) + " must be one of \"a\" to \"e\" or \"frequency\", not " +
                             inQuotes(*name));
        } else if (*slot != kFrequencySlot && !slotMisnamed_ &&
                   !declaredSlots_.test(static_cast<std::size_t>(*slot))) {
            std::string message = inQuotes(path) + " names part " + inQuotes(*name) +
                                  ", which this example does not have";
            // A slot given twice may be the one meant here: that is the problem to mend.
            if (slotTwiceAt_) {
                reportAfter(*slotTwiceAt_, node, std::move(message));
            } else {
                report(node, std::move(message));
            }
            slot.reset();
        }
        return slot;
    }

    // Whether the sweep and its switch are sound, so that the values they step are known.
    bool readSweep(const toml::table& example, ExampleSetup& setup) {
        bool sound = true;
        if (example.get("sweep") == nullptr) {
            if (!misspelt(example, "sweep")) {
                report(example, "an example needs \"sweep\"");
            }
            sound = false;
        }
        if (const toml::table* sweep = optionalTable(example, "sweep", kSweepKeys)) {
            sound = readSweepPlan(*sweep, setup);
        }
        const toml::table* change = optionalTable(example, "switch", kSwitchKeys);
        if (change != nullptr) {
            sound = readSwitch(*change, setup, sound);
        }
        warnOfUnusedFrequencyStep(example, setup);
        return sound;
    }

    bool readSweepPlan(const toml::table& sweep, ExampleSetup& setup) {
        bool sound = true;
        if (const toml::node* node = required(sweep, "steps", "\"sweep\"", sweep)) {
            const std::optional<std::int64_t> steps =
                integer(*node, "sweep.steps", 1, kMostSweepSteps);
            sound = steps.has_value();
            setup.sweepSteps = static_cast<std::int16_t>(steps.value_or(1));
        }
        // A sweep of one step shows the network as set up and steps nothing: it needs
        // no part, and the chart's star stands at part a.
        setup.sweepSlot = kFirstPartSlot;
        if (const toml::node* part = sweep.get("part")) {
            const std::optional<std::int16_t> slot = steppedSlot(*part, "sweep.part");
            sound = sound && slot.has_value();
            setup.sweepSlot = slot.value_or(kFirstPartSlot);
        } else if (setup.sweepSteps > 1) {
            report(sweep, "\"sweep\" needs \"part\": a part \"a\" to \"e\" or \"frequency\"");
            sound = false;
        }
        return sound;
    }

    // `sweepSound`: the sweep's steps and part are known, not defaults taken for faults.
    bool readSwitch(const toml::table& change, ExampleSetup& setup, bool sweepSound) {
        // One step plots the network as set up: nothing is stepped, nothing switched.
        if (setup.sweepSteps == 1) {
            if (sweepSound) {
                warn(change,
                     "a sweep of 1 step plots the network as set up: the switch has no "
                     "effect");
            }
            return sweepSound;
        }
        SweepSwitch result;
        bool sound = true;
        if (const toml::node* node = required(change, "at_step", "\"switch\"", change)) {
            const std::int64_t last = setup.sweepSteps - 1;
            std::optional<std::int64_t> atStep;
            if (last < kFirstSwitchStep) {
                report(change, "a switch needs a sweep of at least " +
                                   std::to_string(kFirstSwitchStep + 1) + " steps");
            } else {
                atStep = integer(*node, "switch.at_step", kFirstSwitchStep, last);
            }
            sound = atStep.has_value();
            result.atStep = static_cast<std::int16_t>(atStep.value_or(0));
        } else {
            sound = false;
        }
        if (const toml::node* node = required(change, "to_part", "\"switch\"", change)) {
            std::optional<std::int16_t> slot = steppedSlot(*node, "switch.to_part");
            if (slot && *slot == setup.sweepSlot) {
                report(*node,
                       "\"switch.to_part\" names the part the sweep steps already; a "
                       "switch goes on with another part");
                slot.reset();
            }
            sound = sound && slot.has_value();
            result.toSlot = slot.value_or(0);
        } else {
            sound = false;
        }
        if (sound) {
            setup.sweepSwitch = result;
        }
        return sound && sweepSound;
    }

    void warnOfUnusedFrequencyStep(const toml::table& example, const ExampleSetup& setup) {
        const toml::node* node = example.get("frequency_step_mhz");
        const bool frequencySwept =
            (setup.sweepSlot == kFrequencySlot && setup.sweepSteps > 1) ||
            (setup.sweepSwitch && setup.sweepSwitch->toSlot == kFrequencySlot);
        if (node != nullptr && !frequencySwept && !exerciseTunesFrequency(example)) {
            warn(*node,
                 "\"frequency_step_mhz\" has no effect: the sweep does not step the "
                 "frequency");
        }
    }

    // The step of the frequency is what an exercise's tuning of it moves by.
    static bool exerciseTunesFrequency(const toml::table& example) {
        const toml::array* tuned = example.at_path("exercise.tune").as_array();
        return tuned != nullptr &&
               std::any_of(tuned->begin(), tuned->end(), [](const toml::node& name) {
                   return name.value<std::string>() == std::string(kFrequencySweep);
               });
    }

    // Every value a part takes at a plotted step must be one its kind allows.
    void checkSweepValues(const toml::table& example, const ExampleSetup& setup) {
        for (const SweepValueFault& fault : sweepValueFaults(setup)) {
            const toml::node* step = stepNodes_[static_cast<std::size_t>(fault.slot)];
            report(step != nullptr ? *step : static_cast<const toml::node&>(example),
                   sweepValueMessage(setup, fault));
        }
    }

    void readTarget(const toml::table& example, ExampleSetup& setup) {
        const toml::table* target = optionalTable(example, "target", kTargetKeys);
        if (target == nullptr) {
            return;
        }
        const toml::node* magnitudeNode = required(*target, "magnitude", "\"target\"", *target);
        const toml::node* angleNode = required(*target, "angle_deg", "\"target\"", *target);
        if (magnitudeNode == nullptr || angleNode == nullptr) {
            return;
        }
        const std::optional<double> magnitude =
            numberFrom(*magnitudeNode, "target.magnitude", 0, false);
        const std::optional<double> angle = number(*angleNode, "target.angle_deg", kAngleAdvice);
        if (magnitude && *magnitude >= kMostTargetMagnitude) {
            report(*magnitudeNode, "\"target.magnitude\" must be below 1, inside the chart");
        } else if (magnitude && angle) {
            setup.target = TargetMark{.magnitude = *magnitude, .angleDeg = *angle};
        }
    }

    std::span<const ExamplePage> readPages(const toml::table& example) {
        const toml::node* node = required(example, "pages", "an example", example);
        if (node == nullptr ||
            !expectType(*node, toml::node_type::array, "pages", "an array of pages")) {
            return {};
        }
        const toml::array& list = *node->as_array();
        if (list.empty()) {
            report(*node, "\"pages\" needs at least one page");
        }
        std::vector<ExamplePage> pages;
        for (const toml::node& entry : list) {
            if (std::optional<ExamplePage> one = page(entry, "pages")) {
                pages.push_back(*one);
            }
        }
        return book_.keepPages(std::move(pages));
    }

    std::filesystem::path folder_;  // of the lesson file: where measured loads are named from
    LessonBook& book_;
    // The measured loads read so far, by path; null: a file with problems.
    std::map<std::string, const MeasuredLoad*> measuredLoads_;
    const toml::node* measuredLoadNode_ = nullptr;   // the example's "load.touchstone"
    std::bitset<kFrequencySlot + 1> declaredSlots_;  // the parts of the example being read
    bool slotMisnamed_ = false;  // a part of it names no slot: which one it meant is unknown
    std::optional<toml::source_position> slotTwiceAt_;  // the first slot given twice in it
    // The "step" of each part, "frequency_step_mhz" for the frequency: where a value the
    // sweep steps out of range is reported.
    std::array<const toml::node*, kFrequencySlot + 1> stepNodes_{};
    std::array<PartKind, kFrequencySlot + 1> partKinds_{};  // of the example's parts, by slot
    std::map<char, toml::source_position> lettersSeen_;
    std::map<std::int16_t, toml::source_position> numbersSeen_;
};

// toml++ reads only UTF-8; this says where a file stops being it, so that a file in
// another encoding or binary junk gets one clear message.
std::optional<LessonProblem> firstNonUtf8(std::string_view text) {
    int line = 1;
    int column = 1;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t start = position;
        const char32_t character = nextCodePoint(text, position);
        if (character == kReplacementCharacter && text.substr(start, 3) != "\xEF\xBF\xBD") {
            return LessonProblem{line, column,
                                 "not UTF-8 text (a lesson file is UTF-8; this looks like "
                                 "another encoding or a binary file)"};
        }
        if (character == U'\0') {
            return LessonProblem{line, column, "a NUL byte: this is not a text file"};
        }
        if (character == U'\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::nullopt;
}

}  // namespace

namespace {

std::unique_ptr<LessonBook> readWholeBook(std::string_view text, std::string_view fileName,
                                          std::vector<LessonProblem>& problems) {
    problems.clear();
    for (auto firstFault : {firstNonUtf8, firstParserHazard}) {
        if (std::optional<LessonProblem> problem = firstFault(text)) {
            problems.push_back(*problem);
            return nullptr;
        }
    }
    toml::table root;
    try {
        root = toml::parse(text, fileName);
    } catch (const toml::parse_error& error) {
        problems.push_back(syntaxProblem(text, error));
        return nullptr;
    }
    auto book = std::make_unique<LessonBook>();
    Reader(text, fileName, *book, problems).readDocument(root);
    return book;
}

}  // namespace

std::unique_ptr<LessonBook> readLessons(std::string_view text, std::string_view fileName,
                                        std::vector<LessonProblem>& problems) {
    std::unique_ptr<LessonBook> book = readWholeBook(text, fileName, problems);
    return anyError(problems) ? nullptr : std::move(book);
}

std::unique_ptr<LessonBook> readLessonsAsFarAsTheyGo(std::string_view text,
                                                     std::string_view fileName,
                                                     std::vector<LessonProblem>& problems) {
    return readWholeBook(text, fileName, problems);
}

}  // namespace smith
