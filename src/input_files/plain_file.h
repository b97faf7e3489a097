// The files a run reads that others wrote: lesson files, the measured loads they name
// and a class's report files. Only a plain file is read, never a folder, a pipe or a
// device, and nothing on the way can keep the program waiting (a pipe's open waits for a
// writer, a device's read for ever). Only as many bytes as the file holds are read, up
// to a limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace smith {

enum class PlainFileOutcome : std::uint8_t {
    read,          // `text` holds the whole file
    folder,        // a folder by that name
    notPlainFile,  // a pipe, a device or a socket
    tooLarge,      // more bytes than the limit
    unreadable,    // could not be opened or read: `errorNumber` says why
};

struct PlainFileRead {
    PlainFileOutcome outcome = PlainFileOutcome::read;
    int errorNumber = 0;
    std::string text;
};

// The file's bytes, at most `mostBytes` of them.
PlainFileRead readPlainFile(const std::filesystem::path& path, std::size_t mostBytes);

// Where `name`, relative to `folder` (empty: the current one), leads once every link on
// the way is followed, when that lies in the folder or below; nothing when it lies
// elsewhere. A name that leads nowhere (a missing file) comes back as folder / name,
// for its read to say so.
std::optional<std::filesystem::path> pathWithinFolder(const std::filesystem::path& folder,
                                                      const std::filesystem::path& name);

}  // namespace smith
