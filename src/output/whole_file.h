// Writing whole files that must be new (createNewFile): the handout's files and its
// marker, the window's screenshots.
#pragma once

#include <filesystem>
#include <string_view>

namespace smith {

// Writes every byte to an open file: a short write (a full disk) is retried until it
// fails outright, which throws std::runtime_error naming `path`.
void writeAllBytes(int file, std::string_view bytes, const std::filesystem::path& path);

// Creates `path` new (never over a file, never through a link) holding these bytes.
// Throws std::runtime_error naming it when it cannot; a file it had begun is removed.
void writeNewFile(const std::filesystem::path& path, std::string_view bytes);

// The second half of writeNewFile: writes the bytes into `file`, just created as `path`,
// and closes it. When either fails, removes the file and throws std::runtime_error.
void fillNewFile(int file, std::string_view bytes, const std::filesystem::path& path);

}  // namespace smith
