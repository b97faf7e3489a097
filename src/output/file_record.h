// A folder's record of the files one run created in it (the handout's marker, the
// headless output's record), so that the next run into the same folder replaces exactly
// those and never a file of anyone else's, whatever its name.
//
// A name goes into the record only once this run has created its file (new, never over
// another file), and before the file's contents: a run that stops halfway (a full disk,
// a kill) still leaves a record of everything it created. Only complete lines count, so
// a record cut short is read as far as it goes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace smith {

// No run records more than this: a lesson file's largest export names fewer than a
// million files of a few dozen characters. A larger file is not a record of ours.
inline constexpr std::size_t kLargestFileRecordBytes = 16 * 1024 * 1024;

// Whether a run writes a file of this name. A record is a file in a folder of the user's
// and anyone can write one: whatever it lists, only names a run could have written are
// ever removed.
using RunFileNameTest = bool (*)(std::string_view name);

// The names an earlier run recorded in `recordPath`, which must begin with `heading`
// (one line, its line end included), of those that `isRunFileName` accepts; nothing when
// there is no record of ours there: no file, or one that is no regular file, belongs to
// another user, has another heading or is larger than any record. Reads at most
// kLargestFileRecordBytes and one byte.
std::optional<std::vector<std::string>> readFileRecord(const std::filesystem::path& recordPath,
                                                       std::string_view heading,
                                                       RunFileNameTest isRunFileName);

// Removes the record and the files it names from `folder`; only regular files: a link
// or a folder by one of those names is not the run's. Throws std::runtime_error naming
// a file that cannot be removed.
void removeRecordedFiles(const std::filesystem::path& folder, std::string_view recordName,
                         const std::vector<std::string>& names);

class FileRecord {
  public:
    // Creates the record new in `folder` with its heading. Throws std::runtime_error
    // naming it when it cannot; a record it could not complete is removed again.
    FileRecord(std::filesystem::path folder, std::string_view recordName, std::string_view heading);
    ~FileRecord();
    FileRecord(const FileRecord&) = delete;
    FileRecord& operator=(const FileRecord&) = delete;

    // Creates `name` new in the folder, records it, then writes the bytes. Never
    // replaces a file nor follows a link: a name in the way is a write failure, and
    // stays out of the record. Throws std::runtime_error naming the file; a file it
    // created and could not fill is removed.
    void writeFile(std::string_view name, std::string_view bytes);

    // Records `name`, a file this run has just created by other means. When it cannot,
    // removes that file and throws std::runtime_error naming the record.
    void add(std::string_view name);

    // Closes the record; throws std::runtime_error naming it when that fails.
    void finish();

  private:
    std::filesystem::path path() const { return folder_ / recordName_; }

    std::filesystem::path folder_;
    std::string recordName_;
    int record_ = -1;  // open while the run creates files
};

}  // namespace smith
