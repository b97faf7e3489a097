// Creating the files that a run writes. Output folders may be shared (/tmp) or hold a
// user's own files, so a file is only ever created new: an existing name, a symbolic
// link among them (even one that points nowhere), is never written over or through.
#pragma once

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace smith {

// The file could not even be created; errorNumber() is why (EEXIST: the name is taken,
// and nothing was touched).
class FileNotCreated : public std::runtime_error {
  public:
    FileNotCreated(const std::string& message, int errorNumber)
        : std::runtime_error(message), errorNumber_(errorNumber) {}
    int errorNumber() const { return errorNumber_; }

  private:
    int errorNumber_;
};

// Creates `path` as a new file open for writing (O_CREAT | O_EXCL | O_NOFOLLOW) and
// returns its descriptor. Throws FileNotCreated naming the path when it cannot: when the
// name is already taken, the message says so.
int createNewFile(const std::filesystem::path& path);

// The same, as a stream opened "wb"; the caller closes it with std::fclose.
std::FILE* createNewFileStream(const std::filesystem::path& path);

// The message of every output failure: "cannot write PATH: REASON".
[[noreturn]] void failWriting(const std::filesystem::path& path, const char* reason);

}  // namespace smith
