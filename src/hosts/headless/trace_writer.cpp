/*
 * Formats platform events as JSON lines and collects them in memory before they go to the file.
 * TraceWriter::write has appendTraceLine add one complete line to the buffer and flushes once the
 * buffer reaches the threshold. finish writes what is left and reports errors; it has to be the
 * last step, because flush needs an open file. The destructor covers a run that ends without
 * finish.
 */
#include "hosts/headless/trace_writer.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "output/new_file.h"

namespace smith {

namespace {

constexpr std::size_t kFlushThresholdBytes = 256 * 1024;
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kLastPrintable = 0x7e;

template <typename Integer>
void appendInteger(std::string& out, Integer value) {
    // The longest 64-bit value has 20 characters, sign included, so the conversion always fits and
    // its error needs no check.
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

// Starts with a comma, so it can only follow appendOp or another field.
void appendField(std::string& out, std::string_view name, std::int32_t value) {
    out += ",\"";
    out += name;
    out += "\":";
    appendInteger(out, value);
}

void appendField(std::string& out, std::string_view name, std::string_view value) {
    out += ",\"";
    out += name;
    out += "\":";
    appendJsonString(out, value);
}

void appendCorners(std::string& out, const TraceEvent& event) {
    appendField(out, "x1", event.x1);
    appendField(out, "y1", event.y1);
    appendField(out, "x2", event.x2);
    appendField(out, "y2", event.y2);
}

// Leaves the object open for the fields; appendTraceLine adds the closing brace.
void appendOp(std::string& out, std::uint64_t timeMs, std::string_view op) {
    out += "{\"t\":";
    appendInteger(out, timeMs);
    out += ",\"op\":\"";
    out += op;
    out += '"';
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        // Plain char may be signed; as unsigned, a byte above 0x7f stays positive for the range
        // test and gives valid digit indexes.
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= kFirstPrintable && byte <= kLastPrintable) {
            out += c;
        } else {
            out += "\\u00";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
        }
    }
    out += '"';
}

// The event's members are shared between operations, so each case gives them the names that fit. A
// sound event with value 440 at time 150 becomes {"t":150,"op":"sound","hz":440}.
void appendTraceLine(std::string& out, std::uint64_t timeMs, const TraceEvent& event) {
    switch (event.op) {
        case TraceOp::textMode:
            appendOp(out, timeMs, "textmode");
            appendField(out, "mode", event.value);
            break;
        case TraceOp::graphMode:
            appendOp(out, timeMs, "graphmode");
            appendField(out, "driver", event.text);
            appendField(out, "mode", event.value);
            // The screen size travels in the members that hold the second corner for the drawing
            // operations.
            appendField(out, "width", event.x2);
            appendField(out, "height", event.y2);
            break;
        case TraceOp::clearScreen:
            appendOp(out, timeMs, "clearScreen");
            break;
        case TraceOp::writeLine:
            appendOp(out, timeMs, "writeLine");
            appendField(out, "text", event.text);
            break;
        case TraceOp::writeAt:
            appendOp(out, timeMs, "writeAt");
            appendField(out, "column", event.x1);
            appendField(out, "row", event.y1);
            appendField(out, "attribute", event.color);
            appendField(out, "text", event.text);
            break;
        case TraceOp::color:
            appendOp(out, timeMs, "color");
            appendField(out, "fg", event.value);
            break;
        case TraceOp::key:
            appendOp(out, timeMs, "key");
            appendField(out, "code", event.value);
            break;
        case TraceOp::sound:
            appendOp(out, timeMs, "sound");
            appendField(out, "hz", event.value);
            break;
        case TraceOp::delay:
            appendOp(out, timeMs, "delay");
            appendField(out, "ms", event.value);
            break;
        case TraceOp::putPixel:
            appendOp(out, timeMs, "PutPixel");
            appendField(out, "x", event.x1);
            appendField(out, "y", event.y1);
            appendField(out, "c", event.color);
            break;
        case TraceOp::line:
            appendOp(out, timeMs, "Line");
            appendCorners(out, event);
            break;
        case TraceOp::rectangle:
            appendOp(out, timeMs, "Rectangle");
            appendCorners(out, event);
            break;
        case TraceOp::bar:
            appendOp(out, timeMs, "Bar");
            appendCorners(out, event);
            break;
        case TraceOp::outText:
            appendOp(out, timeMs, "OutText");
            appendField(out, "x", event.x1);
            appendField(out, "y", event.y1);
            appendField(out, "text", event.text);
            break;
        case TraceOp::setViewPort:
            appendOp(out, timeMs, "SetViewPort");
            appendCorners(out, event);
            break;
        case TraceOp::clearViewPort:
            appendOp(out, timeMs, "ClearViewPort");
            break;
        case TraceOp::graphDefaults:
            appendOp(out, timeMs, "GraphDefaults");
            break;
        case TraceOp::setFillStyle:
            appendOp(out, timeMs, "SetFillStyle");
            appendField(out, "pattern", event.value);
            appendField(out, "color", event.color);
            break;
        case TraceOp::exit:
            appendOp(out, timeMs, "exit");
            appendField(out, "code", event.value);
            break;
    }
    out += "}\n";
}

TraceWriter::TraceWriter(std::filesystem::path path) : path_(std::move(path)) {
    file_ = createNewFileStream(path_);
    // The extra quarter leaves 65536 bytes for the line that crosses the threshold, so the buffer
    // seldom has to grow.
    buffer_.reserve(kFlushThresholdBytes + kFlushThresholdBytes / 4);
}

// Only a trace that finish has not closed still has a file here. Write errors go unreported, since
// a destructor must not throw.
TraceWriter::~TraceWriter() {
    if (file_ != nullptr) {
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
        std::fclose(file_);
    }
}

void TraceWriter::write(std::uint64_t timeMs, const TraceEvent& event) {
    appendTraceLine(buffer_, timeMs, event);
    // Checked after the line is added, so a flush hands over whole lines and the buffer may pass
    // the threshold by part of one.
    if (buffer_.size() >= kFlushThresholdBytes) {
        flush();
    }
}

void TraceWriter::finish() {
    // A second call does nothing.
    if (file_ == nullptr) {
        return;
    }
    flush();
    std::FILE* file = file_;
    // Cleared before closing, because fclose ends the stream even when it fails and the destructor
    // must not close it again.
    file_ = nullptr;
    if (std::fclose(file) != 0) {
        failWriting();
    }
}

void TraceWriter::flush() {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
        failWriting();
    }
    // Reached only after a full write; the lines are now with the stream and must not be written
    // twice.
    buffer_.clear();
}

void TraceWriter::failWriting() {
    // The qualified name is needed: inside the class, failWriting alone would find this member.
    smith::failWriting(path_, std::strerror(errno));
}

}  // namespace smith
