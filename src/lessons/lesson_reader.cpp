// Reads a lesson file with toml++ and checks every value against what the tutorial
// can show, collecting all problems rather than stopping at the first: the document and
// its sections here, each example by its own ExampleReader.
#include <toml++/toml.h>

#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "example_reader_internal.h"
#include "lesson_reading_internal.h"
#include "lessons/lesson_file.h"
#include "lessons/parser_guard.h"
#include "lessons/plain_words.h"
#include "platform/code_page.h"
#include "shell/menu.h"

namespace smith {

namespace lesson_reading {

namespace {

constexpr std::string_view kTopKeys[] = {"title", "section"};
constexpr std::string_view kSectionKeys[] = {"key", "title", "closing_page", "example"};

}  // namespace

// The file's title and sections, and the menu letters they take.
class LessonReader final : private LessonReading {
  public:
    LessonReader(std::string_view text, FileScope& file, std::vector<LessonProblem>& problems)
        : LessonReading(text, file, problems) {}

    // Goes through the whole document whatever it finds: a faulty value is reported and left
    // empty, and the reading goes on. The contents are set even when there were problems, which is
    // what gives readLessonsAsFarAsTheyGo a book to return. The problems are published last, once
    // every section has been read.
    void readDocument(const toml::table& root) {
        checkKeys(root, kTopKeys, "");
        std::string_view title;
        if (const toml::node* node = root.get("title")) {
            if (std::optional<std::string> text = menuText(*node, "title", kMenuHeadingColumn)) {
                // The book takes over the string because `title` is only a view, and `text` ends
                // with this block.
                title = book().keepText(std::move(*text));
            }
        }
        std::vector<TutorialSection> sections;
        if (const toml::array* list = arrayOfTables(root, "section", "section", root)) {
            // The room for sections depends on whether a title is shown. A title that was refused
            // is still empty here, so it counts as none.
            const std::size_t most = mostMenuSections(!title.empty());
            for (std::size_t i = 0; i < list->size(); ++i) {
                const toml::table& table = *list->get(i)->as_table();
                // Tested with == and not >=, so the problem is reported once, at the first section
                // that does not fit. With room for 8 and 10 given, the ninth is reported; the
                // ninth and tenth are still read, so that their own problems are listed too.
                if (i == most) {
                    report(table, "too many sections for the menu page: at most " +
                                      std::to_string(most) + " fit" +
                                      (title.empty() ? "" : " below the title"));
                }
                sections.push_back(readSection(table));
            }
        }
        book().setContents(title, std::move(sections));
        publishProblems();
    }

  private:
    // A missing or refused key, title or closing page leaves that field empty, and the section is
    // returned all the same.
    TutorialSection readSection(const toml::table& section) {
        checkKeys(section, kSectionKeys, "");
        TutorialSection result;
        if (const toml::node* node = required(section, "key", "a section", section)) {
            result.letter = menuLetter(*node);
        }
        if (const toml::node* node = required(section, "title", "a section", section)) {
            if (std::optional<std::string> title = menuText(*node, "title", kMenuTitleColumn)) {
                result.title = book().keepText(std::move(*title));
            }
        }
        if (const toml::node* node = section.get("closing_page")) {
            result.closingPage = page(*node, "closing_page").value_or(ExamplePage{});
        }
        std::vector<Example> examples;
        if (const toml::array* list =
                arrayOfTables(section, "example", "section.example", section)) {
            for (const toml::node& example : *list) {
                // The example gets this reader to work from, and with it the same FileScope:
                // example numbers and measured loads already seen carry over from one section to
                // the next.
                examples.push_back(ExampleReader(*this, *example.as_table()).read());
            }
        }
        result.examples = book().keepExamples(std::move(examples));
        return result;
    }

    // Returns the letter in upper case, or 0 after reporting why there is none. A letter is noted
    // as seen only when it passes the earlier checks, so a refused one takes no place in the map.
    char menuLetter(const toml::node& node) {
        std::optional<std::string> key = word(node, "key");
        if (!key) {
            return 0;
        }
        // The size counts bytes, so a single accented letter, two bytes or more in UTF-8, is
        // refused here as well. The cast is needed because isalpha is undefined for negative char
        // values.
        if (key->size() != 1 || std::isalpha(static_cast<unsigned char>((*key)[0])) == 0) {
            report(node, "\"key\" must be one letter, A to Z, not " + inQuotes(*key));
            return 0;
        }
        // Upper case before the checks that follow, so "b" and "B" count as the same letter and
        // "a" is recognised as the menu's own A.
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>((*key)[0])));
        if (letter == kMenuAllSectionsKey || letter == kMenuDelayKey) {
            report(node, "menu letter " + inQuotes(std::string(1, letter)) +
                             " is taken by the menu (A runs every section, D sets the delay)");
            return 0;
        }
        // try_emplace leaves an existing entry alone, so a third use of a letter still names the
        // line of the first.
        const auto [first, fresh] = lettersSeen_.try_emplace(letter, node.source().begin);
        if (!fresh) {
            report(node, "menu letter " + inQuotes(std::string(1, letter)) +
                             " is used twice (first at line " + std::to_string(first->second.line) +
                             ")");
            return 0;
        }
        return letter;
    }

    std::map<char, toml::source_position> lettersSeen_;
};

namespace {

// toml++ reads only UTF-8; this says where a file stops being it, so that a file in
// another encoding or binary junk gets one clear message.
std::optional<LessonProblem> firstNonUtf8(std::string_view text) {
    int line = 1;
    int column = 1;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t start = position;
        const char32_t character = nextCodePoint(text, position);
        // The decoder gives the replacement character for malformed bytes, but a file may also
        // hold that character properly encoded, as EF BF BD. Comparing the bytes at `start` tells
        // the two apart; `position` has already moved on.
        if (character == kReplacementCharacter && text.substr(start, 3) != "\xEF\xBF\xBD") {
            return LessonProblem{line, column,
                                 "not UTF-8 text (a lesson file is UTF-8; this looks like "
                                 "another encoding or a binary file)"};
        }
        // NUL is valid UTF-8, so it passes the check above and needs one of its own.
        if (character == U'\0') {
            return LessonProblem{line, column, "a NUL byte: this is not a text file"};
        }
        if (character == U'\n') {
            ++line;
            column = 1;
        } else {
            // Columns count code points, not bytes: a two-byte letter moves the column on by one.
            ++column;
        }
    }
    return std::nullopt;
}

std::unique_ptr<LessonBook> readWholeBook(std::string_view text, std::string_view fileName,
                                          NamedFiles& files, std::vector<LessonProblem>& problems) {
    problems.clear();
    // The order matters: the text must be known to be UTF-8 before it is searched for parser
    // hazards, and it reaches the parser only when neither check finds a fault. The first fault
    // ends the reading, with one problem in the list.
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
    // The scope holds references to `files` and the book, so both must outlive the reader. The
    // book sits on the heap and is returned below without moving.
    FileScope file{
        .folder = std::filesystem::path(fileName).parent_path(), .files = files, .book = *book};
    LessonReader(text, file, problems).readDocument(root);
    return book;
}

}  // namespace

}  // namespace lesson_reading

std::unique_ptr<LessonBook> readLessons(std::string_view text, std::string_view fileName,
                                        NamedFiles& files, std::vector<LessonProblem>& problems) {
    std::unique_ptr<LessonBook> book =
        lesson_reading::readWholeBook(text, fileName, files, problems);
    // Warnings alone keep the book; one error drops it, though everything found stays in the list.
    // When the text could not be parsed, the book is already null.
    return anyError(problems) ? nullptr : std::move(book);
}

std::unique_ptr<LessonBook> readLessonsAsFarAsTheyGo(std::string_view text,
                                                     std::string_view fileName, NamedFiles& files,
                                                     std::vector<LessonProblem>& problems) {
    return lesson_reading::readWholeBook(text, fileName, files, problems);
}

std::vector<std::string> filesNamedBy(std::string_view text) {
    // The reading runs in full against a source that notes which files it is asked for; the book
    // and the problems are then dropped. A name refused by the folder rules is never asked for,
    // and so is not in the result.
    FilesAskedFor asked;
    std::vector<LessonProblem> problems;
    lesson_reading::readWholeBook(text, "", asked, problems);
    return asked.names();
}

}  // namespace smith
