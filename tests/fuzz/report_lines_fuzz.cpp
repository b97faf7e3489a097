// Fuzz target: any bytes as a report file for the gradebook (seeds in
// tests/fuzz/corpus/report_lines). Every line that is not blank must be graded or
// refused with its file and line, never crash or hang the reader; the CSV must stay one
// table of records as wide as its first, each ended by CRLF.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "class/gradebook.h"

namespace {

// The fields of each CSV record, quotes kept in mind: all the same, or abort.
void requireEvenRecords(std::string_view csv) {
    std::size_t width = 0;
    std::size_t fields = 1;
    bool quoted = false;
    for (std::size_t at = 0; at < csv.size(); ++at) {
        const char c = csv[at];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ',') {
            ++fields;
        } else if (!quoted && c == '\r') {
            if (at + 1 >= csv.size() || csv[at + 1] != '\n' || (width != 0 && fields != width)) {
                std::abort();
            }
            width = fields;
            fields = 1;
            ++at;
        }
    }
    if (quoted || fields != 1) {
        std::abort();  // a quote left open, or a record without its CRLF
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::vector<smith::ReportFile> files = {
        {"f.jsonl", std::string(reinterpret_cast<const char*>(bytes), size)}};
    const smith::Gradebook book = smith::mergeReports(files);
    int lines = 0;
    std::string_view rest = files[0].text;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines += line.find_first_not_of(" \t") != std::string_view::npos ? 1 : 0;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    if (book.linesTaken + static_cast<int>(book.problems.size()) != lines) {
        std::abort();
    }
    for (const std::string& problem : book.problems) {
        if (!problem.starts_with("f.jsonl:")) {
            std::abort();
        }
    }
    if (book.linesTaken > 0) {
        requireEvenRecords(smith::gradebookCsv(book));
    }
    return 0;
}
