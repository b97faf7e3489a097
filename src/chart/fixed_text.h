// A line of text built in place, without the heap and without a string's inlined growth
// at every piece: the node table's and the band page's lines are built with it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace smith {

// Holds at most kCapacity characters; what would go past them is cut.
class FixedText {
  public:
    static constexpr std::size_t kCapacity = 96;

    FixedText& operator<<(std::string_view piece) {
        const std::size_t taken = std::min(piece.size(), kCapacity - length_);
        std::copy_n(piece.begin(), taken,
                    characters_.begin() + static_cast<std::ptrdiff_t>(length_));
        length_ += taken;
        return *this;
    }
    FixedText& operator<<(char character) { return *this << std::string_view(&character, 1); }

    // The number in fixed point with `decimals` decimals.
    FixedText& fixed(double value, int decimals) {
        std::array<char, 48> digits{};
        const int written = std::snprintf(digits.data(), digits.size(), "%.*f", decimals, value);
        return *this << std::string_view(digits.data(),
                                         static_cast<std::size_t>(std::clamp(written, 0, 47)));
    }

    // Blanks up to `length` characters, so that the next piece starts there.
    FixedText& padTo(std::size_t length) {
        while (length_ < std::min(length, kCapacity)) {
            characters_[length_++] = ' ';
        }
        return *this;
    }

    std::string_view view() const { return {characters_.data(), length_}; }
    std::size_t size() const { return length_; }

  private:
    std::array<char, kCapacity> characters_{};
    std::size_t length_ = 0;
};

}  // namespace smith
