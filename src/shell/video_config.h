// Reading vq.cfg at start-up, and peeking at it for the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace smith {

// The installer writes one byte. A file whose deciding letter lies further in than this
// is no configuration, and no more than this and one byte of any file is read.
inline constexpr std::size_t kLargestVideoConfigBytes = 1024 * 1024;

// The deciding letter of a video configuration file without touching it: nothing if
// the file is missing, unreadable, has no character before its end or is larger than
// kLargestVideoConfigBytes before its first end-of-file mark. Used by main
// to give the emulated PC the adapter the configuration names.
std::optional<char> peekVideoConfigLetter(const char* path);

// The letter that stands in for the file where there is none to read (the handout): the
// one the installer writes for a card named as it names them ("cga", "hercules"), or,
// for "auto", the one the file at `path` holds; VGA's for any other name or file.
char videoConfigLetterFor(std::string_view adapterName, const char* path);

// Start-up's first step: sets the display options of the configuration the file names,
// creates the file empty when it is missing, and ends the program (a configuration error
// page, or a DOS run-time error) when it names none.
void readVideoConfig(const char* path);
// What a deciding letter sets, as if vq.cfg held it; a letter that names no
// configuration (or none) shows the configuration error page and ends the program.
void applyVideoConfigLetter(std::optional<char> letter);
// Ends the program with the DOS run-time error of a vq.cfg that could not be created.
[[noreturn]] void videoConfigNotWritten(int posixError);

}  // namespace smith
