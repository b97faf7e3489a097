// vq.cfg, the one-letter video configuration that the installation program writes.
//
// A file we cannot use ends the program with a DOS run-time error number:
//   2    the file vanished between being created and being opened again
//   3    a folder on the way to it is missing or is no folder
//   4    too many open files
//   5    access denied: no permission, a read-only file system, or no regular file by
//        that name (a folder, a pipe, a device, a socket)
//   100  any other read failure
//   101  any other failure to create or close the new empty file
// An existing file is never replaced: only a missing one is created, empty.
#include "shell/video_config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include "calc/startup_values.h"
#include "platform/console.h"
#include "prompts/prompts.h"
#include "prompts/video_choices.h"

namespace smith {

namespace {

constexpr char kEndOfFileMark = 26;  // Ctrl-Z: DOS text files end here
constexpr std::size_t kReadBlockBytes = 16 * 1024;

constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosTooManyOpenFiles = 4;
constexpr int kDosAccessDenied = 5;
constexpr int kDosReadError = 100;
constexpr int kDosWriteError = 101;

enum class FileStep : std::uint8_t { open, create, read };

int dosErrorNumber(FileStep step, int posixError) {
    switch (posixError) {
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ENXIO:  // a socket
        case ENODEV:
            return kDosAccessDenied;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kDosPathNotFound;
        case EMFILE:
        case ENFILE:
            return kDosTooManyOpenFiles;
        case ENOENT:
            return step == FileStep::create ? kDosPathNotFound : kDosFileNotFound;
        default:
            break;
    }
    switch (step) {
        case FileStep::open:
            return kDosFileNotFound;
        case FileStep::create:
            return kDosWriteError;
        case FileStep::read:
            break;
    }
    return kDosReadError;
}

[[noreturn]] void fileFailure(FileStep step, int posixError) {
    runtimeError(dosErrorNumber(step, posixError));
}

// Only a regular file is read. A pipe, a device or a socket by that name (a link is
// followed to what it names) could block, never end (/dev/zero) or read differently
// from run to run: it is refused like a file without permission. Opening never blocks
// and takes no terminal, so the refusal itself cannot hang.
// Returns the open file, or -1 with errno set.
int openForReading(const char* path) {
    const int file = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0) {
        return file;
    }
    struct stat status {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(file);
        errno = EACCES;
        return -1;
    }
    return file;
}

// The deciding letter: the last byte before the physical end or the first end-of-file
// mark; nothing when no byte comes before that, or when neither comes within
// kLargestVideoConfigBytes. Returns false (errno set) when a read fails.
bool scanDecidingLetter(int file, std::optional<char>& letter) {
    std::array<char, kReadBlockBytes> block;
    for (std::size_t scanned = 0;;) {
        // The byte after the largest file is read alone: only an end-of-file mark there
        // still leaves the letter before it.
        const std::size_t wanted = std::min(block.size(), kLargestVideoConfigBytes + 1 - scanned);
        const ssize_t got = read(file, block.data(), wanted);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            return true;
        }
        scanned += static_cast<std::size_t>(got);
        const char* blockStart = block.data();
        const char* blockEnd = blockStart + got;
        const char* mark = std::find(blockStart, blockEnd, kEndOfFileMark);
        if (mark != blockStart) {
            letter = *(mark - 1);
        }
        if (mark != blockEnd) {
            return true;
        }
        if (scanned > kLargestVideoConfigBytes) {
            letter.reset();
            return true;
        }
    }
}

// O_EXCL: a file that appears meanwhile (or a dangling link) is left alone; the reopen
// that follows decides.
void createEmptyFile(const char* path) {
    constexpr mode_t kNewFilePermissions = 0666;  // narrowed by the umask
    const int file = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFilePermissions);
    if (file < 0) {
        if (errno == EEXIST) {
            return;
        }
        fileFailure(FileStep::create, errno);
    }
    if (close(file) != 0) {
        fileFailure(FileStep::create, errno);
    }
}

int openOrCreate(const char* path) {
    int file = openForReading(path);
    if (file >= 0) {
        return file;
    }
    if (errno != ENOENT) {
        fileFailure(FileStep::open, errno);
    }
    createEmptyFile(path);
    file = openForReading(path);
    if (file < 0) {
        fileFailure(FileStep::open, errno);
    }
    return file;
}

[[noreturn]] void showConfigurationErrorPage() {
    clearScreen();
    resetTextColor();
    writeLine("");
    writeLine("");
    writeLine("There has been an error.  A bad or missing video configuration");
    writeLine("file was detected.  You must run the installation program,");
    writeLine("titled \"DIROVO.exe\" before running VQ or DARE.");
    writeLine("");
    writeLine(".......press any key..........");
    waitForKey(kAnyKeyGoesOn);
    clearScreen();
    endProgram(0);
}

}  // namespace

std::optional<char> peekVideoConfigLetter(const char* path) {
    const int file = openForReading(path);
    if (file < 0) {
        return std::nullopt;
    }
    std::optional<char> letter;
    const bool readAll = scanDecidingLetter(file, letter);
    close(file);
    return readAll ? letter : std::nullopt;
}

char videoConfigLetterFor(std::string_view adapterName, const char* path) {
    constexpr char kVgaLetter = 'V';
    const bool automatic = adapterName == "auto";
    const std::optional<char> configured = automatic ? peekVideoConfigLetter(path) : std::nullopt;
    for (const VideoChoice& choice : kVideoChoices) {
        if (automatic ? choice.letter == configured : choice.installerArgument == adapterName) {
            return choice.letter;
        }
    }
    return kVgaLetter;
}

void readVideoConfig(const char* path) {
    const int file = openOrCreate(path);
    std::optional<char> letter;
    if (!scanDecidingLetter(file, letter)) {
        const int readError = errno;
        close(file);
        fileFailure(FileStep::read, readError);
    }
    close(file);  // opened for reading only: nothing to lose if closing fails
    applyVideoConfigLetter(letter);
}

void videoConfigNotWritten(int posixError) {
    fileFailure(FileStep::create, posixError);
}

void applyVideoConfigLetter(std::optional<char> letter) {
    const VideoChoice* choice = videoChoiceFor(letter);
    if (choice == nullptr) {
        showConfigurationErrorPage();
    }
    useVideoChoice(*choice);
}

}  // namespace smith
