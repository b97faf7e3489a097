/*
 * Claims a folder for one export and records what is written into it. The constructor keeps a
 * fixed order: check the path, create the folder if it is missing, lock it, clear an earlier
 * handout's files, start a new marker. From then on each write goes through the FileRecord until
 * finish() completes it. HandoutRefused stands for a folder that may not be used,
 * std::runtime_error for a system operation that failed.
 */
#include "export/handout_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "export/handout_names.h"
#include "output/file_record.h"

namespace smith {

namespace fs = std::filesystem;

namespace {

// Used to read an earlier marker as well as to write the new one.
constexpr std::string_view kMarkerHeading =
    "smith-tutor handout: the files below were written by the export and are replaced by "
    "the next one\n";

// An exclusive lock on the folder itself: no file is added to it, and the lock goes
// with the export however it ends. Returns the locked folder, or -1 where the file
// system has no locks for folders (some network file systems): the export then runs
// as it would alone.
int lockFolder(const fs::path& folder) {
    const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        throw std::runtime_error("cannot open the folder " + folder.string() + ": " +
                                 std::strerror(errno));
    }
    int locked = 0;
    // A signal can interrupt flock, so EINTR repeats it; LOCK_NB makes a lock held elsewhere fail
    // at once with EWOULDBLOCK instead of waiting.
    do {
        locked = flock(handle, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        return handle;
    }
    // Saved first, since close() may change errno.
    const int reason = errno;
    close(handle);
    if (reason == EWOULDBLOCK) {
        throw HandoutRefused("another export is writing into " + folder.string() +
                             " now; export again when it has finished");
    }
    return -1;
}

void prepareExistingFolder(const fs::path& folder) {
    std::error_code error;
    const bool empty = fs::is_empty(folder, error);
    if (error) {
        throw std::runtime_error("cannot read the folder " + folder.string() + ": " +
                                 error.message());
    }
    if (empty) {
        return;
    }
    const std::optional<std::vector<std::string>> earlier =
        readFileRecord(folder / kHandoutMarkerName, kMarkerHeading, isHandoutFileName);
    if (!earlier) {
        throw HandoutRefused("the folder " + folder.string() +
                             " holds files that are not an earlier handout; "
                             "export into an empty or new folder");
    }
    removeRecordedFiles(folder, kHandoutMarkerName, *earlier);
}

}  // namespace

HandoutFolder::HandoutFolder(fs::path folder) : folder_(std::move(folder)) {
    std::error_code error;
    const fs::file_status status = fs::status(folder_, error);
    if (fs::exists(status) && !fs::is_directory(status)) {
        throw HandoutRefused(folder_.string() + " is not a folder");
    }
    // create_directories also returns false, without an error, when the folder has appeared in the
    // meantime; only a false result with an error is a failure.
    if (!fs::exists(status) && !fs::create_directories(folder_, error) && error) {
        throw std::runtime_error("cannot create the folder " + folder_.string() + ": " +
                                 error.message());
    }
    lock_ = lockFolder(folder_);
    try {
        // Under the lock, so that two exports do not clear and fill the folder at the same time.
        prepareExistingFolder(folder_);
        marker_ = std::make_unique<FileRecord>(folder_, kHandoutMarkerName, kMarkerHeading);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the handle is closed here.
        if (lock_ >= 0) {
            close(lock_);
        }
        throw;
    }
}

HandoutFolder::~HandoutFolder() {
    // The record is let go while the folder is still locked.
    marker_.reset();
    if (lock_ >= 0) {
        close(lock_);  // and with it the lock
    }
}

void HandoutFolder::finish() {
    marker_->finish();
}

void HandoutFolder::write(std::string_view name, std::string_view bytes) {
    marker_->writeFile(name, bytes);
}

}  // namespace smith
