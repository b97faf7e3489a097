// --explore FILE: the workbench's form from a lesson file, for both programs that offer
// the workbench (the command line's and the web page's).
#pragma once

#include <filesystem>
#include <ostream>

namespace smith {

// Prepares the form from the file's first example, checked as --lessons checks a file;
// an empty path leaves the default form. False, with the problems on `errors`, when the
// file has any or its first example is not one the form can hold.
bool prepareWorkbenchFromFile(const std::filesystem::path& file, std::ostream& errors);

// The form from the lesson a shared link held (the web page's link to a network): its
// problems do not stop the workbench. Each goes to `errors` as "line 12 of the shared
// link's lesson: ...", the form holds what could be read and its status line says so.
void prepareWorkbenchFromSharedLink(const std::filesystem::path& file, std::ostream& errors);

}  // namespace smith
