/*
 * Packs one lesson file and the browser build's site into a SCORM 1.2 zip. exportScormCommand
 * reads the lesson, checks the site, then gathers the site's files and the lesson's into one list.
 * That list feeds both the manifest and the zip, so the names the manifest declares are the names
 * stored. The archive is finished before the output file is written. Problems with the input or
 * with creating the output give "refused", other exceptions "failed".
 */
#include "class/scorm_package.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <set>
#include <stdexcept>

#include "class/zip_writer.h"
#include "lessons/exercise_report.h"
#include "lessons/lesson_file.h"
#include "output/new_file.h"
#include "output/whole_file.h"
#include "prompts/product.h"

namespace smith {

namespace {

constexpr std::string_view kManifestName = "imsmanifest.xml";
constexpr std::string_view kPageName = "index.html";
constexpr std::string_view kProgramFile = "smith-tutor.wasm";
// The site's own lesson files: the package runs its one lesson, and the list is hidden.
constexpr std::string_view kSiteExamplesFolder = "examples";
// How many leading characters of the lesson's SHA-256 go into the manifest's identifier.
constexpr std::size_t kIdentifierDigits = 16;

// Escapes for both element text and quoted attributes, so one function serves the whole manifest:
// "A & B" becomes "A &amp; B". Working byte by byte leaves UTF-8 intact, since the five characters
// escaped are ASCII and never occur inside a longer sequence.
std::string xmlText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string fileBytes(const std::filesystem::path& path) {
    // Cleared so that the message below cannot report an error left by an earlier call; if the
    // library sets none, EIO is reported instead.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file && !file.eof()) {
        throw std::runtime_error("cannot read " + path.string() + ": " +
                                 std::strerror(errno != 0 ? errno : EIO));
    }
    return bytes;
}

// Every plain file of the site but its own lesson files, by name.
std::vector<PackageFile> siteFiles(const std::filesystem::path& site) {
    std::vector<PackageFile> files;
    for (auto entry = std::filesystem::recursive_directory_iterator(site);
         entry != std::filesystem::recursive_directory_iterator(); ++entry) {
        const std::filesystem::path relative = entry->path().lexically_relative(site);
        // The path is relative to the site, so only the top-level folder matches; an "examples"
        // folder deeper down is packed. Without disable_recursion_pending the iterator would still
        // descend into it after the continue.
        if (entry->is_directory() && relative == kSiteExamplesFolder) {
            entry.disable_recursion_pending();
            continue;
        }
        if (entry->is_regular_file()) {
            // generic_string gives forward slashes on every platform, as zip entry names and the
            // manifest's href values need.
            files.push_back({relative.generic_string(), fileBytes(entry->path())});
        }
    }
    // Directory iteration has no specified order; sorting gives the manifest and the zip the same
    // order on each run.
    std::sort(files.begin(), files.end(),
              [](const PackageFile& a, const PackageFile& b) { return a.name < b.name; });
    return files;
}

// The lesson file and the measured loads its examples name, from beside it.
std::vector<PackageFile> lessonFiles(const LessonBook& book, const std::filesystem::path& lessons) {
    const std::string folder(kPackageLessonFolder);
    std::vector<PackageFile> files{
        {folder + "/" + lessons.filename().string(), fileBytes(lessons)}};
    // A set, because several examples may name the same measured load: two that share one give a
    // single file, not two entries of the same name.
    std::set<std::string> measured;
    for (const TutorialSection& section : book.tutorial().sections) {
        for (const Example& example : section.examples) {
            if (example.setup.measuredLoad != nullptr) {
                measured.insert(example.setup.measuredLoad->name);
            }
        }
    }
    for (const std::string& name : measured) {
        // Loads are read relative to the lesson file's folder and keep that relative name in the
        // package, so the lesson finds them in the same place.
        files.push_back({folder + "/" + std::filesystem::path(name).generic_string(),
                         fileBytes(lessons.parent_path() / name)});
    }
    return files;
}

std::optional<std::string> siteProblem(const std::filesystem::path& site) {
    // The error_code overloads do not throw, so a site that is missing or cannot be looked at gets
    // the same message as one without the two files.
    std::error_code error;
    if (!std::filesystem::is_regular_file(site / kPageName, error) ||
        !std::filesystem::is_regular_file(site / kProgramFile, error)) {
        return site.string() + " is not the browser build's site (it has no " +
               std::string(kPageName) + " and " + std::string(kProgramFile) +
               "): build it with 'make web' and name build-web/site with --site";
    }
    return std::nullopt;
}

}  // namespace

// Percent-encodes the file name byte by byte, keeping letters, digits and - . _ ~, so that a
// character such as & or # cannot end the query value early. "my lesson.json" becomes
// "my%20lesson.json".
std::string launchAddress(std::string_view lessonFileName) {
    std::string escaped;
    for (const char c : lessonFileName) {
        // isalnum requires a value in unsigned char's range, and a negative char would be printed
        // by %02X with leading F digits instead of as two.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += c;
        } else {
            // Room for the percent sign, two hexadecimal digits and the terminating null.
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", byte);
            escaped += code;
        }
    }
    return std::string(kPageName) + "?lessons=" + std::string(kPackageLessonFolder) + "/" + escaped;
}

// The identifiers inside refer to each other: the default organization is "lesson", and its one
// item points to the resource "lesson-page". Changing one means changing its partner. Callers pass
// plain text, since escaping is done here; escaping beforehand would do it twice.
std::string scormManifest(std::string_view identifier, std::string_view title,
                          std::string_view launch, std::span<const PackageFile> files) {
    const std::string name = xmlText(title);
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest identifier=\"" +
        xmlText(identifier) +
        "\" version=\"1.0\"\n"
        "          xmlns=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\"\n"
        "          xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\"\n"
        "          xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
        "          xsi:schemaLocation=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2 "
        "imscp_rootv1p1p2.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd\">\n"
        "  <metadata>\n    <schema>ADL SCORM</schema>\n    <schemaversion>1.2</schemaversion>\n"
        "  </metadata>\n"
        "  <organizations default=\"lesson\">\n"
        "    <organization identifier=\"lesson\">\n"
        "      <title>" +
        name +
        "</title>\n"
        "      <item identifier=\"lesson-item\" identifierref=\"lesson-page\" isvisible=\"true\">\n"
        "        <title>" +
        name +
        "</title>\n"
        "      </item>\n"
        "    </organization>\n"
        "  </organizations>\n"
        "  <resources>\n"
        "    <resource identifier=\"lesson-page\" type=\"webcontent\" adlcp:scormtype=\"sco\" "
        "href=\"" +
        xmlText(launch) + "\">\n";
    for (const PackageFile& file : files) {
        xml += "      <file href=\"" + xmlText(file.name) + "\"/>\n";
    }
    return xml + "    </resource>\n  </resources>\n</manifest>\n";
}

LessonCommandResult exportScormCommand(const ScormRequest& request, std::ostream& out,
                                       std::ostream& err) {
    std::vector<LessonProblem> problems;
    const std::string lessonName = request.lessons.string();
    std::unique_ptr<LessonBook> book = readLessonFile(request.lessons, problems);
    // Printed whether or not a book came back; only a missing book stops the export.
    for (const LessonProblem& problem : problems) {
        err << formatProblem(lessonName, problem) << "\n";
    }
    if (!book) {
        return LessonCommandResult::refused;
    }
    if (const std::optional<std::string> problem = siteProblem(request.site)) {
        err << kProgramName << ": --export-scorm: " << *problem << "\n";
        return LessonCommandResult::refused;
    }
    try {
        std::vector<PackageFile> files = siteFiles(request.site);
        // The temporary vector lives as long as the loop, so its files can be moved out rather
        // than copied. They follow the site's files and are not sorted in among them.
        for (PackageFile& file : lessonFiles(*book, request.lessons)) {
            files.push_back(std::move(file));
        }
        const LessonIdentity lesson = lessonIdentity(*book, request.lessons);
        // An untitled lesson goes by its file name without the extension: "loops.json" is shown as
        // "loops".
        const std::string title =
            lesson.title.empty() ? request.lessons.stem().string() : lesson.title;
        ZipWriter zip;
        // The manifest needs the complete list, so it is made only after the lesson's files have
        // been added. The identifier starts with letters because an XML ID may not begin with a
        // digit, and it follows the SHA-256, not the title, so lessons that share a title stay
        // apart.
        zip.add(kManifestName,
                scormManifest("smith-tutor-" + lesson.sha256.substr(0, kIdentifierDigits), title,
                              launchAddress(request.lessons.filename().string()), files));
        for (const PackageFile& file : files) {
            zip.add(file.name, file.bytes);
        }
        // finish() runs before writeNewFile is entered, so an exception while the archive is being
        // built leaves no output file behind.
        writeNewFile(request.zipFile, std::move(zip).finish());
        out << "wrote the SCORM 1.2 package of " << request.lessons.filename().string() << " ("
            << files.size() + 1 << " files): " << request.zipFile.string() << "\n";
    } catch (const FileNotCreated& refusal) {
        err << notCreatedText(request.zipFile.string(), refusal.errorNumber()) << "\n";
        return LessonCommandResult::refused;
    } catch (const std::exception& error) {
        err << kProgramName << ": --export-scorm: " << error.what() << "\n";
        return LessonCommandResult::failed;
    }
    return LessonCommandResult::done;
}

}  // namespace smith
