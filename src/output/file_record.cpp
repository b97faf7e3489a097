/*
 * Keeps a list of the files a run creates, one name a line under a heading, and uses an earlier
 * list to remove those files again. The constructor creates the list and keeps its descriptor in
 * record_; writeFile and add append to it until finish or the destructor closes it. The names
 * readFileRecord returns are what removeRecordedFiles takes. An old list has to be removed before
 * a FileRecord of the same name is constructed, because creation refuses a name that is taken.
 */
#include "output/file_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "output/new_file.h"
#include "output/whole_file.h"

namespace smith {

namespace fs = std::filesystem;

namespace {

// A name a run could have written: one plain file name inside the folder.
bool isPlainName(std::string_view name) {
    // Without these tests, joining the name to the folder could lead to the folder itself, its
    // parent or a path elsewhere.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

constexpr std::size_t kReadBlockBytes = 64 * 1024;

// At most `most` bytes and one more of a regular file of this user; nothing for any
// other file, or when it cannot be read. Opening never blocks nor follows a link.
std::optional<std::string> readOwnFile(const fs::path& path, std::size_t most) {
    const int file = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    struct stat status {};
    // Asked of the open descriptor, not the path, so the file checked is the file read.
    const bool own =
        fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid();
    std::optional<std::string> text = own ? std::optional<std::string>("") : std::nullopt;
    char block[kReadBlockBytes];
    while (text && text->size() <= most) {
        // With most = 10 and 8 bytes read, this asks for 3; a size of 11 ends the loop and tells
        // the caller the file is too large.
        const ssize_t got = read(file, block, std::min(sizeof block, most + 1 - text->size()));
        if (got == 0) {
            break;
        }
        if (got > 0) {
            text->append(block, static_cast<std::size_t>(got));
        } else if (errno != EINTR) {
            // Dropping the partial text also ends the loop; an interrupted read is simply tried
            // again.
            text.reset();
        }
    }
    close(file);
    return text;
}

void removeRegularFile(const fs::path& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return;
    }
    // A file that vanished since lstat is as good as removed.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        throw std::runtime_error("cannot remove the earlier run's " + path.string() + ": " +
                                 std::strerror(errno));
    }
}

}  // namespace

std::optional<std::vector<std::string>> readFileRecord(const fs::path& recordPath,
                                                       std::string_view heading,
                                                       RunFileNameTest isRunFileName) {
    std::optional<std::string> text = readOwnFile(recordPath, kLargestFileRecordBytes);
    if (!text || text->size() > kLargestFileRecordBytes || !text->starts_with(heading)) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    std::string_view rest = std::string_view(*text).substr(heading.size());
    // After the heading, "a\nb\nc" gives a and b; c has no line end and is left out.
    for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
        if (const std::string_view name = rest.substr(0, end);
            isPlainName(name) && isRunFileName(name)) {
            names.emplace_back(name);
        }
        rest.remove_prefix(end + 1);
    }
    return names;
}

void removeRecordedFiles(const fs::path& folder, std::string_view recordName,
                         const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (name != recordName) {
            removeRegularFile(folder / name);
        }
    }
    // The record goes last: if an earlier removal throws, it still lists the files for another
    // try.
    removeRegularFile(folder / recordName);
}

FileRecord::FileRecord(fs::path folder, std::string_view recordName, std::string_view heading)
    : folder_(std::move(folder)), recordName_(recordName) {
    record_ = createNewFile(path());
    try {
        writeAllBytes(record_, heading, path());
    } catch (const std::runtime_error&) {
        // The destructor does not run for a constructor that throws, so the descriptor is closed
        // here.
        close(record_);
        unlink(path().c_str());  // a record without its heading would be no one's
        throw;
    }
}

FileRecord::~FileRecord() {
    if (record_ >= 0) {
        close(record_);
    }
}

void FileRecord::writeFile(std::string_view name, std::string_view bytes) {
    const fs::path filePath = folder_ / name;
    const int file = createNewFile(filePath);
    try {
        add(name);
    } catch (const std::runtime_error&) {
        // add has already removed the file; only its descriptor is left to release.
        close(file);
        throw;
    }
    fillNewFile(file, bytes, filePath);
}

void FileRecord::add(std::string_view name) {
    try {
        writeAllBytes(record_, std::string(name) + '\n', path());
    } catch (const std::runtime_error&) {
        unlink((folder_ / name).c_str());  // created by this run, and now in no record
        throw;
    }
}

void FileRecord::finish() {
    // record_ becomes -1 before the result is known, so the destructor does not close it a second
    // time when this throws.
    if (close(std::exchange(record_, -1)) != 0) {
        failWriting(path(), std::strerror(errno));
    }
}

}  // namespace smith
