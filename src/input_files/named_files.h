// The files a document names by names relative to its own folder (a lesson file's measured
// loads), wherever they come from: the disk beside it, the page's fetched or dropped files
// (which the page writes into the program's folder first), a map in tests and fuzzers. The
// document's reader asks its source and never opens a file itself.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "input_files/plain_file.h"

namespace smith {

// A named file as its source gave it.
struct NamedFileRead {
    // A link on the way leads out of the document's folder: nothing was read.
    bool leadsOutOfFolder = false;
    PlainFileRead file;  // else what reading it gave
};

class NamedFiles {
  public:
    virtual ~NamedFiles() = default;
    // The file of a name the document gave (relative, in its folder or below), at most
    // `mostBytes` of it.
    virtual NamedFileRead read(std::string_view name, std::size_t mostBytes) = 0;

  protected:
    NamedFiles() = default;
    NamedFiles(const NamedFiles&) = default;
    NamedFiles& operator=(const NamedFiles&) = default;
};

// On disk, in a folder (empty: the current one) or below it, as plain files only, and not
// through a link that leads out of it.
class FilesInFolder final : public NamedFiles {
  public:
    explicit FilesInFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    NamedFileRead read(std::string_view name, std::size_t mostBytes) override;

  private:
    std::filesystem::path folder_;
};

// Files by name, each its whole text.
using FileTexts = std::map<std::string, std::string, std::less<>>;

// Files held in memory by name; a name not held reads as a missing file.
class FilesInMemory final : public NamedFiles {
  public:
    FilesInMemory() = default;
    explicit FilesInMemory(FileTexts files) : files_(std::move(files)) {}
    NamedFileRead read(std::string_view name, std::size_t mostBytes) override;

  private:
    FileTexts files_;
};

// No file at all, every name asked for kept, each once in the order asked: which files a
// document names, as its reader would read them.
class FilesAskedFor final : public NamedFiles {
  public:
    NamedFileRead read(std::string_view name, std::size_t mostBytes) override;
    const std::vector<std::string>& names() const { return names_; }

  private:
    std::vector<std::string> names_;
};

}  // namespace smith
