// Writing files that must be new: the handout's files and the window's screenshots never
// replace a file nor follow a link someone left in their place.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace smith {

// A file this program has just created, open for writing.
class NewFile {
  public:
    // Creates the file; nullopt, touching nothing, when a file, folder or link of that name
    // is already there. Throws std::runtime_error naming the file for any other failure.
    static std::optional<NewFile> create(std::filesystem::path path);
    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&&) = delete;
    ~NewFile();

    // Every byte or an exception naming the file (a full disk, an I/O error).
    void append(std::string_view bytes);
    // Throws naming the file when the last bytes could not be written.
    void close();

  private:
    NewFile(std::filesystem::path path, int descriptor);

    std::filesystem::path path_;
    int descriptor_ = -1;
};

// The whole file at once. Returns false, touching nothing, when the name is taken; on a
// failure to write, removes what it had begun and throws std::runtime_error naming it.
bool writeNewFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace smith
