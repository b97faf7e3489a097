// The folder a handout is written into. It only ever holds what an export wrote: a
// marker file lists every file the export created, so that the next export into the
// same folder can replace exactly those and nothing of anyone else.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace smith {

class FileRecord;

// The folder cannot take a handout (it holds files of someone else, is no folder, or
// another export is writing into it): main reports it as a usage error.
class HandoutRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kHandoutMarkerName = ".smith-tutor-handout";

class HandoutFolder {
  public:
    // Creates the folder when it is missing and locks it for the whole export (where
    // the file system can lock). An existing folder is taken only when it is empty or
    // holds an earlier export's marker; the files that marker lists are removed then.
    // Throws HandoutRefused for any other folder and for one that another export holds
    // locked, std::runtime_error when the folder cannot be created or cleared.
    explicit HandoutFolder(std::filesystem::path folder);
    ~HandoutFolder();
    HandoutFolder(const HandoutFolder&) = delete;
    HandoutFolder& operator=(const HandoutFolder&) = delete;

    // Creates `name` in the folder with these bytes, its name in the marker as soon as
    // the file exists (FileRecord::writeFile). Throws std::runtime_error naming the file.
    void write(std::string_view name, std::string_view bytes);

    // Completes the marker; throws std::runtime_error naming it when it cannot.
    void finish();

    const std::filesystem::path& path() const { return folder_; }

  private:
    std::filesystem::path folder_;
    int lock_ = -1;  // the folder, open and locked until the export is done
    std::unique_ptr<FileRecord> marker_;
};

}  // namespace smith
