// The folder a handout is written into. It only ever holds what an export wrote: a
// marker file lists every file the export created, so that the next export into the
// same folder can replace exactly those and nothing of anyone else's.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace smith {

// The folder cannot take a handout (it holds files of someone else, or is no folder):
// main reports it as a usage error.
class HandoutRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kHandoutMarkerName = ".smith-tutor-handout";

class HandoutFolder {
  public:
    // Creates the folder when it is missing. An existing folder is taken only when it is
    // empty or holds an earlier export's marker; the files that marker lists are removed
    // then. Throws HandoutRefused for any other folder, std::runtime_error when the folder
    // cannot be created or cleared.
    explicit HandoutFolder(std::filesystem::path folder);
    ~HandoutFolder();
    HandoutFolder(const HandoutFolder&) = delete;
    HandoutFolder& operator=(const HandoutFolder&) = delete;

    // Creates `name` in the folder with these bytes. The name goes into the marker first,
    // so a run that fails halfway still leaves a folder the next export may clear. Never
    // replaces a file nor follows a link: a name in the way is a write failure. Throws
    // std::runtime_error naming the file.
    void write(std::string_view name, std::string_view bytes);

    // Completes the marker; throws std::runtime_error naming it when it cannot.
    void finish();

    const std::filesystem::path& path() const { return folder_; }

  private:
    void openMarker();

    std::filesystem::path folder_;
    int marker_ = -1;  // open for the whole export: each name goes in first
};

}  // namespace smith
