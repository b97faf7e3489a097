/*
 * Points the stderr descriptor at /dev/null and keeps a duplicate to restore it from; the
 * descriptor belongs to the whole process, so other threads' messages vanish meanwhile too.
 */
#include "hosts/sdl/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace smith::sdl {

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    savedStderr_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (savedStderr_ >= 0 && null >= 0) {
        dup2(null, STDERR_FILENO);
    }
    if (null >= 0) {
        close(null);
    }
}

QuietStderr::~QuietStderr() {
    if (savedStderr_ >= 0) {
        std::fflush(stderr);
        dup2(savedStderr_, STDERR_FILENO);
        close(savedStderr_);
    }
}

}  // namespace smith::sdl
