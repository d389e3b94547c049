#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tce::db {

// A set of column positions (the fields assigned in a row), kept as bits. The first 256
// columns live inside the object; wider tables spill into a vector.
class FieldSet {
public:
    void add(std::size_t column) {
        const std::size_t word = column / 64;
        std::uint64_t bit = std::uint64_t{1} << (column % 64);
        if (word < Inline) {
            inline_[word] |= bit;
            return;
        }
        if (extra_.size() <= word - Inline) extra_.resize(word - Inline + 1, 0);
        extra_[word - Inline] |= bit;
    }
    bool contains(std::size_t column) const {
        const std::size_t word = column / 64;
        const std::uint64_t bits = word < Inline ? inline_[word]
                                   : word - Inline < extra_.size() ? extra_[word - Inline] : 0;
        return (bits >> (column % 64) & 1) != 0;
    }
    // The set as bytes, usable as a hash key.
    std::string key() const {
        std::string bytes(reinterpret_cast<const char*>(inline_.data()), sizeof inline_);
        bytes.append(reinterpret_cast<const char*>(extra_.data()), extra_.size() * sizeof(std::uint64_t));
        while (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
        return bytes;
    }

    bool operator==(const FieldSet&) const = default;

private:
    static constexpr std::size_t Inline = 4;
    std::array<std::uint64_t, Inline> inline_{};
    std::vector<std::uint64_t> extra_;
};

} // namespace tce::db
