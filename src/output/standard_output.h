// Standard output, checked at the end as every standard tool does: text that could not
// be written (a full disk, a closed descriptor) must not end with exit code 0.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>

namespace smith {

// Flushes std::cout and stdout. When anything written to them was lost, says so on
// stderr ("PROGRAM: cannot write to standard output: REASON") and returns false.
// main calls it once, after the last output; the reason is errno as the failed write
// left it.
inline bool flushStandardOutput(std::string_view program) {
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && std::cout.good() && std::ferror(stdout) == 0) {
        return true;
    }
    const char* reason = errno != 0 ? std::strerror(errno) : "write error";
    std::cerr << program << ": cannot write to standard output: " << reason << "\n";
    return false;
}

}  // namespace smith
