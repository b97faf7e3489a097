// The terminal's key decoder: bytes may arrive in any pieces, so the keys must not
// depend on where a read split them; and every 0 it delivers is followed by a scan code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "hosts/terminal/key_decoder.h"

namespace {

std::vector<std::uint8_t> decode(std::string_view bytes, std::size_t splitAt) {
    smith::terminal::KeyDecoder decoder;
    std::vector<std::uint8_t> codes;
    decoder.feed(bytes.substr(0, splitAt), codes);
    decoder.feed(bytes.substr(splitAt), codes);
    decoder.flush(codes);
    if (decoder.waiting()) {
        std::abort();  // a flush leaves nothing half decoded
    }
    return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the split; the rest are the terminal's bytes.
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<std::uint8_t> whole = decode(bytes, bytes.size());
    if (decode(bytes, data[0] % (bytes.size() + 1)) != whole) {
        std::abort();
    }
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] == 0 && (i + 1 == whole.size() || whole[i + 1] == 0)) {
            std::abort();
        }
        if (whole[i] == 0) {
            ++i;
        }
    }
    return 0;
}
