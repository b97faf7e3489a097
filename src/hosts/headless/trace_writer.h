// The trace of a headless run: one JSON object per line, in call order, each with the
// virtual time "t", the "op" and that op's own fields.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace smith {

// A JSON string literal, quotes included. Bytes outside printable ASCII become
// \u00XX of the byte, so every line is valid JSON whatever the program wrote.
void appendJsonString(std::string& out, std::string_view text);

// One trace line for the event, newline included.
void appendTraceLine(std::string& out, std::uint64_t timeMs, const TraceEvent& event);

// Buffers the lines and writes them in large blocks: a run draws many thousand dots.
class TraceWriter {
  public:
    // Creates the file, which must not exist yet; throws std::runtime_error when it cannot.
    explicit TraceWriter(std::filesystem::path path);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Throws std::runtime_error when a block cannot be written.
    void write(std::uint64_t timeMs, const TraceEvent& event);
    // Writes the rest and closes the file; throws std::runtime_error on failure.
    void finish();

  private:
    void flush();
    [[noreturn]] void failWriting();

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
};

}  // namespace smith
