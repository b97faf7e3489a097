// The package a learning platform imports (SCORM 1.2): the browser build's site, a
// lesson file with the measured loads it names, and imsmanifest.xml, which lists every
// file and names the page as the one item to launch. Opened in the platform, the page
// finds the platform's run-time and reports each exercise to it.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "lessons/lesson_commands.h"

namespace smith {

// Where the package's lesson file and its measured loads lie, beside the site.
inline constexpr std::string_view kPackageLessonFolder = "lesson";

struct PackageFile {
    std::string name;  // in the package, "/" between folders
    std::string bytes;
};

// imsmanifest.xml for the files (itself not among them): one organization with one item
// titled `title`, one resource of scormtype "sco" whose href is `launch`, every file.
std::string scormManifest(std::string_view identifier, std::string_view title,
                          std::string_view launch, std::span<const PackageFile> files);

// "index.html?lessons=lesson/NAME": the page with the lesson file, its name escaped for
// an address.
std::string launchAddress(std::string_view lessonFileName);

struct ScormRequest {
    std::filesystem::path zipFile;  // created new
    std::filesystem::path lessons;
    std::filesystem::path site;  // the browser build's site folder (make web)
};

// --export-scorm FILE.zip --lessons FILE [--site DIR]: the lesson file checked as
// --lessons checks it, then the package; "wrote the SCORM 1.2 package ..." on `out`, or
// why not on `err`.
LessonCommandResult exportScormCommand(const ScormRequest& request, std::ostream& out,
                                       std::ostream& err);

}  // namespace smith
