// Creating the files that a run writes. Output folders may be shared (/tmp) or hold a
// user's own files, so a file is only ever created new: an existing name, a symbolic
// link among them (even one that points nowhere), is never written over or through.
#pragma once

#include <cstdio>
#include <filesystem>

namespace smith {

// Creates `path` as a new file open for writing (O_CREAT | O_EXCL | O_NOFOLLOW) and
// returns its descriptor. Throws std::runtime_error naming the path when it cannot:
// when the name is already taken, the message says so and nothing has been touched.
int createNewFile(const std::filesystem::path& path);

// The same, as a stream opened "wb"; the caller closes it with std::fclose.
std::FILE* createNewFileStream(const std::filesystem::path& path);

// The message of every output failure: "cannot write PATH: REASON".
[[noreturn]] void failWriting(const std::filesystem::path& path, const char* reason);

}  // namespace smith
