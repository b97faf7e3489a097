/*
 * Builds the text of --help and of usage errors as strings and prints nothing itself. helpText
 * joins the introduction, the usage lines, the option groups and the exit codes; optionGroups
 * supplies the groups as data, and appendOption lays each option out in two columns. The line
 * breaks in the option texts are typed by hand, except for the key names, which wrapped breaks to
 * fit. The parser in command_line.cpp declares its options separately, so a new option has to be
 * entered there, in optionGroups and in the usage lines.
 */
#include "cli/help_text.h"

#include <algorithm>
#include <cstddef>

#include "cli/host_table.h"
#include "hosts/headless/key_script.h"
#include "prompts/product.h"

// Where lesson files are described: the manual page and the guide that an install puts
// beside the example lessons; a build that is not installed has them in its README.
#ifdef SMITH_DOC_DIR
#define SMITH_LESSONS_GUIDE "man 5 smith-tutor-lessons and " SMITH_DOC_DIR "/lessons.md"
#define SMITH_CLASS_GUIDE SMITH_DOC_DIR "/lessons.md"
#else
// Both guides have to be string literals in either branch: optionGroups sets them between other
// literals, which the compiler joins into one heading.
#define SMITH_LESSONS_GUIDE "the README"
#define SMITH_CLASS_GUIDE "the README"
#endif

namespace smith {

namespace {

// Shared by helpText and usageErrorText. The closing newline matters to both: the first group's
// blank line and the pointer to --help follow it directly.
constexpr const char* kUsage =
    "Usage: smith-tutor [--window | --terminal | --headless]\n"
    "         [--adapter auto|cga|ega|vga|hercules|none] [--mute] [--fullscreen]\n"
    "         [--scale N] [--terminal-graphics auto|kitty|sixel|braille]\n"
    "         [--keys KEYS] [--out DIR]\n"
    "         [--lessons FILE [--report FILE|DIR/ [--student NAME]]\n"
    "          | --explore [FILE]] [--help] [--version]\n"
    "       smith-tutor --export DIR [--adapter CARD] [--lessons FILE] [--answers]\n"
    "       smith-tutor --export-scorm FILE.zip --lessons FILE [--site DIR]\n"
    "       smith-tutor --gradebook FILE... [--out FILE.csv]\n"
    "       smith-tutor --write-lessons FILE | --check-lessons FILE\n";

// The empty line at its end separates it from the usage lines, as helpText adds nothing between
// the two.
constexpr const char* kHelpIntroduction =
    "The Calvera Smith Chart Tutorial: 24 worked examples of the Smith chart on\n"
    "an emulated DOS PC. Its workbench, --explore, runs, tunes and saves a\n"
    "network of your own. Run it in the folder that holds vq.cfg, the video\n"
    "configuration that the installation program dirovo writes (the workbench\n"
    "asks the installer's question where there is none).\n\n";

// The numbers are typed out, not taken from exit_codes.h: a change to kUsageExitCode there needs
// the same change here.
constexpr const char* kExitCodes =
    "Exit codes:\n"
    "  0    the tutorial ended (Escape), also after the video configuration error\n"
    "  1    no graphics card (--adapter none), or the host or its output failed\n"
    "       (a file of --out or --export could not be written)\n"
    "  2    a bad command line or key script, no host can run here, an --export\n"
    "       folder that holds other files, a lesson file with problems, a file\n"
    "       that would be overwritten, or report lines --gradebook refused\n"
    "  124  headless: the key script ran out while the tutorial waited for a key\n"
    "  N    \"Runtime error N\": vq.cfg could not be read or created\n";

// An option's text starts in this column, on its own line when the option and its value
// reach it; a help line stays shorter than the terminal.
constexpr std::size_t kOptionIndent = 2;
// wrapped counts this indent in its line width but does not write it; appendOption writes it. Both
// must use the same value, or wrapped lines would come out too long or too short.
constexpr std::size_t kTextIndent = 18;
// An exclusive limit: the longest line wrapped aims for has 79 columns.
constexpr std::size_t kHelpWidth = 80;

// Words broken into lines of kTextIndent columns less than kHelpWidth.
std::string wrapped(std::string_view words) {
    // Breaks greedily at single spaces. The result holds bare newlines without indentation,
    // because appendOption indents after every newline it copies.
    std::string text;
    std::size_t lineStart = 0;
    while (!words.empty()) {
        // The last word has no space after it: find then gives npos, and min turns that into the
        // length of what is left.
        const std::size_t wordEnd = std::min(words.find(' '), words.size());
        const std::size_t lineWidth = kTextIndent + text.size() - lineStart;
        // The 1 is the space before the word. With 50 characters on the line lineWidth is 68: a
        // word of 10 gives 79 and stays, one of 11 gives 80 and moves to the next line.
        if (lineWidth + wordEnd + 1 >= kHelpWidth) {
            text += '\n';
            // Set after the newline is added, so that the next width counts only the new line's
            // characters.
            lineStart = text.size();
        } else if (lineWidth > kTextIndent) {
            // Only between words: the first word of the text gets no space, and after a break the
            // newline has taken the space's place.
            text += ' ';
        }
        text += words.substr(0, wordEnd);
        // Drops the word with the space behind it. The min is for the last word, where going one
        // further would run past the end of the view.
        words.remove_prefix(std::min(wordEnd + 1, words.size()));
    }
    return text;
}

// Taken from the same hostTable() from which the parser makes its flags, so a host added to the
// table shows up in both. The value is empty because these are flags that take none.
std::vector<OptionHelp> hostOptions() {
    std::vector<OptionHelp> options;
    for (const HostEntry& host : hostTable()) {
        options.push_back({std::string(host.option), "", std::string(host.help)});
    }
    return options;
}

std::string keysText() {
    // The first two lines are broken by hand and end in a newline, so wrapped starts at the
    // beginning of a line, as its column count assumes.
    return "the keys to type, in order. Every character is typed as\n"
           "itself; these name the others:\n" +
           wrapped(std::string(kKeyNamesHelp) + " (a raw code: two hex digits; {x7B} types \"{\")");
}

// Appends one option with its text to `text`, ending in a newline. The option's own text should
// not end in one, or a line of bare indentation would follow.
void appendOption(const OptionHelp& help, std::string& text) {
    std::string label = std::string(kOptionIndent, ' ') + help.option;
    if (!help.value.empty()) {
        label += ' ' + help.value;
    }
    text += label;
    // At least two spaces must separate label and text. "  --adapter CARD" has 16 columns, and 16
    // + 2 is just 18, so its text follows on the same line; "  --explore [FILE]" has 18 and its
    // text moves to the next one.
    if (label.size() + 2 > kTextIndent) {
        text += '\n';
        text.append(kTextIndent, ' ');
    } else {
        text.append(kTextIndent - label.size(), ' ');
    }
    // Copied character by character so that each continuation line gets the same indentation; the
    // texts in optionGroups therefore carry none of their own.
    for (const char c : help.text) {
        text += c;
        if (c == '\n') {
            text.append(kTextIndent, ' ');
        }
    }
    text += '\n';
}

}  // namespace

// The groups come in the order in which the help shows them. An option's text starts at column 18,
// so a hand-broken line of it can hold 61 characters before it reaches the 80 columns of
// kHelpWidth. A heading is printed as it stands, so its continuation lines bring their own two
// spaces. An empty value marks an option without an argument, and an empty heading a group with no
// title line.
std::vector<OptionGroup> optionGroups() {
    return {
        {"The host that shows the PC (default: a window when there is a display,\n"
         "else this terminal when standard input and output are one):",
         hostOptions()},
        {"The PC:",
         {
             {"--adapter", "CARD",
              "its graphics card: auto (the one that vq.cfg names), cga,\n"
              "ega, vga, hercules, or none (no graphics card). The tutorial\n"
              "reads vq.cfg whatever the card: without a usable one it\n"
              "shows its configuration error and ends"},
             {"--mute", "", "silence the speaker"},
             {"--fullscreen", "", "start the window on the whole desktop"},
             {"--scale", "N",
              "start the window at N times the screen size (1 to 16), or\n"
              "the largest that fits the desktop"},
             {"--terminal-graphics", "KIND",
              "how the terminal draws graphics: auto (ask it: kitty\n"
              "graphics, else sixel images, else braille), kitty, sixel\n"
              "or braille, for a terminal that answers wrongly"},
         }},
        {"Lesson files (TOML: sections of worked examples of your own, described in\n"
         "  " SMITH_LESSONS_GUIDE "):",
         {
             {"--lessons", "FILE",
              "the menu offers FILE's sections instead of the built-in six;\n"
              "the file is checked first and its problems end the run"},
             {"--report", "FILE",
              "with --lessons: write one JSON line for each exercise of the\n"
              "file as it ends (met, checks, values, readouts, seconds, the\n"
              "student, the lesson file, how it ended) to FILE, made with\n"
              "its first line (an existing FILE is never overwritten); to\n"
              "a folder DIR/, a new STUDENT-LESSON-NNN.jsonl each run"},
             {"--student", "NAME",
              "with --report: whose results they are (at most 40\n"
              "characters); without it the window, terminal and browser\n"
              "ask before the first exercise, a headless run does not"},
             {"--explore", "[FILE]",
              "the workbench: type a network into a form, run it (F2),\n"
              "tune its values on the chart and save it as a lesson file\n"
              "(F3); FILE's first example fills the form, else a 100 +\n"
              "j50 ohm load at 100 MHz. F1 in the form lists its keys.\n"
              "Without a usable vq.cfg it first asks which card, as dirovo\n"
              "does, and writes vq.cfg (Escape: nothing written)"},
             {"--check-lessons", "FILE",
              "check FILE without running it: \"FILE: ok: ...\" or each\n"
              "problem as FILE:LINE:COLUMN: message"},
             {"--write-lessons", "FILE",
              "write the built-in tutorial as a lesson file to start from\n"
              "(an existing FILE is never overwritten)"},
         }},
        {"Headless runs:",
         {
             {"--keys", "KEYS", keysText()},
             {"--out", "DIR",
              "write DIR/trace.jsonl, one JSON record per platform call,\n"
              "and a snapshot of the screen before every key and at the\n"
              "end: screen-NNNN.txt in text mode, .png in graphics. The\n"
              "files of an earlier run into DIR are removed first; any\n"
              "other file of one of these names ends the run (exit 1)\n"
              "and is left as it is, a symbolic link never followed"},
         }},
        {"The handout:",
         {
             {"--export", "DIR",
              "run every example without a window, keys or sound and write\n"
              "into DIR: index.html (the whole tutorial to read or print),\n"
              "each example's pages (NNN-page-K.txt), schematic and chart\n"
              "(NNN-schematic.png, NNN-chart.png, NNN-chart.svg) and its\n"
              "plotted points (NNN-locus.csv), and the closing pages of the\n"
              "sections (section-L-closing.txt). DIR is created when\n"
              "missing; an existing DIR must be empty or hold an earlier\n"
              "export, whose files are replaced. --adapter picks the\n"
              "screens. An exercise's task (goal, parts to tune, hint)\n"
              "follows its pages; its solution is left out"},
             {"--answers", "",
              "with --export: a teacher's copy, each exercise's solution\n"
              "and the readouts it gives"},
         }},
        {"A class (\"Teaching a class\" in " SMITH_CLASS_GUIDE "):",
         {
             {"--gradebook", "FILE...",
              "merge report files (of --report, or saved in the browser)\n"
              "into a CSV gradebook: each student's best attempt at each\n"
              "exercise and a total, then each exercise's figures; to\n"
              "standard output, or with --out FILE.csv to that file,\n"
              "created new. Lines of another lesson file, or malformed,\n"
              "are named (exit 2) and the rest graded"},
             {"--export-scorm", "FILE.zip",
              "with --lessons: write the lesson as a SCORM 1.2 package\n"
              "that a learning platform imports (the browser build's site\n"
              "and the lesson file), created new"},
             {"--site", "DIR",
              "with --export-scorm: the browser build's site to package\n"
              "(make web writes build-web/site); by default the installed\n"
              "one"},
         }},
        {"",
         {
             {"--help", "", "this text"},
             {"--version", "", "the program's name and version"},
         }},
    };
}

std::string helpText() {
    // The introduction is made a std::string first, since two character pointers cannot be joined
    // with +.
    std::string text = std::string(kHelpIntroduction) + kUsage;
    for (const OptionGroup& group : optionGroups()) {
        // Each part before this ends its own last line, so this newline shows as one blank line
        // between groups. The last group has no heading and is set off by that blank line alone.
        text += '\n';
        if (!group.heading.empty()) {
            text += group.heading + '\n';
        }
        for (const OptionHelp& option : group.options) {
            appendOption(option, text);
        }
    }
    // The blank line before the exit codes is made in the same way.
    return text + '\n' + kExitCodes;
}

// `message` comes without a final newline, which is added here: "--out requires --headless"
// becomes a first line that starts with the program's name, then the usage lines. parseCommandLine
// uses it both for CLI11's errors and for the --out rule it checks itself, so the two look alike.
std::string usageErrorText(std::string_view message) {
    return std::string(kProgramName) + ": " + std::string(message) + "\n" + kUsage +
           "Run 'smith-tutor --help' for the options.\n";
}

}  // namespace smith
